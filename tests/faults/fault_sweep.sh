#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The fault sweep: runs each command of kelvaron with an error injected by
# strace at each occurrence of the system calls through which it reaches
# files and memory, and checks every run: it ends within the bound, dies of
# no signal, says on standard error why it failed, exits 0 only where its
# work was done whole, and leaves its store as it was, as a clean run leaves
# it, or in one of the states that its command allows after a failure
# (fault_cases.sh names them).
#
#   fault_sweep.sh --bin DIR [options]           every occurrence (sampled
#                                                where a call occurs often)
#   fault_sweep.sh --bin DIR --sample N          N runs of those, for the tests
#   fault_sweep.sh --bin DIR --one CASE CALL ERROR WHEN   one run, told in full
#
# Options: --work DIR (its scratch; a fresh temporary folder by default),
# --jobs N (parallel runs; the processors it may use), --cap N (occurrences
# of one call in one case beyond which it samples N of them; 1000),
# --seed N (of the sampling; by default from the commit of the source tree),
# --timeout SECONDS (the bound of one run; 10), --cases A,B (of
# fault_cases.sh), --calls A,B, --errors A,B, --keep (keep every run's
# scratch).
#
# Each run is classed: sound; loader-only (the error broke the program's
# start before main, in the loader or the C library, which it breaks for
# every program); crash (a signal); hang (no end within the bound); silent
# failure (exit 0 with the work not whole, or a failure without a message);
# partial change (a failure that left the store in none of the allowed
# states). Exit status: 0 when every run was sound or loader-only, 1 when
# any was not, 2 when the sweep could not run as asked, 77 when this machine
# cannot run it (no strace, no sqlite3, or no tracing allowed).
set -u

FAULT_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=store_lines.sh
source "$FAULT_SOURCE/store_lines.sh"
# shellcheck source=fault_cases.sh
source "$FAULT_SOURCE/fault_cases.sh"

calls=openat,read,write,pwrite64,fsync,fdatasync,mmap,brk,rename,unlink,fcntl,flock
errors=ENOSPC,EIO,ENOMEM,EINTR,EAGAIN
cases=$(IFS=,; echo "${FAULT_CASES[*]}")
bin='' work='' jobs=$(nproc) cap=1000 seed='' timeout=10 sample='' keep=no one=()

usage() {
  sed -n '2,/^set -u/p' "${BASH_SOURCE[0]}" | grep '^#' | sed 's/^# \{0,1\}//' >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case $1 in
    --bin) bin=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --cap) cap=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --sample) sample=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    --calls) calls=$2; shift 2 ;;
    --errors) errors=$2; shift 2 ;;
    --keep) keep=yes; shift ;;
    --one) [ $# -ge 5 ] || usage; one=("$2" "$3" "$4" "$5"); shift 5 ;;
    *) usage ;;
  esac
done
[ -n "$bin" ] || usage
[ ${#one[@]} -eq 4 ] && cases=${one[0]}
bin=$(cd "$bin" && pwd) || exit 2
for number in "$jobs" "$cap" "$timeout" ${sample:+"$sample"} ${seed:+"$seed"}; do
  [[ $number =~ ^[0-9]+$ ]] || { echo "fault sweep: not a count: $number" >&2; exit 2; }
done
if [ ! -x "$bin/kelvaron" ] || [ ! -f "$bin/Kelvaron.so" ]; then
  echo "fault sweep: $bin holds no kelvaron and Kelvaron.so" >&2
  exit 2
fi

# What the machine must offer.
for tool in strace sqlite3 timeout; do
  command -v "$tool" >/dev/null ||
    { echo "fault sweep: skipped: $tool is not installed (scripts/install-deps.sh)" >&2; exit 77; }
done
if ! strace -f -o /dev/null -e trace=none true 2>/dev/null; then
  echo "fault sweep: skipped: this machine does not let strace trace a program" >&2
  exit 77
fi
# A process namespace of the run's own, where the machine allows one: the
# listing then holds the run's processes alone, and close reaches only the
# run's own program. Without one the listing is compared loosely and close
# is left out, since it would close programs of the machine.
namespace=none
if unshare --kill-child=SIGKILL -p -f --mount-proc -- true 2>/dev/null; then
  namespace=root
elif unshare --kill-child=SIGKILL -r -p -f --mount-proc -- true 2>/dev/null; then
  namespace=user
fi

if [ -z "$seed" ]; then
  head=$(git -C "$FAULT_SOURCE" rev-parse HEAD 2>/dev/null)
  if [ -n "$head" ]; then seed=$((16#${head:0:7})); else seed=20270102; fi
fi
[ -n "$work" ] || work=$(mktemp -d "${TMPDIR:-/tmp}/kelvaron-faults.XXXXXX") || exit 2
mkdir -p "$work" && work=$(cd "$work" && pwd) || exit 2

export FAULT_BIN=$bin FAULT_WORK=$work FAULT_TIMEOUT=$timeout FAULT_NAMESPACE=$namespace \
  FAULT_KEEP=$keep

selected_cases=()
for name in ${cases//,/ }; do
  case_args "$name" || { echo "fault sweep: no such case: $name" >&2; exit 2; }
  if [ "$name" = close ] && [ "$namespace" = none ]; then
    echo "fault sweep: close left out: no process namespace can be made here, and it would close the machine's programs" >&2
    continue
  fi
  selected_cases+=("$name")
done

echo "fault sweep: seed $seed (repeat with --seed $seed), work in $work, $jobs jobs, namespace: $namespace"

# The stores, then every case's clean run.
fault_make_stores "$work/stores" || { echo "fault sweep: the stores could not be made" >&2; exit 2; }
"$FAULT_SOURCE/fault_run.sh" start || exit 2
printf '%s\n' "${selected_cases[@]}" |
  xargs -P "$jobs" -I{} "$FAULT_SOURCE/fault_run.sh" reference {} ||
  { echo "fault sweep: a clean run failed" >&2; exit 2; }

if [ ${#one[@]} -eq 4 ]; then
  rm -f "$work/results.tsv"
  FAULT_KEEP=yes "$FAULT_SOURCE/fault_run.sh" run one "${one[@]}"
  dir=$work/runs/one
  printf '\nstatus %s; standard error:\n' "$(cat "$dir/status" 2>/dev/null)"
  cat "$dir/err" 2>/dev/null
  printf '\nthe store against the clean run (< clean, > this run):\n'
  diff "$work/cases/${one[0]}/clean.lines" "$dir/after.lines"
  printf '\nthe injected call: %s\n' "$(grep -m1 '(INJECTED)' "$dir/trace" 2>/dev/null)"
  printf 'scratch of the run: %s\n' "$dir"
  case $(cut -f1 "$work/results.tsv") in sound | loader-only) exit 0 ;; *) exit 1 ;; esac
fi

# The plan: every occurrence of every call in every case, each under every
# error; where one call occurs more than cap times in a case, cap of its
# occurrences drawn with the seed. A sample draws from that plan again.
# brk is the exception: the kernel never fails it with an error number (it
# gives the old break, which the C library turns into ENOMEM), and an error
# number in its place makes the C library keep it as the break, after which
# its allocator crashes in any program. brk is refused the kernel's way
# instead, once per occurrence (the error "refused").
for name in "${selected_cases[@]}"; do
  awk -v name="$name" '$1 != "before-main" { print name, $1, $2 }' "$work/cases/$name/counts"
done | awk -v seed="$seed" -v cap="$cap" -v calls="$calls" -v errors="$errors" '
  BEGIN {
    srand(seed)
    n = split(calls, list, ","); for (i = 1; i <= n; ++i) wanted[list[i]] = 1
    e = split(errors, error_list, ",")
  }
  $2 in wanted {
    count = $3
    for (i = 1; i <= count; ++i) pick[i] = i
    taken = count
    if (count > cap) {
      for (i = 1; i <= cap; ++i) {
        j = i + int(rand() * (count - i + 1))
        t = pick[i]; pick[i] = pick[j]; pick[j] = t
      }
      taken = cap
    }
    for (i = 1; i <= taken; ++i) {
      if ($2 == "brk") { print $1, $2, "refused", pick[i]; continue }
      for (k = 1; k <= e; ++k) print $1, $2, error_list[k], pick[i]
    }
  }' >"$work/plan.all"
if [ -n "$sample" ]; then
  awk -v seed="$seed" 'BEGIN { srand(seed + 1) } { print rand(), $0 }' "$work/plan.all" |
    sort -n | head -n "$sample" | cut -d' ' -f2- >"$work/plan"
else
  cp "$work/plan.all" "$work/plan"
fi
planned=$(wc -l <"$work/plan")
echo "fault sweep: $planned runs of $(wc -l <"$work/plan.all") occurrences and errors, each bounded by $timeout s"

rm -rf "$work/runs" "$work/results.tsv"
: >"$work/results.tsv"
started=$SECONDS
# The progress, every minute; its sleep ends with it and holds no output
# open, so that whoever reads the sweep's output sees its end at once.
(
  pause=''
  trap '[ -n "$pause" ] && kill "$pause" 2>/dev/null; exit 0' TERM
  while :; do
    sleep 60 >/dev/null 2>&1 &
    pause=$!
    wait "$pause"
    echo "fault sweep: $(wc -l <"$work/results.tsv") of $planned runs after $((SECONDS - started)) s"
  done
) &
progress=$!
# Shuffled, so that the slow cases spread over the jobs; numbered for the
# runs' scratch folders.
awk -v seed="$seed" 'BEGIN { srand(seed + 2) } { print rand(), NR, $0 }' "$work/plan" | sort -n |
  cut -d' ' -f2- | xargs -P "$jobs" -L 1 "$FAULT_SOURCE/fault_run.sh" run >/dev/null
kill "$progress" 2>/dev/null
wait "$progress" 2>/dev/null

"$FAULT_SOURCE/fault_summary.sh" "$work" "$((SECONDS - started))" "$seed"
