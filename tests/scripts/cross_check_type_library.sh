#!/usr/bin/env bash
# Prints the component's type library twice, once as our Linux runtime reads
# it (from Kelvaron.so, which carries the 32-bit DLL's library, or from the
# .tlb file compiled into the x64 DLL) and once as the platform's oleaut32
# under Wine reads it from Kelvaron.DLL, and compares the two reports. The
# platform's loader adds two things of its own to a library loaded from disk;
# they are shown, and set aside before the comparison:
#   - the library flags 0x8 (LIBFLAG_FHASDISKIMAGE), where the file holds none;
#   - the dispatch description's type flags 0x1040, where the file holds 0x1140.
set -euo pipefail
host_tool=$1 host_module=$2 wine_run=$3 windows_tool=$4 windows_module=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$host_tool" typelib "$host_module" > "$work/linux.txt"
windows_path=$(WINEPREFIX=${KELVARON_WINEPREFIX:?} WINEDEBUG=-all winepath -w "$windows_module")
"$wine_run" "$windows_tool" typelib "$windows_path" | tr -d '\r' > "$work/windows.txt"

echo "the known differences, as the platform reports them:"
diff "$work/linux.txt" "$work/windows.txt" | grep '^>' || true

sed -e '1s/ flags 0x8$/ flags 0x0/' \
    -e 's/^\(type [0-9]*: [A-Za-z0-9]* TKIND_DISPATCH .* flags \)0x1040 /\10x1140 /' \
    "$work/windows.txt" > "$work/windows-normalised.txt"
if diff -u "$work/linux.txt" "$work/windows-normalised.txt"; then
  echo "both readers report the same type library ($(wc -l < "$work/linux.txt") lines)"
  exit 0
fi
echo "the two readers differ (above: - Linux runtime, + platform)"
exit 1
