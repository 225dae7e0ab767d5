#!/usr/bin/env bash
# A DLL of this release copied over a 1.0 installation without registering
# again: the class as regsvr32 registers it, the type library's 1.1 rows
# replaced by the rows that a 1.0 registration leaves, naming the DLL itself
# or the earlier release's library (which has no IPrograms2). kelvaron.exe
# lists through the component, and our C client calls every method by name,
# with the member id that the name gives, in process. Registering again puts
# 1.1 in place of 1.0; the prefix is left without the component.
# Usage: upgrade_in_place.sh WINE_RUN MODULE COMMAND CLIENT EARLIER_LIBRARY win32|win64
set -uo pipefail
wine_run=$1
module=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
command=$3
client=$4
earlier=$(cd "$(dirname "$5")" && pwd)/$(basename "$5")
platform_key=$6
library='HKCR\TypeLib\{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}'
status=0

fail() {
  echo "FAILED: $*"
  status=1
}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# reg's own words go to reg.log, so that a step that fails can be named with
# them.
reg() { "$wine_run" reg "$@" >"$work_log" 2>&1 || { echo "reg $*: $(tr -s '\r\n' ' ' <"$work_log")" >&2; return 1; }; }
work_log=$(mktemp)
trap 'rm -f "$work_log"' EXIT
present() { "$wine_run" reg query "$1" >/dev/null 2>&1; }
register() { "$wine_run" regsvr32 /s "$@" "$(windows_path "$module")"; }
trap 'register /u >/dev/null 2>&1; rm -f "$work_log"' EXIT

# earlier_only FILE: the 1.0 rows naming FILE, and no 1.1.
earlier_only() {
  reg delete "$library\\1.1" /f &&
    reg add "$library\\1.0" /ve /d "KELVARONLib" /f &&
    reg add "$library\\1.0\\FLAGS" /ve /d 0 /f &&
    reg add "$library\\1.0\\HELPDIR" /ve /d "$(windows_path "$(dirname "$1")")" /f &&
    reg add "$library\\1.0\\0\\$platform_key" /ve /d "$(windows_path "$1")" /f ||
    fail "the 1.0 rows could not be written"
}

for file in "$module" "$earlier"; do
  echo "== only 1.0 registered, naming $file"
  register || fail "regsvr32 gave $?"
  earlier_only "$file"
  present "$library\\1.1" && fail "1.1 is still registered"
  listing=$("$wine_run" "$command" list 2>&1 | tr -d '\r')
  grep -qE ' [0-9]+  kelvaron\.exe ' <<<"$listing" || fail "kelvaron list: $listing"
  "$wine_run" "$client" --gtest_filter='*IdlClientTest.*InProcess' ||
    fail "the C client in process, 1.0 naming $file"
  register || fail "registering again gave $?"
  present "$library\\1.1\\0\\$platform_key" || fail "registering again left no 1.1"
  present "$library\\1.0" && fail "registering again left 1.0"
done
register /u || fail "regsvr32 /u gave $?"
trap - EXIT
present "$library" && fail "the type library's key outlived the DLL"
[ $status -eq 0 ] && echo "every call worked with only the 1.0 rows registered"
exit $status
