#!/usr/bin/env bash
# Registers the component module in the build tree's Wine prefix with the
# prefix's own regsvr32, then runs a Windows program there.
# Usage: run_with_component_registered.sh WINE_RUN MODULE PROGRAM [ARGUMENT...]
set -euo pipefail
wine_run=$1
module=$2
shift 2
cd "$(dirname "$module")"
"$wine_run" regsvr32 /s "$(basename "$module")"
exec "$wine_run" "$@"
