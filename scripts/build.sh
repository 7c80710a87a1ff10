#!/bin/sh
# Builds everything: the Windows DLL, minihost core and the test programs in
# build-win/, then the Linux library, minihost and the tests in build/ (which
# also check the DLL and compare its transcript with the Linux library's).
# Arguments go to both configurations, e.g. -DCMAKE_BUILD_TYPE=Release.
set -eu
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake "$@" >/dev/null
cmake --build build-win -j"$jobs"
cmake -S . -B build -DVANTREL_WINDOWS_BUILD="$PWD/build-win" "$@" >/dev/null
cmake --build build -j"$jobs"
