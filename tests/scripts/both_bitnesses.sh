#!/usr/bin/env bash
# Both Kelvaron.DLLs registered in one 64-bit prefix, each in its own
# registry view: the x64 one by the 64-bit regsvr32, the 32-bit one by
# syswow64\regsvr32. In both orders, registering, re-registering or
# unregistering one leaves the other's class, its type library entry and the
# late-bound calls of its cscript working; a host whose bitness is no longer
# registered creates the class through the surrogate (dllhost.exe). A
# sub-key that someone else added under one view's class key stays when
# that view's DLL is unregistered. Every
# surrogate that a check started is ended by the process ids that appeared
# with it, and the prefix is left without the component.
# With the two builds' kelvaron.exe, their unregister command exits 0 beside
# the other bitness's registration and 1, saying so, where its own view names
# another copy.
# Usage: both_bitnesses.sh WINE_RUN MODULE64 MODULE32 [KELVARON64 KELVARON32]
set -uo pipefail
wine_run=$1
module64=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
module32=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
kelvaron64=${4:-}
kelvaron32=${5:-}
# shellcheck source=tests/scripts/two_bitness_prefix.sh
. "$(dirname "$0")/two_bitness_prefix.sh"
class='HKCR\CLSID\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}'
library='HKCR\TypeLib\{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}\1.1\0'
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# reg of the 64-bit loader, in the view that $2 names (64 or 32).
reg_query() { "$wine_run" reg query "$1" "/reg:$2" 2>/dev/null | tr -d '\r'; }

# A script that makes the class by its ProgID and calls it late-bound.
cat >"$scratch/count.vbs" <<'VBS'
On Error Resume Next
Set programs = CreateObject("Kelvaron.Programs")
If Err.Number <> 0 Then WScript.Echo "create &H" & Hex(Err.Number) : WScript.Quit 2
programs.Refresh
count = programs.GetNumberOfItems
name = programs.GetName(0)
If Err.Number <> 0 Then WScript.Echo "call &H" & Hex(Err.Number) : WScript.Quit 2
WScript.Echo "count " & count & " first " & name
VBS
script=$(windows_path "$scratch/count.vbs")

# Linux process ids of the prefix's surrogates.
surrogates() { pgrep -f -i 'dllhost\.exe' | sort; }

# run HOST PLACE LABEL: the host's script lists programs, in process
# (PLACE 0) or through a surrogate that came with the run (PLACE 1); the
# surrogates that came with it are ended by their ids.
run() {
  local before after output started
  before=$(surrogates)
  output=$("$1" "$script" | tr -d '\r')
  after=$(surrogates)
  started=$(comm -13 <(echo "$before") <(echo "$after") | grep -v '^$')
  # shellcheck disable=SC2086
  [ -n "$started" ] && kill $started 2>/dev/null
  echo "$3: $output"
  [[ $output =~ ^count\ [1-9][0-9]*\ first\ . ]] || fail "$3: $output"
  # The component's list begins with the newest process: its own host.
  if [ "$2" = 0 ] && { [ -n "$started" ] || [[ $output != *" first cscript.exe" ]]; }; then
    fail "$3 did not run in process"
  fi
  if [ "$2" = 1 ] && { [ -z "$started" ] || [[ $output != *" first dllhost.exe" ]]; }; then
    fail "$3 did not use the surrogate"
  fi
}
in_process() { run "$1" 0 "$2"; }
through_surrogate() { run "$1" 1 "$2"; }

entries() {
  local present=0
  reg_query "$class\\InprocServer32" 64 | grep -q REG_SZ && present=$((present + 64))
  reg_query "$class\\InprocServer32" 32 | grep -q REG_SZ && present=$((present + 32))
  echo $present
}
expect_views() { [ "$(entries)" = "$1" ] || fail "$2: class registered in views $(entries), not $1"; }
expect_library() {
  reg_query "$library\\$1" 64 | grep -q REG_SZ || fail "$2: no $1 entry of the type library"
}
expect_progid() {
  reg_query 'HKCR\Kelvaron.Programs\CLSID' 64 | grep -q REG_SZ || fail "$1: no ProgID key"
}

clean() {
  register64 /u >/dev/null 2>&1
  register32 /u >/dev/null 2>&1
}

clean
# The x64 DLL first, then the 32-bit one; the x64 one goes first.
register64 || fail "regsvr32 of the x64 DLL gave $?"
register32 || fail "syswow64\\regsvr32 of the 32-bit DLL gave $?"
expect_views 96 "both registered"
in_process cscript64 "64-bit cscript, both registered"
in_process cscript32 "32-bit cscript, both registered"
register64 || fail "re-registering the x64 DLL gave $?"
expect_library win32 "x64 re-registered"
in_process cscript32 "32-bit cscript, x64 re-registered"
register64 /u || fail "regsvr32 /u of the x64 DLL gave $?"
expect_views 32 "x64 unregistered"
expect_progid "x64 unregistered"
expect_library win32 "x64 unregistered"
in_process cscript32 "32-bit cscript, x64 unregistered"
through_surrogate cscript64 "64-bit cscript, only the 32-bit DLL"
register32 /u || fail "syswow64\\regsvr32 /u gave $?"
expect_views 0 "both unregistered"
reg_query 'HKCR\Kelvaron.Programs' 64 | grep -q . && fail "the ProgID key outlived both"

# The 32-bit DLL first, then the x64 one; the 32-bit one goes first.
register32 || fail "syswow64\\regsvr32 of the 32-bit DLL gave $?"
register64 || fail "regsvr32 of the x64 DLL gave $?"
register32 || fail "re-registering the 32-bit DLL gave $?"
expect_library win64 "32-bit re-registered"
in_process cscript64 "64-bit cscript, 32-bit re-registered"
register32 /u || fail "syswow64\\regsvr32 /u gave $?"
expect_views 64 "32-bit unregistered"
expect_progid "32-bit unregistered"
expect_library win64 "32-bit unregistered"
in_process cscript64 "64-bit cscript, 32-bit unregistered"
through_surrogate cscript32 "32-bit cscript, only the x64 DLL"
register64 /u || fail "regsvr32 /u of the x64 DLL gave $?"
expect_views 0 "both unregistered again"
reg_query 'HKCR\AppID\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}' 64 | grep -q . &&
  fail "the AppID key outlived both"

# treat_as_kept BITS: with both registered, a TreatAs sub-key added under
# the class's key in the view of BITS (64 or 32); unregistering that
# bitness's DLL removes what its registration wrote there and keeps the key
# with TreatAs, and the other bitness's registration stays whole.
treat_as_kept() {
  local bits=$1 other=$(( 96 - $1 )) before after
  register64 || fail "regsvr32 of the x64 DLL gave $?"
  register32 || fail "syswow64\\regsvr32 of the 32-bit DLL gave $?"
  "$wine_run" reg add "$class\\TreatAs" /ve /d '{00000000-0000-0000-0000-0000000000AA}' /f \
    "/reg:$bits" >/dev/null 2>&1 || fail "reg add of TreatAs in the $bits-bit view gave $?"
  before=$(reg_query "$class" "$other"; reg_query 'HKCR\Kelvaron.Programs' 64)
  "register$bits" /u || fail "regsvr32 /u of the $bits-bit DLL gave $?"
  expect_views "$other" "$bits-bit unregistered beside TreatAs"
  reg_query "$class\\TreatAs" "$bits" | grep -q '0000000000AA' ||
    fail "$bits-bit unregistered: TreatAs went with the class key of its view"
  reg_query "$class" "$bits" | grep -q 'Programs Class' ||
    fail "$bits-bit unregistered: the class key of its view lost its default value"
  reg_query "$class\\ProgID" "$bits" | grep -q REG_SZ &&
    fail "$bits-bit unregistered: its ProgID sub-key stayed"
  after=$(reg_query "$class" "$other"; reg_query 'HKCR\Kelvaron.Programs' 64)
  [ "$before" = "$after" ] || fail "$bits-bit unregistered: the $other-bit registration changed"
  "in_process" "cscript$other" "$other-bit cscript, $bits-bit unregistered beside TreatAs"
  "$wine_run" reg delete "$class" /f "/reg:$bits" >/dev/null 2>&1
  "register$other" /u || fail "regsvr32 /u of the $other-bit DLL gave $?"
  expect_views 0 "both unregistered after TreatAs in the $bits-bit view"
}
treat_as_kept 32
treat_as_kept 64

# unregister_command KELVARON MODULE STATUS LABEL: kelvaron unregister of
# MODULE exits STATUS, and says "left as it is" exactly when it is 1.
unregister_command() {
  local output code
  output=$("$wine_run" "$1" unregister "$(windows_path "$2")" 2>&1)
  code=$?
  output=$(tr -d '\r' <<<"$output")
  echo "$4: $output"
  [ "$code" = "$3" ] || fail "$4: exit $code, not $3"
  if [ "$3" = 1 ]; then
    [[ $output == *"left as it is: the class is registered to "* ]] || fail "$4: no word of it"
  else
    [[ $output != *"left as it is"* ]] || fail "$4: said it left the class"
  fi
}

if [ -f "$kelvaron64" ] && [ -f "$kelvaron32" ]; then
  register64 || fail "regsvr32 of the x64 DLL gave $?"
  register32 || fail "syswow64\\regsvr32 of the 32-bit DLL gave $?"
  unregister_command "$kelvaron64" "$module64" 0 "x64 kelvaron unregister beside the 32-bit DLL"
  expect_views 32 "x64 unregistered by the command"
  expect_progid "x64 unregistered by the command"
  # Another copy of the 32-bit DLL, registered since from a folder with a
  # long name (its short form in the key), keeps its registration.
  copy="$scratch/another copy with a long name"
  mkdir -p "$copy" && cp "$module32" "$copy/"
  "$wine_run" 'C:\windows\syswow64\regsvr32.exe' /s "$(windows_path "$copy/$(basename "$module32")")" ||
    fail "syswow64\\regsvr32 of the copy gave $?"
  unregister_command "$kelvaron32" "$module32" 1 "32-bit kelvaron unregister beside another copy"
  expect_views 32 "the copy's registration left"
  unregister_command "$kelvaron32" "$copy/$(basename "$module32")" 0 "32-bit kelvaron unregister of the copy"
  expect_views 0 "the copy unregistered by the command"
else
  echo "SKIPPED: the commands' unregister (no kelvaron.exe of both builds given)"
fi

[ $status -eq 0 ] && echo "both bitnesses side by side as expected"
exit $status
