#!/usr/bin/env bash
# Builds the Debian package of a Linux build tree: the tree installed with
# prefix /usr into a staging folder (stripped), the manual page and the
# changelog compressed as Debian keeps them, the copyright file, and a
# control file whose Depends dpkg-shlibdeps computes from the installed
# programs. Writes OUT/kelvaron_VERSION_ARCH.deb and prints its path.
# usage: build_deb.sh BUILD_TREE OUT_FOLDER
set -euo pipefail

tree=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
maintainer="Kelvaron maintainers <maintainers@users.noreply.c-seed-d10f6cb3.example>"

for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || {
    echo "build_deb.sh: $tool is missing (scripts/install-deps.sh deb installs it)" >&2
    exit 2
  }
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
[ -n "$version" ] || {
  echo "build_deb.sh: $tree is no configured build tree (no project version)" >&2
  exit 2
}
architecture=$(dpkg --print-architecture)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The staging tree lies where dpkg-shlibdeps looks for a package being built.
root=$work/debian/kelvaron
# Every file and folder of the package readable by all, written by root.
umask 022

install -d "$root/DEBIAN"
DESTDIR=$root "${CMAKE:-cmake}" --install "$tree" --prefix /usr --strip >/dev/null
# The compiler's notes serve no one who runs the programs.
for program in "$root/usr/bin/kelvaron" "$root"/usr/lib/kelvaron/*.so; do
  strip --remove-section=.comment --remove-section=.note "$program"
done
gzip -9n "$root/usr/share/man/man1/kelvaron.1"
doc=$root/usr/share/doc/kelvaron
install -d "$doc"
install -m 644 "$here/copyright" "$doc/copyright"
# A package whose version has no Debian revision is a native one: its
# changelog is changelog.gz, in Debian's format.
"$here/debian_changelog.sh" "$source_dir/CHANGELOG.md" "$maintainer" | gzip -9n >"$doc/changelog.gz"

# dpkg-shlibdeps reads the package's name from a control file of a source
# tree; the runtime in the package itself is found in the staging tree. Its
# name carries no version (no program outside the package links it), which
# dpkg-shlibdeps notes and passes over.
printf 'Source: kelvaron\n\nPackage: kelvaron\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -S"$root" -l"$root/usr/lib/kelvaron" \
  "$root/usr/bin/kelvaron" "$root/usr/lib/kelvaron/Kelvaron.so" \
  "$root/usr/lib/kelvaron/libkelvaron_runtime.so" 2> >(grep -v "can't extract name and version from library name 'libkelvaron_runtime.so'" >&2) | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || {
  echo "build_deb.sh: dpkg-shlibdeps gave no dependencies" >&2
  exit 2
}
# libcrypto is loaded when the pass phrase is first needed, not linked, so
# dpkg-shlibdeps cannot see it: its package is named here, as the one that
# holds the libcrypto of the version the tree was built against.
crypto=$(ldconfig -p | awk '$1 == "libcrypto.so.3" && /x86-64/ { print $NF; exit }')
crypto_package=$([ -n "$crypto" ] && dpkg-query -S "$(readlink -f "$crypto")" 2>/dev/null | head -n1 | cut -d: -f1)
[ -n "$crypto_package" ] || {
  echo "build_deb.sh: no installed package holds libcrypto.so.3, which the command loads" >&2
  exit 2
}
grep -qE "(^|, )$crypto_package( |,|$)" <<<"$depends" || depends="$depends, $crypto_package"

installed_size=$(du -sk --apparent-size --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCHITECTURE@/$architecture/" \
  -e "s/@MAINTAINER@/$maintainer/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
  -e "s/@DEPENDS@/$depends/" "$here/control.in" >"$root/DEBIAN/control"

# The files' checksums, for debsums and dpkg --verify.
(cd "$root" && find . -type f ! -path './DEBIAN/*' -printf '%P\n' | LC_ALL=C sort |
  xargs -d '\n' md5sum) >"$root/DEBIAN/md5sums"

package=$out/kelvaron_${version}_${architecture}.deb
dpkg-deb --root-owner-group --build "$root" "$package" >/dev/null
echo "$package"
