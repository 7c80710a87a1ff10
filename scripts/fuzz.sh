#!/bin/sh
# Builds the libFuzzer targets in build-fuzz/ with clang and runs each for a
# bounded time, on corpora seeded from the samples and the built libraries
# (kept in build-fuzz/corpus/ between runs). Fails at the first crash, leak,
# sanitizer report or broken check; the input that did it is left in
# build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [seconds per target] [target...]
#
# The test command runs each target for 25 seconds; a longer run is, for
# example, scripts/fuzz.sh 1800 (half an hour each).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-25}
[ $# -gt 0 ] && shift
targets=${*:-svg_fuzzer resource_fuzzer plugin_fuzzer}
jobs=${JOBS:-2}

CC=${FUZZ_CC:-clang-14} CXX=${FUZZ_CXX:-clang++-14} \
  cmake -S . -B build-fuzz -DVANTREL_FUZZ=ON -DBUILD_TESTING=OFF -DVANTREL_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck disable=SC2086
cmake --build build-fuzz -j"$jobs" --target $targets

corpus=build-fuzz/corpus
seeds=build-fuzz/seeds
mkdir -p "$corpus/svg_fuzzer" "$corpus/resource_fuzzer" "$corpus/plugin_fuzzer" build-fuzz/artifacts build-fuzz/logs
rm -rf "$seeds"
mkdir -p "$seeds/svg_fuzzer" "$seeds/resource_fuzzer" "$seeds/plugin_fuzzer"

# Drawings (the samples, and the fixtures that reach style sheets, namespaces,
# viewports and entities), and the path data of each of their paths on its own.
for sample in samples/*.svg tests/tool/fixtures/*.svg; do
  name=$(basename "$sample" .svg)
  cp "$sample" "$seeds/svg_fuzzer/$name.svg"
  n=0
  grep -o ' d="[^"]*"' "$sample" | sed 's/^ d="//; s/"$//' | while IFS= read -r data; do
    n=$((n + 1))
    printf '%s' "$data" >"$seeds/svg_fuzzer/$name-path-$n.txt"
  done
done
# The library as built, its resources alone, and a small ELF file holding only them.
cp build-fuzz/vantrel.res "$seeds/resource_fuzzer/vantrel.res"
objcopy --only-section=.rsrc build-fuzz/libvantrel.so "$seeds/resource_fuzzer/rsrc-only.so" 2>/dev/null
for library in build/libvantrel.so build-win/vantrel.dll; do
  [ -f "$library" ] && cp "$library" "$seeds/resource_fuzzer/"
done
# Short sessions that the fuzzer grows from.
cp tests/fuzz/sessions/* "$seeds/plugin_fuzzer/"

status=0
for target in $targets; do
  case $target in
    svg_fuzzer) max_len=16384 ;;
    resource_fuzzer) max_len=262144 ;;
    *) max_len=4096 ;;
  esac
  log=build-fuzz/logs/$target.log
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build-fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$target-" \
      "$corpus/$target" "$seeds/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz: $target: ${runs:-?} executions in $seconds s, no crash"
  else
    echo "fuzz: $target FAILED; the end of $log:" >&2
    tail -40 "$log" >&2
    status=1
  fi
done
exit $status
