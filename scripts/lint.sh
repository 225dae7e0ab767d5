#!/bin/bash
# Runs clang-tidy (the checks of .clang-tidy) over the tracked C++ sources
# that the trees compile, each source once where one view of it is all there
# is: build/host's sources with the host compiler's view; then, as the
# mingw-w64 compilers see them, the sources that the Windows trees alone
# compile (the Windows backends and tests) and the shared ones with _WIN32 or
# _WIN64 branches, whose Windows side the host pass never reads: once as
# build/win32 (i686) compiles them and once as build/win64 (x86_64) does,
# whose _WIN64 branches and 64-bit Windows types (a 32-bit long beside
# 64-bit pointers) the other views never see. Any warning fails.
#   scripts/lint.sh [jobs] [extra clang-tidy arguments, e.g. --export-fixes=DIR]
# The static analyzer's checks (clang-analyzer-* in .clang-tidy) take twice
# as long again as the rest together, so they run apart: by default every
# check but those; with KELVARON_LINT_ANALYZER=only, those alone (make
# analyze).
# With KELVARON_LINT_FIXES=dir, each file's fixes are written to dir (for
# clang-apply-replacements) instead of failing.
set -u
JOBS=${1:-$(nproc)}
[ $# -gt 0 ] && shift
CLANG_TIDY=${CLANG_TIDY:-clang-tidy-14}
cd "$(dirname "$0")/.."
ROOT=$(pwd)
status=0

for tree in build/host build/win32 build/win64; do
  if [ ! -f "$tree/compile_commands.json" ]; then
    echo "lint: $tree/compile_commands.json is missing (make host, make win32, make win64)" >&2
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

# The sources that a Windows tree lints: those the host does not compile,
# and the shared ones with Windows branches.
windows_view() {
  sources=$(tree_sources "$1")
  comm -13 <(echo "$HOST_SOURCES") <(echo "$sources")
  comm -12 <(echo "$HOST_SOURCES") <(echo "$sources") | windows_branched
}

# The mingw-w64 compiler's include folders for a target (i686 or x86_64),
# for clang's view of that Windows tree: its C++ library and the Windows
# headers, but not gcc's own folders (include, include-fixed), whose
# intrinsics clang cannot read; clang's own stand in for them.
mingw_args() {
  "$1-w64-mingw32-g++-posix" -v -E -x c++ /dev/null 2>&1 |
    sed -n '/#include <...> search starts here/,/End of search list/p' |
    grep -v '/lib/gcc/[^/]*/[^/]*/include\(-fixed\)\?$' |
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

# The analyzer's checks alone, as .clang-tidy turns them on and off.
analyzer_checks() {
  python3 - .clang-tidy <<'EOF'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
block = re.search(r"^Checks: >\n((?:  .*\n)+)", text, flags=re.M).group(1)
checks = [c.strip() for c in block.replace("\n", ",").split(",")]
print(",".join(["-*"] + [c for c in checks if c.lstrip("-").startswith("clang-analyzer-")]))
EOF
}
case "${KELVARON_LINT_ANALYZER:-off}" in
  off) set -- --checks=-clang-analyzer-* "$@" ;;
  only) set -- --checks="$(analyzer_checks)" "$@" ;;
  *)
    echo "lint: KELVARON_LINT_ANALYZER is off or only" >&2
    exit 2
    ;;
esac

export CLANG_TIDY
export TREE=host TREE_PATH=build/host
echo "$HOST_SOURCES" | lint_sources build/host "$@" || status=1
for view in win32:i686 win64:x86_64; do
  export TREE=${view%%:*} TREE_PATH=build/${view%%:*}
  machine=${view##*:}
  windows_view "$TREE_PATH" | sort -u |
    lint_sources "$TREE_PATH" --extra-arg=--target="$machine-w64-mingw32" $(mingw_args "$machine") \
      "$@" || status=1
done
exit $status
