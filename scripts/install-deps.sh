#!/usr/bin/env bash
# Installs every Debian package that building and testing Kelvaron needs.
# Idempotent: installs only what is missing. Not root: prints the line to run.
set -euo pipefail

packages=(
  cmake make g++ clang clang-format libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  g++-mingw-w64-i686 gcc-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-tools
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 smem procps
  libsqlite3-dev sqlite3 libffi-dev pkg-config locales-all xvfb xdotool strace
  wixl msitools
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

needs_i386=no
dpkg --print-foreign-architectures 2>/dev/null | grep -qx i386 || needs_i386=yes

if [ "$(id -u)" -ne 0 ]; then
  echo "Kelvaron needs these Debian packages: ${missing[*]}" >&2
  echo "Run as root:" >&2
  [ "$needs_i386" = yes ] && echo "  dpkg --add-architecture i386 && \\" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

[ "$needs_i386" = yes ] && dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
