#!/usr/bin/env bash
# Checks what Kelvaron.DLL imports and exports: it may import only from the
# system libraries that the component is allowed, and it exports exactly the
# names given (none at all when no name is given).
set -euo pipefail
module=$1
shift
expected_exports=("$@")
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
allowed='^(kernel32|user32|advapi32|ole32|oleaut32|msvcrt|bcrypt)\.dll$'

status=0
while read -r name; do
  if ! [[ ${name,,} =~ $allowed ]]; then
    echo "imports from a library it may not use: $name"
    status=1
  fi
done < <("$objdump" -p "$module" | sed -n 's/^\tDLL Name: //p')

# The export table lists "[ordinal] name" rows after its "[Ordinal/Name Pointer] Table" line.
mapfile -t exports < <("$objdump" -p "$module" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\t\[ *\([0-9]*\)\] \(.*\)$/\1 \2/p')
if [ "${exports[*]-}" != "${expected_exports[*]-}" ]; then
  echo "exports: '${exports[*]-}', expected: '${expected_exports[*]-}'"
  status=1
fi
[ $status -eq 0 ] && echo "imports and exports of $module are as expected"
exit $status
