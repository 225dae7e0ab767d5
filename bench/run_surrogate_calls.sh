#!/usr/bin/env bash
# run_surrogate_calls.sh WIN64_BUILD WIN32_BUILD [CALLS [ROUNDS]]: in the
# 64-bit build's prefix, script_calls.vbs under the 64-bit cscript on the x64
# DLL (against Scripting.Dictionary, target at most 1.2), then the
# component's loop alone in process on the x64 DLL and out of process in
# syswow64\dllhost.exe with only the 32-bit DLL registered, and their ratio.
# The surrogates that the run started are ended by their process ids; both
# DLLs are unregistered after it. Exit code: the in-process comparison's.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build64=$(cd "$1" && pwd)
build32=$(cd "$2" && pwd)
shift 2
export KELVARON_WINEPREFIX=$build64/wineprefix KELVARON_WINEARCH=win64
wine_run=$here/cmake/wine-run.sh
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
module64=$(windows_path "$build64/bin/Kelvaron.DLL")
module32=$(windows_path "$build32/bin/Kelvaron.DLL")
script=$(windows_path "$here/bench/script_calls.vbs")
calls=${1:-100000}
rounds=${2:-5}
# A marshaled call under Wine costs milliseconds: the surrogate's loop makes
# a hundredth of the calls, and the comparison is per call.
outside_calls=$((calls / 100 > 100 ? calls / 100 : 100))
regsvr32_32='C:\windows\syswow64\regsvr32.exe'

surrogates() { pgrep -f -i 'dllhost\.exe' | sort; }
before=$(surrogates)
finish() {
  local started
  started=$(comm -13 <(echo "$before") <(surrogates) | grep -v '^$')
  # shellcheck disable=SC2086
  [ -n "$started" ] && kill $started 2>/dev/null
  "$wine_run" regsvr32 /u /s "$module64" >/dev/null 2>&1
  "$wine_run" "$regsvr32_32" /u /s "$module32" >/dev/null 2>&1
}
trap finish EXIT

"$wine_run" regsvr32 /s "$module64" || { echo "regsvr32 /s $module64 failed" >&2; exit 2; }
"$wine_run" cscript //nologo "$script" "$calls" "$rounds" | tr -d '\r'
status=${PIPESTATUS[0]}
inside=$("$wine_run" cscript //nologo "$script" "$calls" "$rounds" alone | tr -d '\r')
"$wine_run" regsvr32 /u /s "$module64"
"$wine_run" "$regsvr32_32" /s "$module32" || { echo "syswow64 regsvr32 failed" >&2; exit 2; }
outside=$("$wine_run" cscript //nologo "$script" "$outside_calls" "$rounds" alone | tr -d '\r')
echo "$calls late-bound GetNumberOfItems calls from the 64-bit cscript, fastest of $rounds:"
awk -v in_="$inside" -v out="$outside" -v calls="$calls" -v outCalls="$outside_calls" 'BEGIN {
  split(in_, a, " "); split(out, b, " ");
  if (a[1] != "component" || b[1] != "component" || a[2] <= 0) {
    print "  cannot compare: in process \"" in_ "\", out of process \"" out "\""; exit 2 }
  printf "  in process (x64 DLL)         %.3f s  (%.1f us a call)\n", a[2], a[2] * 1e6 / calls
  printf "  through the surrogate (32-bit) %.3f s for %d calls  (%.1f us a call)\n", b[2], outCalls, b[2] * 1e6 / outCalls
  printf "  out of process / in process  %.0f x a call  (no target: the price of marshaling)\n", (b[2] / outCalls) / (a[2] / calls)
}' || status=2
exit "$status"
