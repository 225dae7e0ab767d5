#!/usr/bin/env bash
# The pass phrase of silent mode in a 64-bit prefix with both DLLs
# registered: what the x64 kelvaron.exe sets holds for the 32-bit DLL under
# syswow64's cscript as for the x64 one, in both registry views; a setting
# in one view only (as an earlier version wrote it) holds for both; two views
# that differ lock silent mode, and close --pass-phrase-stdin says why, until
# the phrase is set again. Under Wine without a display the warning box
# cannot appear, which counts as No: a program that the close leaves running
# is one that silent mode did not cover. The prefix is left with no setting
# and without the component.
# Usage: pass_phrase_both_views.sh WINE_RUN MODULE64 MODULE32 KELVARON64 SLEEPER
set -uo pipefail
wine_run=$1
module64=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
module32=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
kelvaron64=$4
# shellcheck source=tests/scripts/two_bitness_prefix.sh
. "$(dirname "$0")/two_bitness_prefix.sh"
scratch=$(mktemp -d)
key='HKLM\SOFTWARE\Kelvaron\Programs'
shipped='Quiet mode for batch jobs'
phrase='night shift of the both-views test'
# A name of its own, which no other test's program bears.
sleeper=kvphrase_sleeper.exe
cp "$5" "$scratch/$sleeper"

# Now and then Wine leaves a console host (conhost.exe) behind when a
# console program ends, which keeps the prefix running and holds the test's
# output open. Those of this prefix that the test left, with no parent any
# more, are ended by their ids at the end.
orphan_consoles() {
  local pid
  [ -n "${KELVARON_WINEPREFIX:-}" ] || return 0
  for pid in $(pgrep -f 'conhost\.exe'); do
    [ "$(ps -o ppid= -p "$pid" | tr -d ' ')" = 1 ] || continue
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
      grep -qxF "KELVARON_WINEPREFIX=$KELVARON_WINEPREFIX" && echo "$pid"
  done | sort
}
consoles_before=$(orphan_consoles)
end_left_consoles() {
  local left
  left=$(comm -13 <(echo "$consoles_before") <(orphan_consoles) | grep -v '^$')
  # shellcheck disable=SC2086
  [ -n "$left" ] && kill $left 2>/dev/null
  return 0
}

kelvaron() { "$wine_run" "$kelvaron64" "$@"; }
remove_in() { "$wine_run" reg delete "$key" /v SilentModePassPhrase /f "/reg:$1" >/dev/null 2>&1; }
# With reg as well as with the command under test, so that no value is left
# in either view even when the command fails to remove it.
clean() {
  kelvaron pass-phrase reset >/dev/null 2>&1
  remove_in 64
  remove_in 32
  register64 /u >/dev/null 2>&1
  register32 /u >/dev/null 2>&1
}
trap 'clean; sleep 1; end_left_consoles; rm -rf "$scratch"' EXIT

# The setting as reg of the 64-bit loader finds it in view $1 (64 or 32),
# "none" when there is no value.
stored() {
  local line
  line=$("$wine_run" reg query "$key" /v SilentModePassPhrase "/reg:$1" 2>/dev/null | tr -d '\r' |
    grep REG_SZ)
  if [ -z "$line" ]; then echo none; else echo "${line##*REG_SZ}" | sed 's/^ *//'; fi
}
put() {
  "$wine_run" reg add "$key" /v SilentModePassPhrase /t REG_SZ /d "$2" /f "/reg:$1" >/dev/null ||
    fail "reg add in view $1 gave $?"
}

# Starts the sleeper, gives SetInteraction the first argument, closes the
# programs called by the third one and tells whether the sleeper ended.
cat >"$scratch/close.vbs" <<'VBS'
On Error Resume Next
Set shell = CreateObject("WScript.Shell")
Set started = shell.Exec(WScript.Arguments(1))
If Err.Number <> 0 Then WScript.Echo "start &H" & Hex(Err.Number) : WScript.Quit 2
Set programs = CreateObject("Kelvaron.Programs")
If Err.Number <> 0 Then WScript.Echo "create &H" & Hex(Err.Number) : started.Terminate : WScript.Quit 2
programs.Refresh
programs.SetInteraction WScript.Arguments(0)
programs.TerminateProgram WScript.Arguments(2)
If Err.Number <> 0 Then WScript.Echo "close &H" & Hex(Err.Number)
begun = Timer
Do While started.Status = 0
  waited = Timer - begun
  If waited < 0 Then waited = waited + 86400
  If waited > 5 Then Exit Do
Loop
If started.Status = 0 Then
  WScript.Echo "running"
  started.Terminate
Else
  WScript.Echo "closed"
End If
VBS
script=$(windows_path "$scratch/close.vbs")
program=$(windows_path "$scratch/$sleeper")

# expect HOST PHRASE OUTCOME LABEL: the host's script gives PHRASE, and the
# sleeper is then "closed" or left "running".
expect() {
  local output
  output=$("$1" "$script" "$2" "$program" "$sleeper" | tr -d '\r')
  echo "$4: $output"
  [ "$output" = "$3" ] || fail "$4: '$output', not '$3'"
}

clean
register64 || fail "regsvr32 of the x64 DLL gave $?"
register32 || fail "syswow64\\regsvr32 of the 32-bit DLL gave $?"

# No setting: the shipped phrase, on both sides.
expect cscript32 "$shipped" closed "32-bit, no setting, the shipped phrase"

printf '%s\n' "$phrase" | kelvaron pass-phrase set || fail "pass-phrase set gave $?"
value64=$(stored 64)
value32=$(stored 32)
[[ $value64 == pbkdf2-sha256\$* ]] || fail "the 64-bit view holds '$value64'"
[ "$value32" = "$value64" ] || fail "the 32-bit view holds '$value32', not '$value64'"
expect cscript32 "$shipped" running "32-bit, set by the x64 command, the shipped phrase"
expect cscript32 "$phrase" closed "32-bit, set by the x64 command, the new phrase"
expect cscript64 "$shipped" running "64-bit, set by the x64 command, the shipped phrase"

# In one view only, as an earlier command wrote it: it holds for both.
remove_in 32
[ "$(stored 32)" = none ] || fail "the 32-bit view's value outlived reg delete"
expect cscript32 "$shipped" running "32-bit, in the 64-bit view only, the shipped phrase"
expect cscript32 "$phrase" closed "32-bit, in the 64-bit view only, the new phrase"

# Different in the two views: locked, whatever the phrase, until it is set again.
put 32 ''
said=$(printf '%s\n' "$phrase" | kelvaron close no-such-program.exe --pass-phrase-stdin 2>&1 |
  tr -d '\r')
echo "close with views that differ: $said"
[[ $said == *"kelvaron: the two registry views hold different pass-phrase settings: silent mode is locked; set it with kelvaron pass-phrase set"* ]] ||
  fail "close did not say why silent mode is locked"
expect cscript32 "$phrase" running "32-bit, views that differ, the new phrase"
expect cscript64 "$phrase" running "64-bit, views that differ, the new phrase"
printf '%s\n' "$phrase" | kelvaron pass-phrase set || fail "pass-phrase set again gave $?"
expect cscript32 "$phrase" closed "32-bit, set again, the new phrase"

kelvaron pass-phrase reset || fail "pass-phrase reset gave $?"
[ "$(stored 64)" = none ] && [ "$(stored 32)" = none ] ||
  fail "reset left '$(stored 64)' and '$(stored 32)'"
expect cscript32 "$shipped" closed "32-bit, reset, the shipped phrase"

[ $status -eq 0 ] && echo "one pass phrase for both bitnesses, as expected"
exit $status
