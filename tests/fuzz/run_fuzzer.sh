#!/usr/bin/env bash
# Runs one fuzz target over its corpus folder, seeded with the given files,
# for FUZZ_SECONDS (30 by default) times the given factor; FUZZ_SECONDS_<name>
# gives one target a time of its own. Any crash, leak or sanitizer report
# fails the run, and the input that caused it is left beside the corpus.
set -euo pipefail
fuzzer=$1 factor=$2 corpus=$3
shift 3
name=$(basename "$fuzzer")
own=FUZZ_SECONDS_$name
seconds=${!own:-$((${FUZZ_SECONDS:-30} * factor))}
mkdir -p "$corpus"
cp "$@" "$corpus"/
echo "fuzzing $name for $seconds s"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$(dirname "$corpus")/$name-" "$corpus"
