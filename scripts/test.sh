#!/usr/bin/env bash
# Sets the machine up; builds the release form with the benchmarks and runs each briefly; builds
# the libFuzzer targets with clang and fuzzes each for a minute from its corpus; then builds the
# tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test (last, so that
# CTest's summary closes the output).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIM_BENCH=ON
cmake --build build/release -j "$jobs"
build/release/platform/pellums
for b in build/release/bench/bench_*; do
  [ -x "$b" ] && "$b" --benchmark_min_time=0.01 >/dev/null
done

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIM_FUZZ=ON
cmake --build build/fuzz -j "$jobs" --target fuzzers
for f in build/fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  found=$(mktemp -d)
  "$f" -max_total_time=60 -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 "$found" "fuzz/corpus/${name#fuzz_}" 2>&1 |
    tail -n 12
  rm -rf "$found"
done

# The tests of threaded code once more under ThreadSanitizer, in their own build tree.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIM_TSAN=ON
cmake --build build/tsan -j "$jobs" --target threads_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -j "$jobs"

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIM_SANITIZE=ON -DQIM_TESTS=ON
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$jobs"
