#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's own 32-bit prefix,
# headless (or on the display that KELVARON_WINE_DISPLAY names) and without
# Wine's own messages, and exits with the program's exit code. The prefix is
# made on first use; runs that start meanwhile wait for it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${KELVARON_WINEPREFIX:-$here/build/win32/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko prompts while the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Headless unless a test asks for a display of its own (tests/scripts/with_xvfb.sh).
unset DISPLAY WAYLAND_DISPLAY || true
if [ -n "${KELVARON_WINE_DISPLAY:-}" ]; then
  export DISPLAY=$KELVARON_WINE_DISPLAY
fi

# The mark is written only once wineboot is done and its wineserver has
# saved the registry: a prefix half made has system.reg already.
ready="$WINEPREFIX/.kelvaron-prefix-ready"
if [ ! -f "$ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      wineboot -i >/dev/null 2>&1
      wineserver -w
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
