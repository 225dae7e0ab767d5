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
# A target over many sources: each compiled on its own, several at a time,
# and again only when it or a header of the tree changed since.
build_objects() {  # name, sources..., then any libraries (-l...)
  local name=$1
  shift
  local sources=() libraries=() arg
  for arg in "$@"; do
    if [[ $arg == -* ]]; then libraries+=("$arg"); else sources+=("$arg"); fi
  done
  local objects=$out/$name-objects
  mkdir -p "$objects"
  local stale=()
  for arg in "${sources[@]}"; do
    local object=$objects/${arg//\//_}.o
    if [ ! -f "$object" ] || [ -n "$(find "$arg" platform registration -name '*.h' -newer "$object" 2>/dev/null | head -n 1)" ] \
      || [ "$arg" -nt "$object" ]; then
      stale+=("$arg")
    fi
  done
  if [ ${#stale[@]} -gt 0 ]; then
    printf '%s\n' "${stale[@]}" | xargs -P "${JOBS:-6}" -I{} sh -c \
      'clang++ "$@" -c "{}" -o "$0/$(echo "{}" | tr / _).o"' "$objects" "${flags[@]}"
  fi
  local built=()
  for arg in "${sources[@]}"; do built+=("$objects/${arg//\//_}.o"); done
  clang++ "${flags[@]}" "${built[@]}" "${libraries[@]}" -o "$out/$name"
}

build typelib_fuzzer tests/fuzz/typelib_fuzzer.cc platform/posix/runtime/*.cc \
  platform/posix/module_image/*.cc -lffi
build res_reader_fuzzer tests/fuzz/res_reader_fuzzer.cc platform/posix/module_image/*.cc
build automation_text_fuzzer tests/fuzz/automation_text_fuzzer.cc platform/posix/runtime/*.cc \
  platform/posix/module_image/*.cc -lffi
# The interpreter alone: the server's own registration, which walks the
# module state, stays out.
interpreter=$(ls registration/*.cc | grep -v -E \
  '/(component_categories|module_paths|module_script|server_registration|type_library_registration)\.cc$')
# shellcheck disable=SC2086
build_objects registry_script_fuzzer tests/fuzz/registry_script_fuzzer.cc $interpreter \
  platform/*.cc platform/posix/*.cc platform/posix/registry/*.cc platform/posix/runtime/*.cc \
  platform/posix/module_image/*.cc -lsqlite3 -lcrypto -lffi

run() {  # name, seeds...; FUZZ_SECONDS_<name> gives one target another time
  local name=$1
  shift
  local own=FUZZ_SECONDS_$name
  local seconds=${!own:-$seconds}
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
# The script fuzzer's seeds: a table, a NUL and a script; the server's own
# script among them.
seeds=$out/registry_script-seeds
mkdir -p "$seeds"
printf 'Module=C:\\Program Files\\Kelvaron.dll\n\0' | cat - resources/Kelvaron.registry > "$seeds/server"
printf '\0HKCU { NoRemove Software { K = s %s { val N = d 258 val B = b 0A1b } } }' "'x'" > "$seeds/values"
printf 'A=a b\nB=%%A%%\n\0HKCR { ForceRemove %%A%% { Delete TypeLib Sub { } } NoRemove CLSID { } }' > "$seeds/prefixes"
printf '\0HKLM { %s { %s = s %s } }' "'it''s'" "'{'" "'100%%%%'" > "$seeds/quotes"
printf '\0HKCU { A\\B }  HKCC { }' > "$seeds/errors"
FUZZ_SECONDS_registry_script_fuzzer=${FUZZ_SECONDS_registry_script_fuzzer:-$((seconds * 2))} \
  run registry_script_fuzzer "$seeds"/*
echo "fuzzing found nothing"
