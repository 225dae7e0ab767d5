#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# One run of the fault sweep, started by fault_sweep.sh (which exports the
# FAULT_* settings):
#
#   fault_run.sh run ID CASE CALL ERROR WHEN
#       runs the case's command on a scratch copy of its store with ERROR
#       injected at the WHEN-th CALL of each traced process, checks it and
#       prints one result line (also appended to FAULT_WORK/results.tsv):
#       class, case, call, error, when, exit status, store state, detail.
#   fault_run.sh start
#       the program's start traced with stacks, in FAULT_WORK/start.
#   fault_run.sh reference CASE
#       the case's clean run, in FAULT_WORK/cases/CASE.
#   fault_run.sh inside DIR CASE [CALL ERROR WHEN]
#       the part that runs in the process namespace of its own.
set -u

FAULT_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=store_lines.sh
source "$FAULT_SOURCE/store_lines.sh"
# shellcheck source=fault_cases.sh
source "$FAULT_SOURCE/fault_cases.sh"

FAULT_CALLS=openat,read,write,pwrite64,fsync,fdatasync,mmap,brk,rename,unlink,fcntl,flock

# Whether process PID has ended, or is ending: gone, a zombie, exiting, or
# with SIGKILL pending.
target_has_ended() {
  local pid=$1 stat state flags pending mask
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 0
  [ -n "$stat" ] || return 0
  # The fields after the name in parentheses: state is the first, flags the
  # seventh.
  read -r state _ _ _ _ _ flags _ <<<"${stat##*) }"
  case $state in Z | X) return 0 ;; esac
  (((flags & 0x4) != 0)) && return 0
  pending=$(awk '$1 == "ShdPnd:" || $1 == "SigPnd:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
  for mask in $pending; do
    (((16#$mask & 0x100) != 0)) && return 0
  done
  return 1
}

# Inside the namespace: start the program to close, run the command under
# strace with its input, keep its status and say whether the program ended.
run_inside() {
  local dir=$1 name=$2 trace_options
  if [ $# -eq 5 ] && [ "$4" = refused ]; then
    # The kernel refuses a break by giving the old one, which the C library
    # turns into ENOMEM; a break of 0 stands for it.
    trace_options=(-e "trace=$3" -e "inject=$3:retval=0:when=$5")
  elif [ $# -eq 5 ]; then
    trace_options=(-e "trace=$3" -e "inject=$3:error=$4:when=$5")
  elif [ "$name" = start ]; then
    trace_options=(-k -e "trace=$FAULT_CALLS")
  else
    trace_options=(-e "trace=$FAULT_CALLS")
  fi
  case_args "$name"
  local target=''
  if [ "$(case_output "$name")" = target ]; then
    sleep 600 &
    target=$!
  fi
  case_input "$name" >"$dir/input"
  (
    cd "$dir" || exit 2
    exec strace -f -o "$dir/trace" "${trace_options[@]}" \
      "$FAULT_BIN/kelvaron" "${case_args[@]}" <"$dir/input" >"$dir/out" 2>"$dir/err"
  )
  echo $? >"$dir/status"
  if [ -n "$target" ]; then
    # Gone, a zombie, or with SIGKILL pending: a process killed a moment ago
    # may not have been scheduled to die yet, and counts as ended. One that
    # has taken the signal is exiting (PF_EXITING, 0x4 in the flags of its
    # stat line) until it is a zombie, which on a loaded machine may take a
    # while: it is looked at again for up to half a second. A program that
    # no one killed (a sleep of ten minutes) is still running then.
    local look ended=no
    for look in 1 2 3 4 5 6 7 8 9 10; do
      if target_has_ended "$target"; then
        ended=yes
        break
      fi
      sleep 0.05
    done
    if [ "$ended" = yes ]; then echo ended; else echo running; fi >"$dir/target"
    kill -KILL "$target" 2>/dev/null
    wait "$target" 2>/dev/null
  fi
  return 0
}

# Runs "fault_run.sh inside" for DIR in a process namespace of its own where
# the sweep may make one (the listing and the programs to close are then the
# run's own), within the time bound. Prints the timeout's status.
run_bounded() {
  local dir=$1
  shift
  local wrapper=()
  case $FAULT_NAMESPACE in
    root) wrapper=(unshare --kill-child=SIGKILL -p -f --mount-proc --) ;;
    user) wrapper=(unshare --kill-child=SIGKILL -r -p -f --mount-proc --) ;;
  esac
  ulimit -c 0
  HOME=$dir XDG_DATA_HOME=$dir KELVARON_REGISTRY=$dir/registry.db \
    timeout -k 5 "$FAULT_TIMEOUT" "${wrapper[@]}" bash "$FAULT_SOURCE/fault_run.sh" inside "$dir" "$@" \
    2>"$dir/harness.err"
}

# The program's start, the same for every case: the command without
# arguments (a usage error right after main), traced with stacks. Its
# occurrences before main outside our own files are set aside in every case
# (FAULT_WORK/start/before-main).
start() {
  local dir=$FAULT_WORK/start
  rm -rf "$dir" && mkdir -p "$dir/run" || return 1
  cp "$FAULT_WORK/stores/$(case_store start).db" "$dir/run/registry.db" || return 1
  run_bounded "$dir/run" start
  if ! grep -q -F "$FAULT_BIN/kelvaron(main+" "$dir/run/trace" 2>/dev/null; then
    echo "fault sweep: strace -k gave no stacks that show where main begins" >&2
    return 1
  fi
  count_calls "$dir/run/trace" "$FAULT_BIN" | grep '^before-main ' >"$dir/before-main"
}

# The clean run of a case: its output, status and store are what every
# injected run is compared with; its trace gives the counts, to which the
# start's occurrences before main are added.
reference() {
  local name=$1 dir=$FAULT_WORK/cases/$1
  rm -rf "$dir" && mkdir -p "$dir/run" || return 1
  cp "$FAULT_WORK/stores/$(case_store "$name").db" "$dir/run/registry.db" || return 1
  store_lines "$dir/run/registry.db" >"$dir/before.lines" || return 1
  run_bounded "$dir/run" "$name"
  local status
  status=$(cat "$dir/run/status" 2>/dev/null)
  if [ "$status" != 0 ]; then
    echo "fault sweep: the clean run of $name failed (status ${status:-none}):" >&2
    cat "$dir/run/err" >&2
    return 1
  fi
  if [ "$(case_output "$name")" = target ] && [ "$(cat "$dir/run/target")" != ended ]; then
    echo "fault sweep: the clean run of $name left the program running" >&2
    return 1
  fi
  store_lines "$dir/run/registry.db" >"$dir/clean.lines" || return 1
  case_reduced_output "$(case_output "$name")" "$dir/run/out" >"$dir/clean.out"
  case_states "$name" "$dir" "$FAULT_WORK/stores" || return 1
  { count_calls "$dir/run/trace" "$FAULT_BIN" | grep -v '^before-main '; cat "$FAULT_WORK/start/before-main"; } \
    >"$dir/counts" || return 1
}

# From a trace: for each call, the most times one process made it (the
# counter of strace's "when" is each process's own), as "CALL COUNT"; then,
# read from the stacks of a trace that has them, the occurrences that the
# first process made before main began and outside our own files (the
# loader's and the C library's start), as "before-main CALL N".
count_calls() {
  LC_ALL=C awk -v own="$2/" -v calls="$FAULT_CALLS" '
    BEGIN { n = split(calls, list, ","); for (i = 1; i <= n; ++i) traced[list[i]] = 1 }
    function settle() {
      if (pending != "" && !ours) early[pending] = 1
      pending = ""
    }
    /^[0-9]+ / {
      settle()
      pid = $1
      if (first == "") first = pid
      call = $2
      sub(/\(.*/, "", call)
      if (!(call in traced)) next
      seen = ++count[pid, call]
      if (seen > most[call]) most[call] = seen
      if (pid == first && !in_main) { pending = call " " seen; ours = 0 }
      next
    }
    /^ > / {
      if (pending == "") next
      if (index($0, own "kelvaron(main+") > 0) { in_main = 1; pending = ""; next }
      if (index($0, own) > 0) ours = 1
    }
    END {
      settle()
      for (call in most) print call, most[call]
      for (occurrence in early) print "before-main", occurrence
    }' "$1" | LC_ALL=C sort
}

# The state of the store after a run: "before", "clean", the name of an
# allowed state of the case, "unreadable" or "other".
store_state() {
  local dir=$1 lines=$2 index
  if ! store_lines "$3" >"$lines" 2>/dev/null; then echo unreadable; return; fi
  if cmp -s "$lines" "$dir/before.lines"; then echo before; return; fi
  if cmp -s "$lines" "$dir/clean.lines"; then echo clean; return; fi
  for index in $(find "$dir" -maxdepth 1 -name 'state.*.name' | sed 's/.*state\.\([0-9]*\)\.name/\1/' | sort -n); do
    if lines_within "$dir/state.$index.low" "$lines" "$dir/state.$index.high"; then
      cat "$dir/state.$index.name"
      return
    fi
  done
  echo other
}

# How the store after a run differs from the clean run's, in words: for
# each part of the case's work (DIR/part.NAME.lines) whether it is missing
# or left, then any other line missing or extra.
store_difference() {
  local dir=$1 after=$2 part name missing extra words=()
  missing=$(mktemp) extra=$(mktemp)
  LC_ALL=C comm -23 "$dir/clean.lines" "$after" >"$missing"
  LC_ALL=C comm -13 "$dir/clean.lines" "$after" >"$extra"
  for part in "$dir"/part.*.lines; do
    [ -s "$part" ] || continue
    name=${part##*/part.}
    name=${name%.lines}
    local all lost kept
    all=$(wc -l <"$part")
    lost=$(LC_ALL=C comm -12 "$missing" "$part" | wc -l)
    kept=$(LC_ALL=C comm -12 "$extra" "$part" | wc -l)
    [ "$lost" -gt 0 ] && words+=("$name missing ($lost of $all lines)")
    [ "$kept" -gt 0 ] && words+=("$name left ($kept of $all lines)")
    LC_ALL=C comm -23 "$missing" "$part" >"$missing.rest" && mv "$missing.rest" "$missing"
    LC_ALL=C comm -23 "$extra" "$part" >"$extra.rest" && mv "$extra.rest" "$extra"
  done
  [ -s "$missing" ] && words+=("missing $(wc -l <"$missing") lines, first: $(head -n 1 "$missing" | cut -f1-3)")
  [ -s "$extra" ] && words+=("extra $(wc -l <"$extra") lines, first: $(head -n 1 "$extra" | cut -f1-3)")
  rm -f "$missing" "$extra"
  local IFS=';'
  printf '%s' "${words[*]}"
}

# lines_change FROM TO: how many lines TO adds to FROM and removes, with
# the first of each.
lines_change() {
  local added removed
  added=$(LC_ALL=C comm -13 "$1" "$2")
  removed=$(LC_ALL=C comm -23 "$1" "$2")
  printf 'added %d' "$(printf '%s' "$added" | grep -c .)"
  [ -n "$added" ] && printf ' (first: %s)' "$(printf '%s\n' "$added" | head -n 1 | cut -f1-3)"
  printf ', removed %d' "$(printf '%s' "$removed" | grep -c .)"
  [ -n "$removed" ] && printf ' (first: %s)' "$(printf '%s\n' "$removed" | head -n 1 | cut -f1-3)"
  return 0
}

# Text for one field of a result line: no tabs, no control characters, cut.
field_text() {
  tr '\t\n\r' '   ' | LC_ALL=C tr -d '\000-\037\177' | cut -c1-320
}

# The line that repeats a run alone.
repeat_line() {
  printf '%s/fault_sweep.sh --bin %s --one %s %s %s %s' "$FAULT_SOURCE" "$FAULT_BIN" "$@"
}

run_one() {
  local id=$1 name=$2 call=$3 error=$4 when=$5
  local case_dir=$FAULT_WORK/cases/$name dir=$FAULT_WORK/runs/$id
  rm -rf "$dir" && mkdir -p "$dir" || return 1
  cp "$FAULT_WORK/stores/$(case_store "$name").db" "$dir/registry.db" || return 1
  run_bounded "$dir" "$name" "$call" "$error" "$when"
  local bounded=$?
  local status
  status=$(cat "$dir/status" 2>/dev/null || echo none)
  local injected=no
  grep -q '(INJECTED)' "$dir/trace" 2>/dev/null && injected=yes
  local signal
  signal=$(grep -o -m1 '+++ killed by SIG[A-Z0-9]*' "$dir/trace" 2>/dev/null | sed 's/.* //')
  local message
  message=$(grep -v '^$' "$dir/err" 2>/dev/null | head -n 1 | field_text)
  local state
  state=$(store_state "$case_dir" "$dir/after.lines" "$dir/registry.db")

  # Whether the work is whole besides the store.
  local kind whole=yes
  kind=$(case_output "$name")
  case $kind in
    rows | json | exact)
      case_reduced_output "$kind" "$dir/out" >"$dir/out.reduced"
      cmp -s "$dir/out.reduced" "$case_dir/clean.out" || whole=no
      ;;
    target) [ "$(cat "$dir/target" 2>/dev/null)" = ended ] || whole=no ;;
  esac
  [ "$state" = clean ] || cmp -s "$dir/after.lines" "$case_dir/clean.lines" || whole=no

  local early=no
  grep -qx "before-main $call $when" "$case_dir/counts" && early=yes

  local class detail
  if [ "$bounded" -eq 124 ] || [ "$bounded" -eq 137 ] || [ "$status" = none ]; then
    class=hang detail="no end within ${FAULT_TIMEOUT} s: $message"
  elif [ "$early" = yes ] && { [ -n "$signal" ] || [ "$status" != 0 ]; }; then
    class=loader-only detail=${signal:-$message}
  elif [ -n "$signal" ]; then
    class=crash detail="$signal: $message"
  elif [ "$status" = 0 ]; then
    if [ "$whole" = yes ]; then
      class=sound detail=$([ "$injected" = yes ] && echo "done whole" || echo "not reached")
    else
      class=silent-failure
      detail="exit 0, the work not whole:"
      cmp -s "$dir/after.lines" "$case_dir/clean.lines" ||
        detail+=" store $(store_difference "$case_dir" "$dir/after.lines")$(case_success_note "$name")"
      case $kind in
        target) [ "$(cat "$dir/target" 2>/dev/null)" = ended ] || detail+=" the program still runs" ;;
        rows | json | exact)
          cmp -s "$dir/out.reduced" "$case_dir/clean.out" || detail+=" the output differs" ;;
      esac
    fi
  elif [ -z "$message" ]; then
    if grep -q '^[0-9]* write(2, .*(INJECTED)' "$dir/trace" 2>/dev/null; then
      class=sound detail="failed; the write of its message was the one refused"
    else
      class=silent-failure detail="exit $status without a message"
    fi
  elif [ "$state" = other ]; then
    class=partial-change
    detail="$message; the store against before: $(lines_change "$case_dir/before.lines" "$dir/after.lines"); against the clean run: $(store_difference "$case_dir" "$dir/after.lines")"
  elif [ "$state" = unreadable ]; then
    class=partial-change detail="$message; the store cannot be read"
  else
    class=sound detail=$message
  fi
  local line
  line=$(printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s' "$class" "$name" "$call" "$error" "$when" \
    "$status" "$state" "$(printf '%s' "$detail" | field_text)")
  printf '%s\n' "$line" >>"$FAULT_WORK/results.tsv"
  printf '%s\n' "$line"
  if [ "$class" = sound ] || [ "$class" = loader-only ]; then
    [ "${FAULT_KEEP:-no}" = yes ] || rm -rf "$dir"
  else
    diff "$case_dir/clean.lines" "$dir/after.lines" >"$dir/store.diff" 2>/dev/null
    repeat_line "$name" "$call" "$error" "$when" >"$dir/repeat"
  fi
  return 0
}

case ${1:-} in
  run) shift; run_one "$@" ;;
  reference) shift; reference "$@" ;;
  start) start ;;
  inside) shift; run_inside "$@" ;;
  *) echo "usage: fault_run.sh run|reference|inside ..." >&2; exit 64 ;;
esac
