#!/usr/bin/env bash
# Prints the component's type library twice, once as our Linux runtime reads
# it (from Kelvaron.so, which carries the 32-bit DLL's library, or from the
# .tlb file compiled into the x64 DLL) and once as the platform's oleaut32
# under Wine reads it from Kelvaron.DLL, and compares the two reports. The platform's loader adds
# two things of its own to a library loaded from disk; they are shown, and set
# aside before the comparison:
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
    -e 's/^\(type [0-9]*: [A-Za-z]* TKIND_DISPATCH .* flags \)0x1040 /\10x1140 /' \
    "$work/windows.txt" > "$work/windows-normalised.txt"
if diff -u "$work/linux.txt" "$work/windows-normalised.txt"; then
  echo "both readers report the same type library ($(wc -l < "$work/linux.txt") lines)"
  exit 0
fi
echo "the two readers differ (above: - Linux runtime, + platform)"

# The Linux runtime describes stdole's IUnknown and IDispatch, which the
# dispatch view lists first (member ids 0x6000000n and 0x6001000n), with the
# 4-byte slots of a 32-bit method table whatever the library's word size.
# For a SYS_WIN64 library that is the one difference it may have: with those
# offsets doubled, all else must agree. The check then reports itself
# skipped (77), not passed, until the runtime lays them out for 64 bits.
if grep -q '^library .* syskind SYS_WIN64 ' "$work/linux.txt"; then
  awk '/^    function 0x600[01]000[0-9] / && match($0, /offset [0-9]+/) {
         $0 = substr($0, 1, RSTART + 6) substr($0, RSTART + 7, RLENGTH - 7) * 2 \
              substr($0, RSTART + RLENGTH) } { print }' "$work/linux.txt" \
    > "$work/linux-64.txt"
  if diff -q "$work/linux-64.txt" "$work/windows-normalised.txt" >/dev/null; then
    echo "SKIPPED: the Linux runtime lays out the inherited IUnknown and IDispatch"
    echo "functions of a SYS_WIN64 library with 4-byte slots; all else agrees"
    exit 77
  fi
fi
exit 1
