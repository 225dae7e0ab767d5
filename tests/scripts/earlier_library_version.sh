#!/usr/bin/env bash
# A 1.0 installation of both bitnesses in one 64-bit prefix, re-registered as
# 1.1 one bitness at a time. No 1.0 DLL is built: the 1.0 rows are written
# with reg as a 1.0 registration leaves them (TypeLib\{id}\1.0 with FLAGS,
# HELPDIR and its 0\win32 and 0\win64 entries), beside the rows of this
# tree's DLL of the old bitness, which stands in for the 1.0 DLL (its 1.1
# entry stays: the stand-in's objects read it). Registering the 1.1 DLL of
# the other bitness removes only its own word size's 1.0 entry; the old
# bitness's 1.0 entry stays and each bitness's cscript still makes the
# object in process. Registering the old bitness as 1.1 too removes the 1.0
# key, and a client of the new bitness that asks for 1.0 is then given 1.1.
# (While a 1.0 entry of the other word size stays, Wine's LoadRegTypeLib of
# 1.0 finds that version's key: the 32-bit caller gets
# TYPE_E_LIBNOTREGISTERED, the 64-bit one the win32 entry.) Both orders; the
# prefix is left without the component.
# Usage: earlier_library_version.sh WINE_RUN CLIENT64 MODULE64 CLIENT32 MODULE32
set -uo pipefail
wine_run=$1
client64=$2
module64=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
client32=$4
module32=$(cd "$(dirname "$5")" && pwd)/$(basename "$5")
# shellcheck source=tests/scripts/two_bitness_prefix.sh
. "$(dirname "$0")/two_bitness_prefix.sh"
library='HKCR\TypeLib\{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}'
scratch=$(mktemp -d)

register() { "register$1" "${@:2}"; }
reg() { "$wine_run" reg "$@" /reg:64 >/dev/null 2>&1; }
present() { "$wine_run" reg query "$1" /reg:64 >/dev/null 2>&1; }

cat >"$scratch/create.vbs" <<'VBS'
On Error Resume Next
Set programs = CreateObject("Kelvaron.Programs")
If Err.Number <> 0 Then WScript.Echo "create &H" & Hex(Err.Number) : WScript.Quit 2
programs.Refresh
WScript.Echo "first " & programs.GetName(0)
VBS
script=$(windows_path "$scratch/create.vbs")

clean() {
  register64 /u >/dev/null 2>&1
  register32 /u >/dev/null 2>&1
  reg delete "$library" /f
}
trap 'clean; rm -rf "$scratch"' EXIT

# The rows of a 1.0 installation of both bitnesses.
write_earlier() {
  reg add "$library\\1.0" /ve /d "KELVARONLib" /f &&
    reg add "$library\\1.0\\FLAGS" /ve /d 0 /f &&
    reg add "$library\\1.0\\HELPDIR" /ve /d "$(windows_path "$(dirname "$module64")")" /f &&
    reg add "$library\\1.0\\0\\win64" /ve /d "$(windows_path "$module64")" /f &&
    reg add "$library\\1.0\\0\\win32" /ve /d "$(windows_path "$module32")" /f ||
    fail "the 1.0 rows could not be written"
}

# in_process BITS LABEL: that bitness's cscript makes the object itself.
in_process() {
  local output
  output=$("cscript$1" "$script" | tr -d '\r')
  [ "$output" = "first cscript.exe" ] || fail "$2: $output"
}

# upgrade NEW OLD: the NEW bitness's 1.1 DLL over the 1.0 installation.
upgrade() {
  echo "== 1.1 of $1 bits beside 1.0 of $2 bits"
  clean
  register "$2" || fail "registering the $2-bit DLL gave $?"
  write_earlier
  register "$1" || fail "registering the $1-bit 1.1 DLL gave $?"
  present "$library\\1.0\\0\\win$1" && fail "the 1.0 win$1 entry outlived the $1-bit 1.1 DLL"
  present "$library\\1.0\\0\\win$2" || fail "the $1-bit 1.1 DLL removed the 1.0 win$2 entry"
  present "$library\\1.0\\FLAGS" || fail "the 1.0 key went with a 1.0 entry left in it"
  present "$library\\1.1\\0\\win$1" || fail "no 1.1 win$1 entry"
  in_process 64 "64-bit cscript, 1.1 of $1 bits beside 1.0 of $2 bits"
  in_process 32 "32-bit cscript, 1.1 of $1 bits beside 1.0 of $2 bits"
  register "$2" || fail "re-registering the $2-bit DLL as 1.1 gave $?"
  present "$library\\1.0" && fail "the 1.0 key outlived both 1.1 DLLs"
  present "$library\\1.1\\0\\win$2" || fail "no 1.1 win$2 entry"
  local client="client$1"
  "$wine_run" "${!client}" --gtest_filter='EarlierLibraryVersion.*' ||
    fail "the $1-bit client asking for 1.0"
}

upgrade 32 64
upgrade 64 32
clean
present "$library" && fail "the type library's key outlived both DLLs"
[ $status -eq 0 ] && echo "each 1.1 DLL removed its own 1.0 entry and no other"
exit $status
