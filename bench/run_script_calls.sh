#!/usr/bin/env bash
# run_script_calls.sh WIN32_BUILD [CALLS [ROUNDS]]: runs script_calls.vbs
# under the prefix's cscript, with Kelvaron.DLL of that build registered for
# the run and unregistered after it. Its exit code is the script's.
# run_script_calls.sh WIN64_BUILD WIN32_BUILD [CALLS [ROUNDS]]: the same in
# the 64-bit build's prefix under the 64-bit cscript with the x64 DLL; then
# the component's loop alone, in process on the x64 DLL and out of process
# through the surrogate with only the 32-bit DLL registered, and the ratio
# of the two (no target: it is the price of marshaling).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
shift
export KELVARON_WINEPREFIX=$build/wineprefix
wine_run=$here/cmake/wine-run.sh
# Wine maps the Linux root to drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
module=$(windows_path "$build/bin/Kelvaron.DLL")
script=$(windows_path "$here/bench/script_calls.vbs")

if [ $# -ge 1 ] && [ -d "$1" ]; then
  exec "$here/bench/run_surrogate_calls.sh" "$build" "$@"
fi

status=0
"$wine_run" regsvr32 /s "$module" || status=$?
if [ "$status" -ne 0 ]; then
  echo "run_script_calls.sh: regsvr32 /s $module gave $status" >&2
  exit 2
fi
trap '"$wine_run" regsvr32 /u /s "$module"' EXIT
"$wine_run" cscript //nologo "$script" "$@"
