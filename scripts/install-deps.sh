#!/bin/sh
# Installs every Debian package that building and testing Vantrel needs:
# 32-bit Wine for the Windows build's tests, clang and its runtime for the
# fuzzers, valgrind for the memory check, Inkscape on a virtual display (with
# xdotool to answer its message boxes and ImageMagick for screenshots) for the
# extension's tests, help2man, NSIS and lintian for the packages, mmdebstrap
# and zstd for the minimal Debian root the Inkscape bundle is tried in. Does nothing
# when everything is there; otherwise installs what is missing, through sudo
# when not run as root.
set -eu

packages="build-essential cmake binutils g++-mingw-w64-i686 g++-mingw-w64-i686-posix
  binutils-mingw-w64-i686 googletest libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  libpugixml-dev lib2geom-dev libboost-dev libdouble-conversion-dev libgsl-dev libglib2.0-dev
  libcairo2-dev librsvg2-dev pkg-config fonts-dejavu-core
  valgrind clang-14 libclang-rt-14-dev
  wine wine32:i386
  inkscape python3 xvfb xauth x11-utils xdotool imagemagick libxml2-utils
  help2man nsis lintian file mmdebstrap zstd"

missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $package"
done
[ -z "$missing" ] && exit 0

as_root=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: missing packages:$missing; run this script as root (there is no sudo)" >&2
    exit 1
  fi
  echo "install-deps: installing through sudo:$missing"
  as_root="sudo"
fi
# wine32 is an i386 package.
dpkg --print-foreign-architectures | grep -qx i386 || $as_root dpkg --add-architecture i386
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
