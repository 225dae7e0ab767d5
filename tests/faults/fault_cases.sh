# shellcheck shell=bash disable=SC2034
# (SC2034: the variables set here are read by the scripts that source this one.)
# Sourced by the fault sweep: the table of the commands that it runs, the
# stores they start from, and the states of the store that each may leave.
#
# Needs FAULT_BIN (the folder of kelvaron and Kelvaron.so) and FAULT_SOURCE
# (this folder) set, and store_lines.sh sourced.

FAULT_CASES=(list list-json register unregister script-register script-unregister
  registry-import registry-export pass-phrase-set pass-phrase-reset close typelib)

# The phrase that the pass-phrase case sets, and the shipped one with which
# close switches to silent mode, so that nothing is asked.
FAULT_NEW_PHRASE='a phrase of the fault sweep'
FAULT_SHIPPED_PHRASE='Quiet mode for batch jobs'

# case_args CASE: sets the array case_args to the command's arguments
# ("start", no case of the sweep, is the command without any: where the
# program's start is traced).
case_args() {
  case $1 in
    list) case_args=(list) ;;
    list-json) case_args=(list --json) ;;
    register) case_args=(register) ;;
    unregister) case_args=(unregister) ;;
    script-register) case_args=(script register "$FAULT_SOURCE/two_blocks.rgs" --set WHO=faults) ;;
    script-unregister) case_args=(script unregister "$FAULT_SOURCE/two_blocks.rgs" --set WHO=faults) ;;
    registry-import) case_args=(registry import "$FAULT_SOURCE/changes.reg") ;;
    registry-export) case_args=(registry export) ;;
    pass-phrase-set) case_args=(pass-phrase set) ;;
    pass-phrase-reset) case_args=(pass-phrase reset) ;;
    close) case_args=(close sleep --pass-phrase-stdin) ;;
    typelib) case_args=(typelib "$FAULT_BIN/Kelvaron.so") ;;
    start) case_args=() ;;
    *) return 1 ;;
  esac
}

# The store that a case starts from (made by fault_make_stores).
case_store() {
  case $1 in
    register) echo empty ;;
    script-unregister) echo scripted ;;
    registry-import) echo importable ;;
    pass-phrase-reset) echo phrased ;;
    *) echo registered ;;
  esac
}

# The line that a case reads on standard input, if any.
case_input() {
  case $1 in
    pass-phrase-set) printf '%s\n' "$FAULT_NEW_PHRASE" ;;
    close) printf '%s\n' "$FAULT_SHIPPED_PHRASE" ;;
  esac
}

# What besides the store tells that a case did its work whole:
#   rows   the listing's process ids and names, as the clean run's
#   json   the same, from the JSON listing
#   exact  standard output byte for byte as the clean run's
#   target the program to close (a sleep of the case's own) has ended
#   store  the store alone
case_output() {
  case $1 in
    list) echo rows ;;
    list-json) echo json ;;
    registry-export | typelib) echo exact ;;
    close) echo target ;;
    *) echo store ;;
  esac
}

# The output of a run reduced to what case_output compares. Without a
# process namespace of the run's own (FAULT_NAMESPACE=none) the machine's
# other processes come and go, and a listing is whole when it names the
# command itself.
case_reduced_output() {
  local kind=$1 file=$2
  case $kind in
    rows | json)
      local rows
      if [ "$kind" = rows ]; then
        rows=$(awk 'NR > 1 { print $2, $3 }' "$file" | LC_ALL=C sort)
      else
        rows=$(grep -o '"pid": [0-9]*, "name": "[^"]*"' "$file" | sed 's/"pid": \([0-9]*\), "name": "\(.*\)"/\1 \2/' |
          LC_ALL=C sort)
      fi
      if [ "${FAULT_NAMESPACE:-none}" = none ]; then
        printf '%s\n' "$rows" | awk '$2 == "kelvaron" { print "the command listed"; exit }'
      else
        printf '%s\n' "$rows"
      fi
      ;;
    exact) cat "$file" ;;
    *) : ;;
  esac
}

# What a command's success means where its exit status says less than the
# work: the exports' own rule, said beside a silent failure.
case_success_note() {
  case $1 in
    register) echo " (registration gives S_OK whatever the categories gave)" ;;
    unregister) echo " (unregistration gives S_OK always)" ;;
  esac
}

# fault_make_stores DIR: the stores that the cases start from, each one file
# (its log folded in), made by the command itself from an empty store.
fault_make_stores() {
  local dir=$1 kelvaron=$FAULT_BIN/kelvaron
  mkdir -p "$dir" || return 1
  rm -f "$dir"/*.db "$dir"/*.db-wal "$dir"/*.db-shm
  # A command that only reads makes no store; an import of no keys does.
  printf 'Windows Registry Editor Version 5.00\r\n' >"$dir/no_keys.reg" || return 1
  KELVARON_REGISTRY=$dir/empty.db "$kelvaron" registry import "$dir/no_keys.reg" >/dev/null ||
    return 1
  cp "$dir/empty.db" "$dir/registered.db" || return 1
  KELVARON_REGISTRY=$dir/registered.db "$kelvaron" register >/dev/null || return 1
  fold_store_log "$dir/registered.db" || return 1
  cp "$dir/registered.db" "$dir/scripted.db" || return 1
  KELVARON_REGISTRY=$dir/scripted.db "$kelvaron" script register \
    "$FAULT_SOURCE/two_blocks.rgs" --set WHO=faults >/dev/null || return 1
  cp "$dir/registered.db" "$dir/importable.db" || return 1
  KELVARON_REGISTRY=$dir/importable.db "$kelvaron" registry import \
    "$FAULT_SOURCE/removed_by_changes.reg" >/dev/null || return 1
  cp "$dir/registered.db" "$dir/phrased.db" || return 1
  printf '%s\n' "$FAULT_NEW_PHRASE" |
    KELVARON_REGISTRY=$dir/phrased.db "$kelvaron" pass-phrase set >/dev/null 2>&1 || return 1
  local store
  for store in empty scripted importable phrased; do
    fold_store_log "$dir/$store.db" || return 1
  done
}

# Moves a store's log into its file, so that one file copies it whole.
fold_store_log() {
  sqlite3 -batch -bail "$1" 'PRAGMA wal_checkpoint(TRUNCATE);' >/dev/null || return 1
  rm -f "$1-wal" "$1-shm"
}

# The prefixes of the two-block script: prefix K holds its first K root
# blocks (a root block begins at a line that starts with a letter).
script_prefix() {
  awk -v keep="$1" '/^[A-Za-z]/ { ++block } block <= keep' "$FAULT_SOURCE/two_blocks.rgs"
}
script_root_blocks() { grep -c '^[A-Za-z]' "$FAULT_SOURCE/two_blocks.rgs"; }

# add_state DIR NAME LOW HIGH: names an allowed state after a failure: every
# line of LOW is in the store, and every line of the store is in HIGH.
add_state() {
  local dir=$1 name=$2 index
  index=$(find "$dir" -maxdepth 1 -name 'state.*.name' | wc -l)
  printf '%s\n' "$name" >"$dir/state.$index.name"
  cp "$3" "$dir/state.$index.low" && cp "$4" "$dir/state.$index.high"
}

# registration_parts DIR FROM TO: splits what registration adds to the
# store FROM, giving TO, into its parts, each DIR/part.NAME.lines: the type
# library's entries (under HKCR\TypeLib and HKCR\Interface), the two
# categories (under the class's Implemented Categories, with the keys on
# their way that registration made) and the script's entries (the rest).
registration_parts() {
  local dir=$1
  LC_ALL=C comm -13 "$2" "$3" >"$dir/added.lines"
  grep -E $'^[KV]\tHKEY_CLASSES_ROOT\\\\(TypeLib|Interface)(\\\\|\t|$)' "$dir/added.lines" \
    >"$dir/part.library.lines" || true
  grep -F 'Implemented Categories' "$dir/added.lines" | with_ancestor_keys |
    LC_ALL=C comm -12 - "$dir/added.lines" >"$dir/part.categories.lines"
  grep -v -F 'Implemented Categories' "$dir/added.lines" |
    LC_ALL=C comm -23 - "$dir/part.library.lines" >"$dir/part.script.lines"
}

# case_states CASE DIR STORES: writes the allowed states after a failure of
# the case, besides the store as it was before (DIR/before.lines) and as the
# clean run left it (DIR/clean.lines).
case_states() {
  local name=$1 dir=$2 stores=$3
  local before=$dir/before.lines clean=$dir/clean.lines
  case $name in
    register)
      registration_parts "$dir" "$before" "$clean"
      LC_ALL=C sort -u "$before" "$dir/part.categories.lines" >"$dir/low.rolled-back"
      { cat "$dir/low.rolled-back"; key_lines "$dir/part.script.lines"; } | LC_ALL=C sort -u \
        >"$dir/high.rolled-back"
      add_state "$dir" "the script rolled back (its keys may stay empty), the categories recorded" \
        "$dir/low.rolled-back" "$dir/high.rolled-back"
      LC_ALL=C sort -u "$before" "$dir/part.script.lines" "$dir/part.categories.lines" \
        >"$dir/low.kept"
      add_state "$dir" "the script's entries and the categories kept, the type library registered in part or not at all" \
        "$dir/low.kept" "$clean"
      # Told by the command as a registration that did not make every
      # entry, with what is missing.
      LC_ALL=C sort -u "$before" "$dir/part.script.lines" "$dir/part.library.lines" \
        >"$dir/low.uncategorized"
      add_state "$dir" "the script's and the type library's entries kept, the categories recorded in part or not at all" \
        "$dir/low.uncategorized" "$clean"
      ;;
    unregister | script-unregister)
      [ "$name" = unregister ] && registration_parts "$dir" "$clean" "$before"
      add_state "$dir" "what the unregistration removed stays removed" "$clean" "$before"
      ;;
    script-register)
      # The first K root blocks written whole, the next one rolled back:
      # only its keys, emptied, may stay.
      local blocks k
      blocks=$(script_root_blocks)
      cp "$before" "$dir/prefix.0"
      for ((k = 1; k < blocks; ++k)); do
        script_prefix "$k" >"$dir/prefix.$k.rgs"
        cp "$stores/$(case_store "$name").db" "$dir/prefix.db"
        KELVARON_REGISTRY=$dir/prefix.db "$FAULT_BIN/kelvaron" script register \
          "$dir/prefix.$k.rgs" --set WHO=faults >/dev/null || return 1
        store_lines "$dir/prefix.db" >"$dir/prefix.$k" || return 1
        rm -f "$dir/prefix.db" "$dir/prefix.db-wal" "$dir/prefix.db-shm"
      done
      cp "$clean" "$dir/prefix.$blocks"
      for ((k = 0; k < blocks; ++k)); do
        { cat "$dir/prefix.$k"; LC_ALL=C comm -13 "$dir/prefix.$k" "$dir/prefix.$((k + 1))" |
          key_lines; } | LC_ALL=C sort -u >"$dir/high.$k"
        add_state "$dir" "the first $k root blocks kept, the next rolled back" \
          "$dir/prefix.$k" "$dir/high.$k"
        LC_ALL=C comm -13 "$dir/prefix.$k" "$dir/prefix.$((k + 1))" >"$dir/part.block $((k + 1)).lines"
      done
      ;;
  esac
  return 0
}
