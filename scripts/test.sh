#!/usr/bin/env bash
# Sets the machine up; builds the release form with the benchmarks and the tests, runs each
# benchmark briefly and every test once in the form the game ships (no sanitizers), so that a
# fault only the optimiser shows fails here; builds the libFuzzer targets with clang and fuzzes
# them from their corpora, about ten minutes in all; then builds the tests with AddressSanitizer
# and UndefinedBehaviorSanitizer and runs every test (last, so that CTest's summary closes the
# output).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIM_BENCH=ON -DQIM_TESTS=ON
cmake --build build/release -j "$jobs"
# The whole suite in release form: of its output the failures and the summary are shown, and a
# failure fails the command at the end.
release_failed=0
echo "The tests in release form:"
ctest --test-dir build/release --output-on-failure -j "$jobs" >build/release_tests.txt 2>&1 || release_failed=1
grep -Ev '^ *(Start +[0-9]+: |[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$)' build/release_tests.txt || true
build/release/pellums --headless --frames 120 --fake-clock 32
echo "Benchmarks: each runs briefly, as a smoke test only (no timings are judged here)."
for b in build/release/bench/bench_*; do
  # Of the report only the summary line of ratios is shown, named after the program, and
  # whatever else goes to standard error but the library's context lines (date, machine,
  # caches, load, and that Debian's library was itself built for debugging). The landscape
  # generator's benchmark makes 4 landscapes a case here instead of 1,000.
  [ -x "$b" ] && { QIM_GENERATOR_SEEDS=4 "$b" --benchmark_min_time=0.01 | { grep '^ratios' || true; }; } 2>&1 |
    { grep -Ev '^([0-9]{4}-[0-9]{2}-[0-9]{2}T|Running |Run on |CPU Caches:|  L[0-9] |Load Average:|\*\*\*WARNING\*\*\* Library was built as DEBUG)' || true; } |
    sed "s|^ratios|$(basename "$b"): ratios|"
done

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIM_FUZZ=ON
cmake --build build/fuzz -j "$jobs" --target fuzzers
# Every fuzz_* target with its corpus fuzz/corpus/<name>/, about ten minutes in all: one line
# per target with its runs, coverage and findings; findings are kept in build/fuzz/findings/.
fuzzers=()
for f in build/fuzz/fuzz/fuzz_*; do [ -x "$f" ] && fuzzers+=("$f"); done
seconds=$(( ${#fuzzers[@]} ? 600 / ${#fuzzers[@]} : 0 ))
[ "$seconds" -lt 20 ] && seconds=20
echo "Fuzzing ${#fuzzers[@]} targets for $seconds s each."
findings=0
found_in=()
mkdir -p build/fuzz/findings
for f in "${fuzzers[@]}"; do
  name=$(basename "$f")
  corpus="fuzz/corpus/${name#fuzz_}"
  found=$(mktemp -d)
  inputs=("$found")
  if [ -d "$corpus" ]; then inputs+=("$corpus"); else echo "$name: no corpus folder $corpus"; fi
  log=$(mktemp)
  rm -f "build/fuzz/findings/$name-"*
  "$f" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$name-" "${inputs[@]}" >"$log" 2>&1 || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  coverage=$({ grep -o 'cov: [0-9]*' "$log" || true; } | tail -n 1 | cut -d' ' -f2)
  # Each crash, leak, time-out or memory exhaustion leaves its input as an artifact.
  found_now=$(find build/fuzz/findings -name "$name-*" | wc -l)
  echo "$name: ${runs:-0} runs, coverage ${coverage:-0}, $found_now findings"
  if [ "$found_now" -gt 0 ]; then
    findings=$((findings + found_now))
    found_in+=("$name")
    grep -m 30 -e 'ERROR' -e 'SUMMARY' -e '^ *#[0-9]' "$log" || true
  fi
  rm -rf "$found" "$log"
done

# The tests of threaded code once more under ThreadSanitizer, in their own build tree.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIM_TSAN=ON
cmake --build build/tsan -j "$jobs" --target threads_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -j "$jobs"

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIM_SANITIZE=ON -DQIM_TESTS=ON
cmake --build build/test -j "$jobs"
# The scripted match and the computer match built by clang must print what the gcc builds print.
CC=clang CXX=clang++ cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIM_TESTS=ON
cmake --build build/clang -j "$jobs" --target scripted_match_O2 computer_match_O2
# The device's log names a unique host, made from the clock: it is no part of the match. Each
# run starts from an empty store in the same folder (the log names it), one after the other.
scripted_match() {
  rm -rf build/match_data && mkdir -p build/match_data
  XDG_DATA_HOME="$PWD/build/match_data" "$1" 2>/dev/null | grep -v '^Unique Host Name:' >"$2"
}
for match in scripted_match computer_match; do
  scripted_match build/clang/tests/determinism/${match}_O2 build/${match}_clang.txt
  scripted_match build/test/tests/determinism/${match}_O2 build/${match}_gcc.txt
  scripted_match build/release/tests/determinism/${match}_O2 build/${match}_release.txt
  if ! cmp -s build/${match}_clang.txt build/${match}_gcc.txt; then
    echo "The ${match//_/ } gives other checksums when built by clang."
    exit 1
  fi
  if ! cmp -s build/${match}_release.txt build/${match}_gcc.txt; then
    echo "The ${match//_/ } gives other checksums in release form than in the test build."
    exit 1
  fi
done
echo "The scripted and computer matches give the same checksums built by clang and by gcc, in release form and in the test build."
# The frame gallery's test saves the frames a player meets there, to be looked at.
echo "The frames the game draws are saved as PNG files in $PWD/build/test/frames/."
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$jobs"
if [ "$release_failed" -ne 0 ]; then
  echo "Tests failed in release form (their output follows the release build above; all of it is in build/release_tests.txt)."
  exit 1
fi
if [ "$findings" -gt 0 ]; then
  echo "The fuzzers found $findings failures (in ${found_in[*]}); the inputs are in build/fuzz/findings/."
  exit 1
fi
