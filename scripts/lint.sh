#!/bin/bash
# Runs clang-tidy (the checks of .clang-tidy) over the tracked C++ sources
# that the trees compile, each source once where one view of it is all there
# is: build/host's sources with the host compiler's view; then, as the
# mingw-w64 compiler sees them, the sources that build/win32 alone compiles
# (the Windows backends and tests) and the shared ones with _WIN32 branches,
# whose Windows side the host pass never reads. Any warning fails.
#   scripts/lint.sh [jobs] [extra clang-tidy arguments, e.g. --export-fixes=DIR]
# With KELVARON_LINT_FIXES=dir, each file's fixes are written to dir (for
# clang-apply-replacements) instead of failing.
set -u
JOBS=${1:-$(nproc)}
[ $# -gt 0 ] && shift
CLANG_TIDY=${CLANG_TIDY:-clang-tidy-14}
cd "$(dirname "$0")/.."
ROOT=$(pwd)
status=0

for tree in build/host build/win32; do
  if [ ! -f "$tree/compile_commands.json" ]; then
    echo "lint: $tree/compile_commands.json is missing (make host, make win32)" >&2
    exit 1
  fi
done

# The tracked sources that a compilation database names, one a line, sorted.
tree_sources() {
  git ls-files '*.cc' '*.c' | sed "s|^|$ROOT/|" |
    grep -Fx -f - <(python3 -c 'import json,os,sys
for e in json.load(open(sys.argv[1])):
    print(os.path.normpath(os.path.join(e["directory"], e["file"])))' "$1/compile_commands.json") |
    sort -u
}

# Of the sources given, those with a preprocessor branch on the Windows
# target.
windows_branched() {
  xargs -r grep -lE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)([^A-Za-z0-9_].*)?[^A-Za-z0-9_](_WIN32|_WIN64|__MINGW32__|__MINGW64__)([^A-Za-z0-9_]|$)'
}

HOST_SOURCES=$(tree_sources build/host)
WIN32_SOURCES=$(tree_sources build/win32)
WIN32_ONLY=$(comm -13 <(echo "$HOST_SOURCES") <(echo "$WIN32_SOURCES"))
WIN32_BRANCHED=$(comm -12 <(echo "$HOST_SOURCES") <(echo "$WIN32_SOURCES") | windows_branched)

# The mingw-w64 compiler's own include folders, for clang's view of the
# Windows tree.
mingw_args() {
  i686-w64-mingw32-g++-posix -v -E -x c++ /dev/null 2>&1 |
    sed -n '/#include <...> search starts here/,/End of search list/p' |
    sed -n 's|^ \(/.*\)|--extra-arg=-isystem\1|p'
}

lint_sources() {  # tree, extra arguments...; the sources come on stdin
  tree=$1; shift
  [ -n "${KELVARON_LINT_FIXES:-}" ] && mkdir -p "$KELVARON_LINT_FIXES/$(basename "$tree")"
  grep . | xargs -r -P "$JOBS" -I{} sh -c '
    f=$1; shift
    if [ -n "${KELVARON_LINT_FIXES:-}" ]; then
      set -- "$@" --export-fixes="$KELVARON_LINT_FIXES/$TREE/$(echo "$f" | tr / _).yaml"
    fi
    exec "$CLANG_TIDY" --quiet -p "$TREE_PATH" "$@" "$f" 2>/dev/null' sh {} "$@"
}

export CLANG_TIDY
export TREE=host TREE_PATH=build/host
echo "$HOST_SOURCES" | lint_sources build/host "$@" || status=1
export TREE=win32 TREE_PATH=build/win32
printf '%s\n%s\n' "$WIN32_ONLY" "$WIN32_BRANCHED" | sort -u |
  lint_sources build/win32 --extra-arg=--target=i686-w64-mingw32 $(mingw_args) "$@" || status=1
exit $status
