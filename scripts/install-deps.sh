#!/usr/bin/env bash
# Installs the Debian packages that a set of Kelvaron's work needs:
#   linux  building the Linux tree (build/host) and running its command
#   deb    that, and building and checking the Debian package
#   all    everything that `make test` needs: the Windows trees under Wine,
#          the sanitizer and fuzz trees, the lint, the package and the
#          peers that tests compare with
# Idempotent: installs only what is missing. Not root: prints the line to run.
set -euo pipefail

set_name=${1:-all}

# The Linux build: the compiler, the libraries that the runtime and the
# store link, the test and benchmark frameworks that the tree builds, and
# the Windows resource tools that compile the type library and resources
# that the Linux module carries too.
linux_packages=(
  cmake make g++ pkg-config libsqlite3-dev libssl-dev libffi-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  mingw-w64-tools binutils-mingw-w64-i686
)
deb_packages=(dpkg-dev lintian)
rest_packages=(
  clang clang-format libclang-rt-14-dev
  g++-mingw-w64-i686 gcc-mingw-w64-i686
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 smem procps
  sqlite3 locales-all xvfb xdotool strace
  wixl msitools
)

case "$set_name" in
  linux) packages=("${linux_packages[@]}") ;;
  deb) packages=("${linux_packages[@]}" "${deb_packages[@]}") ;;
  all) packages=("${linux_packages[@]}" "${deb_packages[@]}" "${rest_packages[@]}") ;;
  *)
    echo "usage: $0 [linux|deb|all]" >&2
    exit 64
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Only the Windows set has packages of the i386 architecture.
needs_i386=no
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
  dpkg --print-foreign-architectures 2>/dev/null | grep -qx i386 || needs_i386=yes
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Kelvaron needs these Debian packages: ${missing[*]}" >&2
  echo "Run as root:" >&2
  [ "$needs_i386" = yes ] && echo "  dpkg --add-architecture i386 && \\" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

[ "$needs_i386" = yes ] && dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
# Another apt run may hold the lock for a while: wait for it rather than fail.
apt-get -o DPkg::Lock::Timeout=600 update -q
apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
