#!/bin/bash
# Runs clang-tidy (the checks of .clang-tidy) over every tracked C++ source
# that a tree compiles: build/host's with the host compiler's view, and
# build/win32's as the mingw-w64 compiler sees them. Any warning fails.
#   scripts/lint.sh [jobs] [extra clang-tidy arguments, e.g. --export-fixes=DIR]
# With KELVARON_LINT_FIXES=dir, each file's fixes are written to dir (for
# clang-apply-replacements) instead of failing.
set -u
JOBS=${1:-$(nproc)}
CLANG_TIDY=${CLANG_TIDY:-clang-tidy-14}
cd "$(dirname "$0")/.."
ROOT=$(pwd)
status=0

# The tracked sources that a compilation database names, one a line.
tree_sources() {
  git ls-files '*.cc' '*.c' | sed "s|^|$ROOT/|" |
    grep -Fx -f - <(python3 -c 'import json,sys
for e in json.load(open(sys.argv[1])):
    import os; print(os.path.normpath(os.path.join(e["directory"], e["file"])))' "$1/compile_commands.json" | sort -u)
}

# The mingw-w64 compiler's own include folders, for clang's view of the
# Windows tree.
mingw_args() {
  i686-w64-mingw32-g++-posix -v -E -x c++ /dev/null 2>&1 |
    sed -n '/#include <...> search starts here/,/End of search list/p' |
    sed -n 's|^ \(/.*\)|--extra-arg=-isystem\1|p'
}

lint_tree() {  # tree, extra arguments...
  tree=$1; shift
  if [ ! -f "$tree/compile_commands.json" ]; then
    echo "lint: $tree/compile_commands.json is missing (make host, make win32)" >&2
    return 1
  fi
  fixes=""
  [ -n "${KELVARON_LINT_FIXES:-}" ] && mkdir -p "$KELVARON_LINT_FIXES/$(basename "$tree")"
  tree_sources "$tree" | xargs -P "$JOBS" -I{} sh -c '
    f=$1; shift
    if [ -n "${KELVARON_LINT_FIXES:-}" ]; then
      set -- "$@" --export-fixes="$KELVARON_LINT_FIXES/$TREE/$(echo "$f" | tr / _).yaml"
    fi
    exec "$CLANG_TIDY" --quiet -p "$TREE_PATH" "$@" "$f" 2>/dev/null' sh {} "$@"
}

export CLANG_TIDY
export TREE=host TREE_PATH=build/host
lint_tree build/host || status=1
export TREE=win32 TREE_PATH=build/win32
lint_tree build/win32 --extra-arg=--target=i686-w64-mingw32 $(mingw_args) || status=1
exit $status
