# shellcheck shell=bash
# Sourced by the fault sweep: the contents of a registry store as a sorted
# set of lines, one per key and one per value, so that two stores compare
# with diff and comm and a store can be tested for lying between two others.
#
#   K<TAB>path                          a key (its class in hex after a TAB
#                                       when it has one)
#   V<TAB>path<TAB>name<TAB>type<TAB>data   a value, its data in hex
#
# A key's path runs from its root, names joined by backslashes, as the store
# keeps their case. The time of the last write is left out: a clean run and
# the run it is compared with write at different times. A pass phrase's
# stored form (salted, so different at every setting) reads as "stored-form".

# The stored form's shape: pbkdf2-sha256$ITERATIONS$SALT$KEY, in hex.
store_lines_stored_form() {
  local hex32='' hex64='' i
  for ((i = 0; i < 32; ++i)); do hex32+='[0-9a-f]'; done
  hex64="$hex32$hex32"
  printf 'pbkdf2-sha256$[1-9]*$%s$%s' "$hex32" "$hex64"
}

# store_lines DATABASE: prints the lines of the store, sorted. Fails with a
# message when the store cannot be read.
store_lines() {
  local database=$1 form
  form=$(store_lines_stored_form)
  sqlite3 -batch -bail "$database" "
    WITH RECURSIVE tree(id, path) AS (
      SELECT id, name FROM keys WHERE parent = 0
      UNION ALL
      SELECT keys.id, tree.path || '\\' || keys.name FROM keys JOIN tree ON keys.parent = tree.id)
    SELECT 'K' || char(9) || tree.path ||
           CASE WHEN keys.class = '' THEN '' ELSE char(9) || hex(keys.class) END
      FROM tree JOIN keys ON keys.id = tree.id
    UNION ALL
    SELECT 'V' || char(9) || tree.path || char(9) || key_values.name || char(9) ||
           key_values.type || char(9) ||
           CASE WHEN rtrim(CAST(key_values.data AS TEXT), char(0)) GLOB '$form'
                THEN 'stored-form' ELSE hex(key_values.data) END
      FROM tree JOIN key_values ON key_values.key = tree.id;" |
    LC_ALL=C sort
  return "${PIPESTATUS[0]}"
}

# lines_within LOW LINES HIGH: true when every line of the file LOW is in
# LINES and every line of LINES is in HIGH (all three sorted as above).
lines_within() {
  [ -z "$(LC_ALL=C comm -23 "$1" "$2")" ] && [ -z "$(LC_ALL=C comm -23 "$2" "$3")" ]
}

# The key lines of a set of lines, and every line with the key lines of all
# its ancestors (the keys on its path) added.
key_lines() { grep "^K"$'\t' "$@" || true; }
with_ancestor_keys() {
  LC_ALL=C awk -F '\t' '{
      print
      n = split($2, names, "\\")
      path = names[1]
      for (i = 1; i < n; ++i) {
        print "K\t" path
        path = path "\\" names[i + 1]
      }
    }' "$@" | LC_ALL=C sort -u
}
