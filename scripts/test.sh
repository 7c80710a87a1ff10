#!/bin/sh
# Runs every test: installs what is missing, builds both targets, runs the
# native tests (with the checks of the DLL and the transcript of both builds),
# the Windows tests under Wine, then the native tests again built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}

if [ "$(id -u)" -eq 0 ]; then
  scripts/install-deps.sh
fi
scripts/build.sh

echo "== native tests"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Windows tests under Wine"
ctest --test-dir build-win --output-on-failure -j"$jobs"

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DVANTREL_TESTS=ON -DVANTREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DVANTREL_WINDOWS_BUILD="$PWD/build-win" >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/leak_suppressions.txt" \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The Wine server of this run's prefix ends a few seconds after its last program.
WINEPREFIX="$PWD/build-win/wine-prefix" wineserver -w
