#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time, seeded with
# the files that the Linux build made. Any crash, leak or sanitizer report
# fails the run. FUZZ_SECONDS sets the time each target gets.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
host=${1:-$top/build/host}
out=$top/build/fuzz
seconds=${FUZZ_SECONDS:-30}
mkdir -p "$out"
cd "$top"

flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.)
build() {  # name, sources..., then any libraries (-l...)
  local name=$1
  shift
  local sources=() arg
  for arg in "$@"; do [[ $arg == -* ]] || sources+=("$arg"); done
  if [ ! -x "$out/$name" ] || [ -n "$(find "${sources[@]}" -newer "$out/$name" 2>/dev/null | head -n 1)" ]; then
    clang++ "${flags[@]}" "$@" -o "$out/$name"
  fi
}
build typelib_fuzzer tests/fuzz/typelib_fuzzer.cc platform/posix/runtime/*.cc \
  platform/posix/module_image/*.cc -lffi
build res_reader_fuzzer tests/fuzz/res_reader_fuzzer.cc platform/posix/module_image/*.cc
build automation_text_fuzzer tests/fuzz/automation_text_fuzzer.cc platform/posix/runtime/*.cc \
  platform/posix/module_image/*.cc -lffi

run() {  # name, seeds...
  local name=$1
  shift
  local corpus=$out/$name-corpus
  mkdir -p "$corpus"
  cp "$@" "$corpus"/
  echo "fuzzing $name for $seconds s"
  (cd "$out" && "./$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus" > "$out/$name.log" 2>&1) || {
    tail -n 40 "$out/$name.log"
    echo "$name found a fault; the input is in $out"
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$out/$name.log" || true
}
run typelib_fuzzer "$host/resources/Kelvaron.tlb" "$host/resources/stdole2.tlb"
run res_reader_fuzzer "$host/resources/Kelvaron.res" "$host/bin/Kelvaron.so"
# The text fuzzer's seeds: numbers of each form and a GUID, in UTF-16.
seeds=$out/automation_text-seeds
mkdir -p "$seeds"
i=0
for text in '42' ' -1,234.5e3 ' '&HFFFFFFFF' '($5)' '0.07' 'True' \
  '{12345678-9ABC-DEF0-1234-56789ABCDEF0}'; do
  printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE > "$seeds/seed$i"
  i=$((i + 1))
done
run automation_text_fuzzer "$seeds"/*
echo "fuzzing found nothing"
