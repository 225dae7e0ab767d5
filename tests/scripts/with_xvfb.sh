#!/usr/bin/env bash
# with_xvfb.sh COMMAND...: runs COMMAND (a Wine run through cmake/wine-run.sh)
# on an X display of its own, a new Xvfb on a free display number, and ends
# that Xvfb afterwards. The prefix's wineserver must start with the display:
# one left over from a headless run knows none, so the script waits for it to
# go first, and after the run it waits again, so that no later headless run
# meets a server whose desktop points at a display that is gone. CTest runs
# this alone in the prefix (RUN_SERIAL).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${KELVARON_WINEPREFIX:-$here/build/win32/wineprefix}

# Waits for the prefix's wineserver to end by itself, then ends it.
stop_wineserver() {
  timeout 30 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null || true
}

stop_wineserver
number_file=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  stop_wineserver
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$number_file"
}
trap cleanup EXIT

# Xvfb writes its display number once it accepts clients.
for _ in $(seq 100); do
  [ -s "$number_file" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "with_xvfb.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$number_file" ] || { echo "with_xvfb.sh: Xvfb gave no display number" >&2; exit 1; }
export KELVARON_WINE_DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
"$@"
