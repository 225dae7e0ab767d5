#!/usr/bin/env bash
# Registers the component module in the build tree's Wine prefix with the
# prefix's own regsvr32, runs a Windows program there, and removes the
# registration again, so that the prefix is left as it was found.
# Usage: run_with_component_registered.sh WINE_RUN MODULE PROGRAM [ARGUMENT...]
set -euo pipefail
wine_run=$1
module=$2
shift 2
cd "$(dirname "$module")"
name=$(basename "$module")
"$wine_run" regsvr32 /s "$name"
trap '"$wine_run" regsvr32 /u /s "$name"' EXIT
"$wine_run" "$@"
