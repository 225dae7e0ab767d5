#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's own prefix, headless
# (or on the display that KELVARON_WINE_DISPLAY names) and without Wine's own
# messages, and exits with the program's exit code. The prefix is made on
# first use; runs that start meanwhile wait for it.
#
# KELVARON_WINEARCH chooses the prefix: win32 (the default, build/win32's) or
# win64 (build/win64's). In a 64-bit prefix each program is started by the
# loader of its own bitness, since Debian's `wine` always starts the 32-bit
# one (and sends system32 programs to their 32-bit twins in syswow64): a
# program file by the machine in its PE header, a system program given by
# name from system32 (64-bit) unless its path names syswow64.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEARCH=${KELVARON_WINEARCH:-win32}
export WINEPREFIX=${KELVARON_WINEPREFIX:-$here/build/$WINEARCH/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko prompts while the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Headless unless a test asks for a display of its own (tests/scripts/with_xvfb.sh).
unset DISPLAY WAYLAND_DISPLAY || true
if [ -n "${KELVARON_WINE_DISPLAY:-}" ]; then
  export DISPLAY=$KELVARON_WINE_DISPLAY
fi
loader32=wine
loader64=${KELVARON_WINE64:-/usr/lib/wine/wine64}

# The PE header's machine field of a program file: 8664 for x64, 014c for x86.
pe_machine() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ') || return 0
  [ -n "$header" ] && od -An -tx2 -j$((header + 4)) -N2 "$1" 2>/dev/null | tr -d ' '
}

loader_for() {
  [ "$WINEARCH" = win64 ] || { echo "$loader32"; return; }
  if [ -f "$1" ]; then
    [ "$(pe_machine "$1")" = 8664 ] && echo "$loader64" || echo "$loader32"
  elif [[ ${1,,} == *syswow64* ]]; then
    echo "$loader32"
  else
    echo "$loader64"
  fi
}

# The mark is written only once wineboot is done and its wineserver has
# saved the registry: a prefix half made has system.reg already.
ready="$WINEPREFIX/.kelvaron-prefix-ready"
if [ ! -f "$ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      "$(loader_for wineboot)" wineboot -i >/dev/null 2>&1
      wineserver -w
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$(loader_for "${1:?a program to run}")" "$@"
