#!/usr/bin/env bash
# The Linux build installed with a prefix of its own into a scratch DESTDIR,
# then moved elsewhere whole, and run from where it lies: its run paths,
# --version, the first use that registers the installed module (said once),
# the registrations it leaves alone or replaces, register and unregister of the
# installed module by default, the manual page and the bash completion.
# usage: installed_tree_test.sh BUILD_TREE VERSION SCRATCH
set -uo pipefail

tree=$(cd "$1" && pwd)
version=$2
scratch=$3
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$scratch"
mkdir -p "$scratch"
unset KELVARON_REGISTRY
export XDG_DATA_HOME=$scratch/data
mkdir -p "$XDG_DATA_HOME"

if ! DESTDIR=$scratch/destdir "${CMAKE:-cmake}" --install "$tree" --prefix /opt/kelvaron >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log" >&2
  echo "FAIL: cmake --install into a DESTDIR failed" >&2
  exit 1
fi
# Moved away from the prefix it was installed for: only relative run paths
# and a module found from the command's own folder work here.
mv "$scratch/destdir/opt/kelvaron" "$scratch/moved"
installed=$scratch/moved
command=$installed/bin/kelvaron
module=$installed/lib/kelvaron/Kelvaron.so
store=$XDG_DATA_HOME/kelvaron/registry.db
for file in bin/kelvaron lib/kelvaron/Kelvaron.so lib/kelvaron/libkelvaron_runtime.so \
  share/man/man1/kelvaron.1 share/bash-completion/completions/kelvaron; do
  [ -f "$installed/$file" ] || fail "$file is not installed"
done

# run NAME ARGS...: the installed command's status, standard output and
# standard error in $scratch/NAME.{status,out,err}.
run() {
  local name=$1
  shift
  "$@" >"$scratch/$name.out" 2>"$scratch/$name.err"
  echo $? >"$scratch/$name.status"
}
status() { cat "$scratch/$1.status"; }

run version "$command" --version
[ "$(status version)" = 0 ] || fail "--version exits $(status version): $(cat "$scratch/version.err")"
[ "$(cat "$scratch/version.out")" = "kelvaron $version" ] ||
  fail "--version prints '$(cat "$scratch/version.out")', not 'kelvaron $version'"
[ -s "$scratch/version.err" ] && fail "--version writes to standard error: $(cat "$scratch/version.err")"
[ -e "$store" ] && fail "--version made a registry store"

said="kelvaron: registered $module for this user (the store $store)"
run first "$command" list
[ "$(status first)" = 0 ] || fail "the first list exits $(status first): $(cat "$scratch/first.err")"
grep -q '^INDEX ' "$scratch/first.out" || fail "the first list printed no table: $(cat "$scratch/first.out")"
grep -Eq '^ +[0-9]+ +[0-9]+  kelvaron ' "$scratch/first.out" ||
  fail "the first list does not list the command itself"
[ "$(cat "$scratch/first.err")" = "$said" ] ||
  fail "the first list says '$(cat "$scratch/first.err")', not '$said'"

run second "$command" list
[ "$(status second)" = 0 ] || fail "the second list exits $(status second): $(cat "$scratch/second.err")"
[ -s "$scratch/second.err" ] && fail "the second list says: $(cat "$scratch/second.err")"

# The store named by the variable, registered already: nothing to say.
KELVARON_REGISTRY=$store run named "$command" list
[ -s "$scratch/named.err" ] && fail "a list on the named store says: $(cat "$scratch/named.err")"

# A named store that is not there is no first use: nothing is registered.
KELVARON_REGISTRY=$scratch/mistyped.db run mistyped "$command" list
grep -q '^kelvaron: registered ' "$scratch/mistyped.err" &&
  fail "a list on a missing named store registered: $(cat "$scratch/mistyped.err")"

# A class registered to another module (the build tree's) stays so.
other=$scratch/other.db
class_key='HKCR\CLSID\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}\InprocServer32'
KELVARON_REGISTRY=$other run other_register "$tree/bin/kelvaron" register
[ "$(status other_register)" = 0 ] || fail "the build tree's register exits $(status other_register)"
KELVARON_REGISTRY=$other run other_list "$command" list
[ -s "$scratch/other_list.err" ] && fail "a list beside another registration says: $(cat "$scratch/other_list.err")"
KELVARON_REGISTRY=$other run other_export "$command" registry export "$class_key"
grep -qF "\"$tree/bin/Kelvaron.so\"" "$scratch/other_export.out" ||
  fail "the registration of the build tree's module was replaced: $(cat "$scratch/other_export.out")"

# A registration whose module file is gone is replaced, and named.
gone_store=$scratch/gone.db
mkdir -p "$scratch/gone"
cp "$tree/bin/Kelvaron.so" "$scratch/gone/Kelvaron.so"
KELVARON_REGISTRY=$gone_store run gone_register "$tree/bin/kelvaron" register "$scratch/gone/Kelvaron.so"
[ "$(status gone_register)" = 0 ] || fail "the register of a copy exits $(status gone_register)"
rm "$scratch/gone/Kelvaron.so"
KELVARON_REGISTRY=$gone_store run gone_list "$command" list
[ "$(status gone_list)" = 0 ] || fail "a list beside a gone module's registration exits $(status gone_list)"
said_gone="kelvaron: registered $module for this user (the store $gone_store), in place of $scratch/gone/Kelvaron.so, whose file is gone"
[ "$(cat "$scratch/gone_list.err")" = "$said_gone" ] ||
  fail "a list beside a gone module's registration says '$(cat "$scratch/gone_list.err")', not '$said_gone'"

# register and unregister take the installed module by default.
run unregister "$command" unregister
[ "$(status unregister)" = 0 ] ||
  fail "unregister of the installed module exits $(status unregister): $(cat "$scratch/unregister.err")"
run export_after "$command" registry export "$class_key"
grep -q 'Kelvaron.so' "$scratch/export_after.out" && fail "unregister left the class registered"
run again "$command" list
[ "$(cat "$scratch/again.err")" = "$said" ] ||
  fail "the list after unregister says '$(cat "$scratch/again.err")', not '$said'"

# Every command that the usage names is in the manual page's synopsis.
"$command" help >"$scratch/usage.txt" 2>&1
man_page=$installed/share/man/man1/kelvaron.1
for word in $(sed -n 's/^  kelvaron \([a-z-]*\).*/\1/p' "$scratch/usage.txt" | sort -u); do
  # troff writes a hyphen as \-.
  grep -qF ".B kelvaron ${word//-/\\-}" "$man_page" || fail "the manual page's synopsis lacks '$word'"
done
grep -q "kelvaron $version" "$man_page" || fail "the manual page is not of version $version"
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns of the manual page: $warnings"
else
  echo "note: man is not installed: the manual page's form is not checked" >&2
fi

# complete LINE...: the completions that bash's completion gives for the
# words of LINE, the last one being completed.
complete_words() {
  bash -c '
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _kelvaron
    printf "%s\n" "${COMPREPLY[@]}"
  ' completion "$installed/share/bash-completion/completions/kelvaron" "$@" \
    2>>"$scratch/completion.err" | sort | tr '\n' ' '
}
check_completion() {
  local expected=$1
  shift
  local got
  got=$(complete_words "$@")
  [ "$got" = "$expected" ] || fail "completion of '$*' gives '$got', not '$expected'"
}
check_completion "list " kelvaron li
check_completion "pass-phrase " kelvaron pass
check_completion "--sort " kelvaron list --s
check_completion "name pid total used " kelvaron list --sort ""
check_completion "kb " kelvaron list --units k
check_completion "reset set " kelvaron pass-phrase ""
check_completion "export import " kelvaron registry ""
check_completion "--pass-phrase-stdin " kelvaron close --
check_completion "--version " kelvaron --v
# close completes the names of the running programs: this shell's among them.
names=$(complete_words kelvaron close bas)
grep -qw bash <<<"$names" || fail "completion of 'kelvaron close bas' does not give bash: '$names'"
# Programs end while their names are read; completion never writes into
# the user's command line.
[ -s "$scratch/completion.err" ] && fail "completion writes to standard error: $(head -n3 "$scratch/completion.err")"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed (the scratch is kept in $scratch)" >&2
  exit 1
fi
rm -rf "$scratch"
echo "the installed tree works where it was moved"
