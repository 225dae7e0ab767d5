#!/usr/bin/env bash
# The component as its users install it: the prefix's own regsvr32 registers
# Kelvaron.DLL, the prefix's own reg query reads what it left, a second
# registration leaves the same, and regsvr32 /u takes away what it added and
# nothing else.
# Usage: regsvr32_round_trip.sh WINE_RUN MODULE [win32|win64]
# The last names the type library's platform key, the module's word size.
set -uo pipefail
wine_run=$1
module=$2
platform_key=${3:-win32}
cd "$(dirname "$module")"
name=$(basename "$module")
class='HKCR\CLSID\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}'
library='HKCR\TypeLib\{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}'
application='HKCR\AppID\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}'
status=0

fail() {
  echo "FAILED: $*"
  status=1
}

# The whole listing of a key and all below it, with Windows line ends gone.
query() { "$wine_run" reg query "$1" /s 2>/dev/null | tr -d '\r'; }

# expect KEY VALUE TEXT: the key's value (or "(Default)") is REG_SZ TEXT.
expect() {
  local listing
  listing=$("$wine_run" reg query "$1" 2>/dev/null | tr -d '\r')
  grep -qF -- "    $2    REG_SZ    $3" <<<"$listing" || fail "$1 $2 is not '$3': $listing"
}

absent() { "$wine_run" reg query "$1" >/dev/null 2>&1 && fail "$1 is still there"; }

# Every key that registration writes into, whole.
everything() {
  local key
  for key in 'HKCR\Kelvaron.Programs.1' 'HKCR\Kelvaron.Programs' "$class" 'HKCR\AppID' "$library"; do
    echo "== $key"
    query "$key"
  done
}

"$wine_run" regsvr32 /u /s "$name" >/dev/null 2>&1
before=$(query 'HKCR\AppID')
"$wine_run" regsvr32 /s "$name" || fail "regsvr32 /s gave $?"

expect 'HKCR\Kelvaron.Programs.1' '(Default)' 'Programs Class'
expect 'HKCR\Kelvaron.Programs.1\CLSID' '(Default)' '{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}'
expect 'HKCR\Kelvaron.Programs' '(Default)' 'Programs Class'
expect 'HKCR\Kelvaron.Programs\CLSID' '(Default)' '{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}'
expect 'HKCR\Kelvaron.Programs\CurVer' '(Default)' 'Kelvaron.Programs.1'
expect "$class" '(Default)' 'Programs Class'
expect "$class\\ProgID" '(Default)' 'Kelvaron.Programs.1'
expect "$class\\VersionIndependentProgID" '(Default)' 'Kelvaron.Programs'
expect "$class\\InprocServer32" 'ThreadingModel' 'Apartment'
expect "$class\\TypeLib" '(Default)' '{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}'
expect "$class" 'AppID' '{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}'
expect "$application" '(Default)' 'Programs Class'
# The surrogate named by an empty value: the system's own host.
"$wine_run" reg query "$application" /v DllSurrogate 2>/dev/null | tr -d '\r' |
  grep -qE '^    DllSurrogate    REG_SZ *$' || fail "no empty DllSurrogate under $application"
"$wine_run" reg query "$class\\Programmable" >/dev/null 2>&1 || fail "no Programmable key"
# The module's path, in its short form, as the system's own path of it.
inproc=$(query "$class\\InprocServer32" | sed -n 's/^    (Default)    REG_SZ    //p')
[[ ${inproc,,} == *\\kelvaron.dll ]] || fail "InprocServer32 is '$inproc'"
query "$library" | grep -qi "\\\\$platform_key\$" || fail "the type library is not registered"
for category in 7DD95801 7DD95802; do
  query "$class\\Implemented Categories" | grep -q "{$category-9882-11CF-9FA9-00AA006C42C4}" ||
    fail "category $category is not recorded"
done
first=$(everything)
"$wine_run" regsvr32 /s "$name" || fail "the second regsvr32 /s gave $?"
[ "$(everything)" == "$first" ] || fail "a second registration changed the rows: $(diff <(echo "$first") <(everything))"

"$wine_run" regsvr32 /u /s "$name" || fail "regsvr32 /u /s gave $?"
absent 'HKCR\Kelvaron.Programs.1'
absent 'HKCR\Kelvaron.Programs'
absent "$class\\InprocServer32"
absent "$class\\ProgID"
absent "$application"
[ "$(query 'HKCR\AppID')" == "$before" ] || fail "HKCR\AppID is not as it was"
"$wine_run" reg query 'HKCR\CLSID' >/dev/null 2>&1 || fail "CLSID went"
query "$library" | grep -qi "\\\\$platform_key\$" && fail "the type library is still registered"
query "$class" | grep -q '7DD9580' && fail "the categories are still recorded"
[ $status -eq 0 ] && echo "regsvr32 registered and unregistered $name as expected"
exit $status
