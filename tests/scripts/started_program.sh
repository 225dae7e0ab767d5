#!/usr/bin/env bash
# A VBScript of its own under the prefix's cscript starts a program (cmd.exe,
# which waits on the input pipe that WScript.Shell's Exec gives it), finds it
# in Kelvaron's listing by the process id that Exec reports, and prints that
# id beside the listed name and both byte figures; then ends it. The figures
# are 0 under Wine: the check is that they are numbers.
# Usage: started_program.sh WINE_RUN MODULE [CSCRIPT]
set -uo pipefail
wine_run=$1
module=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
cscript=${3:-cscript}
scratch=$(mktemp -d)
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
"$wine_run" regsvr32 /s "$(windows_path "$module")" || {
  echo "FAILED: regsvr32 gave $?"
  exit 1
}
trap '"$wine_run" regsvr32 /u /s "$(windows_path "$module")"; rm -rf "$scratch"' EXIT

cat >"$scratch/started.vbs" <<'VBS'
Set shell = CreateObject("WScript.Shell")
Set started = shell.Exec("cmd.exe /k")
Set programs = CreateObject("Kelvaron.Programs")
programs.Refresh
found = 0
For index = 0 To programs.GetNumberOfItems - 1
  If programs.GetItemProcessId(index) = started.ProcessID Then
    found = found + 1
    WScript.Echo "started " & started.ProcessID & " listed " & _
      programs.GetItemProcessId(index) & " " & programs.GetName(index) & " used " & _
      programs.GetItemUsedBytes(index) & " total " & programs.GetItemTotalBytes(index)
  End If
Next
started.Terminate
If found <> 1 Then WScript.Echo "listed " & found & " times" : WScript.Quit 2
VBS
output=$("$wine_run" "$cscript" //nologo "$(windows_path "$scratch/started.vbs")" | tr -d '\r')
code=$?
echo "$output"
if [ $code -ne 0 ] || ! [[ $output =~ ^started\ ([0-9]+)\ listed\ ([0-9]+)\ cmd\.exe\ used\ [0-9]+\ total\ [0-9]+$ ]] ||
  [ "${BASH_REMATCH[1]}" != "${BASH_REMATCH[2]}" ]; then
  echo "FAILED: the started program is not listed with its id and figures (exit $code)"
  exit 1
fi
echo "the started program is listed with its id beside its name"
