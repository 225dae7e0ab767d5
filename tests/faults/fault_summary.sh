#!/usr/bin/env bash
# The fault sweep's report: the count of each class, the causes of the runs
# that were not sound (the same class, command and message, with the calls
# and errors that led to it and one run to repeat), and every such run with
# the line that repeats it (WORK/failures.txt). Fails when any run crashed,
# hung, failed silently or left a partial change.
#
#   fault_summary.sh WORK SECONDS SEED
set -u
work=$1 seconds=$2 seed=$3
results=$work/results.tsv
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin=${FAULT_BIN:-BIN}

total=$(wc -l <"$results")
echo
echo "fault sweep: $total runs in $seconds s (seed $seed)"
for class in sound loader-only crash hang silent-failure partial-change; do
  printf '  %-15s %7d\n' "$class" "$(awk -F '\t' -v c="$class" '$1 == c' "$results" | wc -l)"
done
echo "  of the sound ones:"
awk -F '\t' '$1 == "sound" {
    if ($6 == 0) what = "did the work whole" (($8 == "not reached") ? " (the injection not reached)" : "")
    else if ($8 ~ /::/) what = "failed with the text of a C++ exception (which the command caught last), store " $7
    else what = "failed with a message, store " $7
    ++n[what]
  }
  END { for (w in n) printf "    %7d %s\n", n[w], w }' "$results" | sort -k2
echo "  set aside as the loader's (the error broke the start before main):" \
  "$(awk -F '\t' '$1 == "loader-only"' "$results" | wc -l)"

# Causes: class, case and message (the run's own scratch path made general).
failing=$work/failing.tsv
awk -F '\t' '$1 != "sound" && $1 != "loader-only"' "$results" |
  sed "s|$work/runs/[^/ ]*|RUN|g" >"$failing"
if [ -s "$failing" ]; then
  echo
  echo "causes (count, class, command, store state, what it said; the calls and errors; one to repeat):"
  awk -F '\t' -v source="$source_dir" -v bin="$bin" '
    # The counts of lines in a store difference, which vary within a cause.
    function counts_made_general(text,    words, n, i, out) {
      n = split(text, words, " ")
      out = ""
      for (i = 1; i <= n; ++i) {
        if (words[i] ~ /^[(]?[0-9]+$/ && (words[i + 1] == "of" || words[i - 1] ~ /^(missing|extra|added|removed|of)$/))
          words[i] = (substr(words[i], 1, 1) == "(" ? "(" : "") "N"
        out = out (i > 1 ? " " : "") words[i]
      }
      return out
    }
    {
      key = $1 "\t" $2 "\t" $7 "\t" counts_made_general($8)
      ++count[key]
      pair = $3 ":" $4
      if (!((key, pair) in seen)) { seen[key, pair] = 1; pairs[key] = pairs[key] (pairs[key] == "" ? "" : " ") pair }
      if (!(key in example)) example[key] = $2 " " $3 " " $4 " " $5
    }
    END {
      for (key in count) {
        split(key, f, "\t")
        printf "%7d  %s  %s  [%s]  %s\001         %s\001         %s/fault_sweep.sh --bin %s --one %s\n",
          count[key], f[1], f[2], f[3], f[4], pairs[key], source, bin, example[key]
      }
    }' "$failing" | sort -k1,1nr | tr '\001' '\n'
fi

# Every run that was not sound, with its line to repeat it.
awk -F '\t' -v source="$source_dir" -v bin="$bin" '{
    printf "%s  %s  %s %s when=%s  exit %s  store %s  %s\n    %s/fault_sweep.sh --bin %s --one %s %s %s %s\n",
      $1, $2, $3, $4, $5, $6, $7, $8, source, bin, $2, $3, $4, $5
  }' "$failing" >"$work/failures.txt"
failures=$(awk -F '\t' '$1 != "sound" && $1 != "loader-only"' "$results" | wc -l)
if [ "$failures" -gt 0 ]; then
  echo "every run that was not sound, with the line that repeats it: $work/failures.txt"
  if [ "$failures" -le 40 ]; then cat "$work/failures.txt"; fi
  echo "fault sweep: $failures runs crashed, hung, failed silently or left a partial change (seed $seed)"
  exit 1
fi
echo "fault sweep: every run was sound or the loader's (seed $seed)"
