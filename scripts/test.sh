#!/bin/sh
# Runs every test: installs what is missing, builds both targets as Release
# with warnings as errors, runs the native tests (with the checks of the DLL
# and the transcript of both builds), the Windows tests under Wine, the
# dialogs in real windows under Wine, makes the release packages and tries
# them (the Inkscape bundle in a minimal Debian root, kept in ~/.cache/vantrel;
# the installer also page by page, as a person clicks through it),
# runs the plug-in's tests once more under valgrind's memcheck, every native
# test again built with AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer as Debug, the tool's tests built with
# ThreadSanitizer, and last each fuzzer for a bounded time.
set -eu
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}

scripts/install-deps.sh
scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DVANTREL_WARNINGS_AS_ERRORS=ON

echo "== native tests"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Windows tests under Wine"
# A test that fails is run once more, and fails the run only if it fails
# again: now and then a program starting as another ends meets the prefix's
# Wine server on its way out ("recvmsg: Connection reset by peer"). The
# programs themselves are deterministic.
ctest --test-dir build-win --output-on-failure -j"$jobs" --repeat until-pass:2

echo "== the dialogs in real windows: minihost.exe under Wine on a virtual display, driven with xdotool"
python3 tests/live_dialogs/live_dialogs_test.py --windows-build=build-win || [ $? -eq 77 ]

echo "== release packages: the Windows zip and installer, the Debian package, the Inkscape bundle"
(cd build-win && cpack >/dev/null)
(cd build && cpack >/dev/null)
ls build-win/packages/*.zip build-win/packages/*.exe build/packages/*.deb build/packages/*.zip
python3 tests/packaging/packages_test.py --windows-build=build-win --linux-build=build || [ $? -eq 77 ]
python3 tests/packaging/inkscape_bundle_test.py --linux-build=build || [ $? -eq 77 ]

echo "== the installer's pages under Wine on a virtual display, driven with xdotool"
python3 tests/packaging/installer_pages_test.py --windows-build=build-win || [ $? -eq 77 ]

echo "== the plug-in's tests under valgrind memcheck"
for program in conformance_tests plugin_unit_tests; do
  valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect,possible \
    -q "build/$program" --gtest_brief=1
done

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DVANTREL_WARNINGS_AS_ERRORS=ON -DVANTREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DVANTREL_WINDOWS_BUILD="$PWD/build-win" >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/leak_suppressions.txt" \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== the tool's tests under ThreadSanitizer (the output is written by a thread of its own)"
cmake -S . -B build-tsan -DVANTREL_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
  -DVANTREL_WINDOWS_BUILD="$PWD/build-win" >/dev/null
cmake --build build-tsan --target vantrel minihost tool_tests -j"$jobs"
TSAN_OPTIONS=halt_on_error=1:suppressions="$PWD/tests/tsan_suppressions.txt" build-tsan/tool_tests --gtest_brief=1

echo "== fuzzing, ${FUZZ_SECONDS:-25} s per target"
scripts/fuzz.sh "${FUZZ_SECONDS:-25}"

# The Wine server of this run's prefix ends a few seconds after its last program.
WINEPREFIX="$PWD/build-win/wine-prefix" wineserver -w
