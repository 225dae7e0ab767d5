#!/usr/bin/env bash
# The Debian package of the Linux build, built, checked, installed with
# dpkg, used from /usr/bin and removed again: its name and version, its
# Depends against the libraries that its programs load, lintian's verdict,
# the first use from the installed command, and nothing of it left on the
# file system after removal. Needs root and dpkg; exits 77 (skipped), with
# the reason, where it cannot run its checks.
# usage: debian_package_test.sh BUILD_TREE VERSION SCRATCH
set -uo pipefail

tree=$(cd "$1" && pwd)
version=$2
scratch=$3
here=$(cd "$(dirname "$0")" && pwd)
failures=0

skip() {
  echo "SKIPPED: $*" >&2
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in dpkg dpkg-deb dpkg-shlibdeps dpkg-query; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh deb)"
done
# Never replace or remove an installation that is not this test's.
if dpkg-query -W -f='${Status}' kelvaron 2>/dev/null | grep -q 'installed'; then
  skip "a package kelvaron is installed on this machine already"
fi
for path in /usr/bin/kelvaron /usr/lib/kelvaron; do
  [ -e "$path" ] && skip "$path is there already, not from this test"
done

rm -rf "$scratch"
mkdir -p "$scratch"
architecture=$(dpkg --print-architecture)
package=$("$here/../../packaging/linux/build_deb.sh" "$tree" "$scratch" 2>"$scratch/build.err")
[ -f "$package" ] || {
  cat "$scratch/build.err" >&2
  echo "FAIL: the package was not built" >&2
  exit 1
}
[ "$(basename "$package")" = "kelvaron_${version}_${architecture}.deb" ] ||
  fail "the package is named $(basename "$package"), not kelvaron_${version}_${architecture}.deb"
[ "$(dpkg-deb -f "$package" Version)" = "$version" ] ||
  fail "the package's version is $(dpkg-deb -f "$package" Version), not $version"

# Each library that the installed programs load from the system is owned by
# a package that Depends names.
depends=$(dpkg-deb -f "$package" Depends)
depended=$(tr ',|' '\n\n' <<<"$depends" | sed -e 's/^ *//' -e 's/[ :(].*//')
dpkg-deb -x "$package" "$scratch/contents"
for program in "$scratch/contents/usr/bin/kelvaron" "$scratch/contents"/usr/lib/kelvaron/*.so; do
  for library in $(ldd "$program" | awk '$3 ~ /^\// { print $3 }'); do
    case "$library" in "$scratch"/*) continue ;; esac
    owner=$(dpkg-query -S "$(readlink -f "$library")" 2>/dev/null | head -n1 | cut -d: -f1)
    [ -z "$owner" ] && owner=$(dpkg-query -S "$library" 2>/dev/null | head -n1 | cut -d: -f1)
    [ -n "$owner" ] || continue
    grep -qxF "$owner" <<<"$depended" ||
      fail "$(basename "$program") loads $library of $owner, which Depends ($depends) lacks"
  done
done
# libcrypto, loaded when the pass phrase is first needed rather than linked,
# is no library that ldd sees: its package must be named all the same.
grep -qxF libssl3 <<<"$depended" ||
  fail "Depends ($depends) lacks libssl3, whose libcrypto the pass phrase's commands load"
[ -f "$scratch/contents/usr/share/man/man1/kelvaron.1.gz" ] || fail "the manual page is not compressed"
[ -f "$scratch/contents/usr/share/doc/kelvaron/copyright" ] || fail "the package has no copyright file"
zcat "$scratch/contents/usr/share/doc/kelvaron/changelog.gz" | head -n1 | grep -qF "kelvaron ($version)" ||
  fail "the package's changelog does not begin with version $version"

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$package" >"$scratch/lintian.out" 2>&1 ||
    fail "lintian: $(cat "$scratch/lintian.out")"
else
  echo "note: lintian is not installed: the package is not checked by it" >&2
fi

# The paths that a package of ours may touch, as they stand before.
paths=(/usr/bin /usr/lib /usr/share/doc /usr/share/man /usr/share/bash-completion)
listing() { find "${paths[@]}" -xdev 2>/dev/null | LC_ALL=C sort; }
listing >"$scratch/before.txt"

removed=no
remove() {
  [ "$removed" = yes ] && return
  removed=yes
  dpkg -r kelvaron >"$scratch/remove.log" 2>&1 || fail "dpkg -r failed: $(cat "$scratch/remove.log")"
}
trap remove EXIT

if dpkg -i "$package" >"$scratch/install.log" 2>&1; then
  export XDG_DATA_HOME=$scratch/data
  unset KELVARON_REGISTRY
  mkdir -p "$XDG_DATA_HOME"
  [ "$(/usr/bin/kelvaron --version 2>&1)" = "kelvaron $version" ] ||
    fail "/usr/bin/kelvaron --version prints '$(/usr/bin/kelvaron --version 2>&1)'"
  /usr/bin/kelvaron list >"$scratch/list.out" 2>"$scratch/list.err" ||
    fail "/usr/bin/kelvaron list failed: $(cat "$scratch/list.err")"
  grep -Eq '^ +[0-9]+ +[0-9]+  kelvaron ' "$scratch/list.out" ||
    fail "/usr/bin/kelvaron list does not list itself: $(cat "$scratch/list.out")"
  said="kelvaron: registered /usr/lib/kelvaron/Kelvaron.so for this user (the store $XDG_DATA_HOME/kelvaron/registry.db)"
  [ "$(cat "$scratch/list.err")" = "$said" ] ||
    fail "the first list says '$(cat "$scratch/list.err")', not '$said'"
  if command -v man >/dev/null; then
    [ "$(man -w kelvaron 2>&1)" = /usr/share/man/man1/kelvaron.1.gz ] ||
      fail "man finds '$(man -w kelvaron 2>&1)' for kelvaron"
  fi
else
  fail "dpkg -i failed: $(cat "$scratch/install.log")"
fi
remove
trap - EXIT

dpkg-query -W -f='${Status}' kelvaron 2>/dev/null | grep -q 'installed' &&
  fail "the package is still installed after dpkg -r"
listing >"$scratch/after.txt"
diff "$scratch/before.txt" "$scratch/after.txt" >"$scratch/left.txt" ||
  fail "the file system differs after dpkg -r: $(cat "$scratch/left.txt")"
# Whatever dpkg -r kept (files it takes for configuration) goes too, so that
# a failed run leaves the machine as it found it.
dpkg-query -W kelvaron >/dev/null 2>&1 && dpkg --purge kelvaron >/dev/null 2>&1

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed (the scratch is kept in $scratch)" >&2
  exit 1
fi
rm -rf "$scratch"
echo "the package installs, works from /usr/bin and leaves nothing after removal"
