#!/usr/bin/env bash
# The Windows Installer packages of Kelvaron under Wine's msiexec, each step
# in prefixes of the test's own, copied from one fresh prefix:
#
# x64 (a 64-bit prefix), the package of both builds:
#  - msiexec /i /qn puts each DLL and kelvaron.exe into its Program Files
#    folder, and leaves exactly the registry that the two regsvr32 leave for
#    the same files at the same paths in another fresh prefix (HKLM\Software\
#    Classes in both views, the Installer's own product records aside);
#  - the 64-bit and the 32-bit cscript each make Kelvaron.Programs in process
#    (through the DLL of its bitness, not the surrogate) and list programs;
#  - a repair puts back the DLLs that were deleted, registered as before:
#    msiexec /fa, or where msiexec refuses it (Wine's does) the same
#    reinstallation by REINSTALL=ALL REINSTALLMODE=amus, and /fa is named as
#    not tested;
#  - msiexec /x /qn leaves no file or folder of ours and, of the registry,
#    only what unregistration keeps by its rules: the class's key in each
#    view with its default value and the empty Implemented Categories key that
#    the categories manager leaves (and Windows Installer's own empty record
#    keys);
#  - an earlier version's package, then this one (a major upgrade): one
#    product installed afterwards, the registry as after a fresh install; and
#    the earlier package refused over this one;
#  - the per-machine pass-phrase setting (both views), set before, is the
#    same after install, repair, upgrade and removal.
# x86 (a 32-bit prefix), the package of the 32-bit build: the same in the
# one view.
#
# Usage: msi_package_test.sh x64|x86 WINE_RUN WIN32_BIN WIN64_BIN WORK
# WIN64_BIN is not read for x86. WORK is a folder of the test's own; the
# fresh prefix is kept there between runs.
set -uo pipefail
arch=$1
wine_run=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
win32_bin=$3
win64_bin=$4
mkdir -p "$5"
work=$(cd "$5" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
status=0
fail() {
  echo "FAILED: $*"
  status=1
}
started=$(date +%s)

case $arch in
  x64)
    export KELVARON_WINEARCH=win64
    views="64 32"
    ;;
  x86)
    export KELVARON_WINEARCH=win32
    views=32
    ;;
  *)
    echo "msi_package_test: the first argument is x64 or x86, not '$arch'" >&2
    exit 64
    ;;
esac
# What the test cannot do without: said, and the test skipped (77).
skip() {
  echo "SKIPPED: $*"
  exit 77
}
for tool in wixl msibuild msiinfo iconv cmake; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
for bin in "$win32_bin" $([ "$arch" = x64 ] && echo "$win64_bin"); do
  for name in Kelvaron.DLL kelvaron.exe; do
    [ -f "$bin/$name" ] || skip "$bin/$name is not built (make win32 win64)"
  done
done

class='{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}'
setting='HKLM\SOFTWARE\Kelvaron\Programs'
# shellcheck disable=SC2016 # the dollar is the setting's own.
phrase='pbkdf2-sha256$kept-by-every-msiexec-run'
earlier=1.0.9

# The packages: this tree's version, and an earlier one of the same files.
packages=$work/packages
rm -rf "$packages"
build_package() {
  cmake -DARCH="$arch" -DWIN32_BIN="$win32_bin" -DWIN64_BIN="$win64_bin" \
    -DOUTPUT_DIR="$packages" ${1:+-DVERSION=$1} -P "$here/build-msi.cmake" >/dev/null ||
    { echo "msi_package_test: the package ${1:-of this version} could not be built" >&2; exit 1; }
}
build_package ""
build_package "$earlier"
current=$(find "$packages" -name "Kelvaron-*-$arch.msi" ! -name "Kelvaron-$earlier-$arch.msi")
previous=$packages/Kelvaron-$earlier-$arch.msi
product_code() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }'; }
current_code=$(product_code "$current")
previous_code=$(product_code "$previous")
if [ -z "$current_code" ] || [ "$current_code" = "$previous_code" ]; then
  fail "the two versions' ProductCodes are '$current_code' and '$previous_code'"
fi

# One fresh prefix, made once and copied for each part of the test.
run() { "$wine_run" "$@"; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Both cscripts have run in it once: a script host registers its own type
# library on its first run, which is no change of the package's.
fresh=$work/fresh-$KELVARON_WINEARCH
if [ ! -f "$fresh/.kelvaron-msi-fresh" ]; then
  rm -rf "$fresh"
  echo 'WScript.Echo "ready"' >"$work/ready.vbs"
  for host in cscript $([ "$arch" = x64 ] && echo 'C:\windows\syswow64\cscript.exe'); do
    KELVARON_WINEPREFIX=$fresh "$wine_run" "$host" //nologo "$(windows_path "$work/ready.vbs")" \
      >/dev/null 2>&1 || { echo "FAILED: $host could not run in a fresh prefix $fresh"; exit 1; }
  done
  WINEPREFIX=$fresh wineserver -w
  touch "$fresh/.kelvaron-msi-fresh"
fi
prefix=
use_prefix() {
  [ -n "$prefix" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null
  prefix=$work/$1
  rm -rf "$prefix"
  cp -a "$fresh" "$prefix"
  export KELVARON_WINEPREFIX=$prefix
}
trap '[ -n "$prefix" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null' EXIT

# reg's option for the view of that bitness; a 32-bit prefix has one view,
# and there it gives no word at all (so it stands unquoted where it is used).
view_option() { [ "$arch" = x64 ] && echo "/reg:$1"; }

# Where the files go, as Linux paths in the prefix, with the folder's bitness.
folders() {
  if [ "$arch" = x64 ]; then
    echo "32 $prefix/drive_c/Program Files (x86)/Kelvaron"
    echo "64 $prefix/drive_c/Program Files/Kelvaron"
  else
    echo "32 $prefix/drive_c/Program Files/Kelvaron"
  fi
}
bin_of() { if [ "$1" = 64 ]; then echo "$win64_bin"; else echo "$win32_bin"; fi; }

# HKLM\Software\Classes of view $1 as text, Windows line ends gone; the
# Installer's own records (Installer\...) left out where $2 is "ours".
classes() {
  local file=$work/export.reg
  rm -f "$file"
  # shellcheck disable=SC2046
  run reg export 'HKLM\Software\Classes' "$(windows_path "$file")" $(view_option "$1") /y >/dev/null 2>&1 ||
    { echo "reg export of view $1 failed"; return; }
  iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' |
    if [ "${2:-}" = ours ]; then
      awk '/^\[/ { skip = ($0 ~ /^\[HKEY_LOCAL_MACHINE\\Software\\Classes\\Installer[]\\]/) } !skip'
    else
      cat
    fi
}

# A registry export as one line per key (its values joined to it), sorted.
blocks() { awk 'BEGIN { RS = ""; FS = "\n" } { gsub(/\n/, " | "); print }' | sort; }

# compare LABEL EXPECTED ACTUAL: the two texts are the same.
compare() {
  local differences
  differences=$(diff <(echo "$2") <(echo "$3"))
  [ -z "$differences" ] || fail "$1:"$'\n'"$differences"
}

setting_in() {
  # shellcheck disable=SC2046
  run reg query "$setting" /v SilentModePassPhrase $(view_option "$1") 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *SilentModePassPhrase *REG_SZ *//p'
}
setting_kept() {
  local view
  for view in $views; do
    [ "$(setting_in "$view")" = "$phrase" ] ||
      fail "$1: the pass-phrase setting in view $view is '$(setting_in "$view")'"
  done
}

msiexec() {
  local code
  run msiexec "$@" >/dev/null 2>&1
  code=$?
  echo "msiexec $*: $code"
  return $code
}

files_in_place() {
  local bitness folder name
  while read -r bitness folder; do
    for name in Kelvaron.DLL kelvaron.exe; do
      cmp -s "$folder/$name" "$(bin_of "$bitness")/$name" || fail "$1: $folder/$name is not the built file"
    done
  done < <(folders)
}

installed() { run reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" >/dev/null 2>&1; }

# lists VIEW: the cscript of that bitness runs the shipped example
# list.vbs, which makes Kelvaron.Programs by its ProgID as an administrator's
# script would, and lists in process: the component's list begins with the
# newest process, its own host (through the surrogate, dllhost.exe would come
# first). What it says goes to a file, since a surrogate that it might
# start would hold a pipe open.
lists() {
  local host=cscript output
  [ "$arch" = x64 ] && [ "$1" = 32 ] && host='C:\windows\syswow64\cscript.exe'
  run "$host" //nologo "$(windows_path "$here/../../examples/list.vbs")" >"$work/list.out" 2>&1
  output=$(tr -d '\r' <"$work/list.out")
  echo "$1-bit cscript: $(sed -n 2p <<<"$output") ... $(tail -n 1 <<<"$output")"
  [[ $(sed -n 2p <<<"$output") =~ ^\ +0\ .*\ \ cscript\.exe$ ]] &&
    [[ $(tail -n 1 <<<"$output") =~ ^[1-9][0-9]*\ programs$ ]] ||
    fail "the $1-bit cscript did not list through its own DLL: $output"
}

# put_setting: the pass-phrase setting in every view, as kelvaron.exe
# pass-phrase set leaves it (the value need not be a phrase's).
put_setting() {
  local view
  for view in $views; do
    # shellcheck disable=SC2046
    run reg add "$setting" /v SilentModePassPhrase /t REG_SZ /d "$phrase" /f $(view_option "$view") \
      >/dev/null || fail "reg add of the setting in view $view gave $?"
  done
}

# as_installed LABEL: the files in place, the registry as regsvr32 left it
# in the reference prefix, the setting as it was put, and both hosts list.
as_installed() {
  local view
  files_in_place "$1"
  for view in $views; do
    compare "view $view $1, against regsvr32's" "${reference[$view]}" "$(classes "$view" ours)"
  done
  setting_kept "$1"
  for view in $views; do lists "$view"; done
}

# --- The reference: regsvr32 of the same files at the same paths, in the
# order in which the package registers them (32-bit first: the type
# library's shared HELPDIR is the last registered DLL's folder).
use_prefix reference
while read -r bitness folder; do
  mkdir -p "$folder"
  cp "$(bin_of "$bitness")/Kelvaron.DLL" "$(bin_of "$bitness")/kelvaron.exe" "$folder/"
done < <(folders)
while read -r bitness folder; do
  regsvr32='C:\windows\system32\regsvr32.exe'
  [ "$arch" = x64 ] && [ "$bitness" = 32 ] && regsvr32='C:\windows\syswow64\regsvr32.exe'
  dll='C:\Program Files\Kelvaron\Kelvaron.DLL'
  [ "$arch" = x64 ] && [ "$bitness" = 32 ] && dll='C:\Program Files (x86)\Kelvaron\Kelvaron.DLL'
  run "$regsvr32" /s "$dll" || fail "$regsvr32 /s $dll gave $?"
done < <(folders)
declare -A reference
for view in $views; do reference[$view]=$(classes "$view" ours); done

# --- Install, list, repair, remove.
use_prefix install
declare -A before
for view in $views; do before[$view]=$(classes "$view"); done
put_setting
msiexec /i "$(windows_path "$current")" /qn || fail "msiexec /i gave $?"
as_installed "after msiexec /i"

# Repair: the DLL of each bitness deleted, then put back by /fa. Wine's
# msiexec /f takes no product code ("not implemented") and answers a
# package with 1605 (69 in an exit status of 8 bits), the product unknown:
# there the package is repaired by the properties that /fa stands for, the
# same reinstallation of every file.
while read -r bitness folder; do rm -f "$folder/Kelvaron.DLL"; done < <(folders)
if ! msiexec /fa "$(windows_path "$current")" /qn; then
  echo "NOT TESTED: msiexec /fa, which this msiexec refuses; repaired with REINSTALL=ALL REINSTALLMODE=amus"
  msiexec /i "$(windows_path "$current")" REINSTALL=ALL REINSTALLMODE=amus /qn ||
    fail "the repair (REINSTALL=ALL) gave $?"
fi
as_installed "after the repair"

msiexec /x "$(windows_path "$current")" /qn || fail "msiexec /x gave $?"
while read -r bitness folder; do
  [ ! -e "$folder" ] || fail "after msiexec /x, $folder is left: $(ls -A "$folder" | tr '\n' ' ')"
done < <(folders)
installed "$current_code" && fail "after msiexec /x the product is still installed"
# What unregistration keeps: in each view the class's key, with its default
# value and the empty key that the categories manager leaves when it
# removes the class's last category (the 64-bit view's export shows the
# 32-bit view's keys under Wow6432Node too). And of Windows Installer's own
# records, the empty keys that it makes on the first install and keeps.
installer_keys='Installer Installer\Features Installer\Products Installer\UpgradeCodes'
for view in $views; do
  expected=$(
    printf '%s\n' "${before[$view]}" | blocks
    parents=CLSID
    [ "$view" = 64 ] && parents='CLSID Wow6432Node\CLSID'
    for parent in $parents; do
      echo "[HKEY_LOCAL_MACHINE\Software\Classes\\$parent\\$class] | @=\"Programs Class\""
      echo "[HKEY_LOCAL_MACHINE\Software\Classes\\$parent\\$class\\Implemented Categories]"
    done
    if [ "$view" = 64 ] || [ "$arch" = x86 ]; then
      for key in $installer_keys; do echo "[HKEY_LOCAL_MACHINE\Software\Classes\\$key]"; done
    fi
  )
  compare "view $view after msiexec /x, against before it and the keys that the rules keep" \
    "$(printf '%s\n' "$expected" | sort -u)" "$(classes "$view" | blocks)"
done
setting_kept "after msiexec /x"

# --- Upgrade from the earlier version, in a prefix of its own.
use_prefix upgrade
put_setting
msiexec /i "$(windows_path "$previous")" /qn || fail "msiexec /i of $earlier gave $?"
installed "$previous_code" || fail "version $earlier is not installed"
msiexec /i "$(windows_path "$current")" /qn || fail "msiexec /i over $earlier gave $?"
installed "$previous_code" && fail "after the upgrade version $earlier is still installed"
installed "$current_code" || fail "after the upgrade this version is not installed"
as_installed "after the upgrade"
# The earlier package over this one: refused, nothing changed.
msiexec /i "$(windows_path "$previous")" /qn && fail "the earlier package was installed over this one"
installed "$previous_code" && fail "the downgrade installed version $earlier"
files_in_place "after the refused downgrade"
msiexec /x "$current_code" /qn || fail "msiexec /x after the upgrade gave $?"
setting_kept "after the upgrade's removal"

# --- A registration that fails: the package of a DLL that is no module
# (registered last, after the good one) fails to install and leaves no
# file. Its rollback actions unregister what was registered; Wine's msiexec
# runs them only after it has taken the files away, when regsvr32 /u finds
# no DLL, so there the registration that they leave is named, not failed.
use_prefix rollback
put_setting
broken=$work/broken-bin
rm -rf "$broken"
mkdir -p "$broken"
if [ "$arch" = x64 ]; then broken_bits=64; else broken_bits=32; fi
cp "$(bin_of "$broken_bits")/kelvaron.exe" "$broken/"
echo "not a module" >"$broken/Kelvaron.DLL"
if [ "$arch" = x64 ]; then
  cmake -DARCH=x64 -DWIN32_BIN="$win32_bin" -DWIN64_BIN="$broken" -DOUTPUT_DIR="$work/broken" \
    -DVERSION=1.0.8 -P "$here/build-msi.cmake" >/dev/null
else
  cmake -DARCH=x86 -DWIN32_BIN="$broken" -DOUTPUT_DIR="$work/broken" -DVERSION=1.0.8 \
    -P "$here/build-msi.cmake" >/dev/null
fi || fail "the package of the broken DLL could not be built"
for view in $views; do before[$view]=$(classes "$view" | blocks); done
msiexec /i "$(windows_path "$work/broken/Kelvaron-1.0.8-$arch.msi")" /qn &&
  fail "the package whose DLL cannot register was installed"
while read -r bitness folder; do
  [ ! -e "$folder" ] || fail "after the failed install, $folder is left: $(ls -A "$folder" | tr '\n' ' ')"
done < <(folders)
installed "$(product_code "$work/broken/Kelvaron-1.0.8-$arch.msi")" &&
  fail "after the failed install the product is installed"
for view in $views; do
  left=$(diff <(echo "${before[$view]}") <(classes "$view" | blocks) | grep -c '^[<>]')
  [ "$left" = 0 ] ||
    echo "NOT TESTED: the rollback of the registration; this msiexec left $left keys in view $view"
done
# The rollback actions as the Installer must find them: type 50 with its
# result ignored (64), rollback (256) in the script (1024) in the system's
# context (2048), each scheduled just before the registration it undoes.
actions=$(msiinfo export "$work/broken/Kelvaron-1.0.8-$arch.msi" CustomAction | tr -d '\r')
sequence=$(msiinfo export "$work/broken/Kelvaron-1.0.8-$arch.msi" InstallExecuteSequence |
  tr -d '\r' | sort -t$'\t' -k3 -n | awk -F'\t' '{ print $1 }')
for bitness in $views; do
  grep -qxP "RollbackRegister$bitness\t3442\tREGSVR$bitness\t/u /s \"\[INSTALLDIR$bitness\]Kelvaron.DLL\"\t?" \
    <<<"$actions" || fail "RollbackRegister$bitness is not a rollback action: $(grep Rollback <<<"$actions")"
  grep -A1 -qx "RollbackRegister$bitness" <<<"$sequence" &&
    [ "$(grep -A1 -x "RollbackRegister$bitness" <<<"$sequence" | tail -n 1)" = "Register$bitness" ] ||
    fail "RollbackRegister$bitness does not come just before Register$bitness"
done
setting_kept "after the failed install"

echo "msi tests ($arch) took $(($(date +%s) - started)) s"
# The prefixes are kept for a look where something failed.
if [ $status -eq 0 ]; then
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
  prefix=
  rm -rf "$work/reference" "$work/install" "$work/upgrade" "$work/rollback" "$work/broken" "$broken"
fi
[ $status -eq 0 ] && echo "the $arch package installs, lists, repairs, upgrades and goes as expected"
exit $status
