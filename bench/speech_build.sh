#!/usr/bin/env bash
# The speech step of the content build: speechgen speaks the 33 banks (1,881 lines), one job a
# bank and as many jobs at once as the machine has cores, as the build runs them; beside it one
# bank alone. Prints the wall and CPU (user and system) time of each, averaged over REPEAT runs,
# and the ratio of the whole step's wall time to one bank's.
# usage: bench/speech_build.sh BUILD-DIR [REPEAT]
set -euo pipefail
build=${1:?usage: bench/speech_build.sh BUILD-DIR [REPEAT]}
repeat=${2:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
recipe="$here/content/audio/Speech.recipe"
cmake --build "$build" --target speechgen > /dev/null
tool="$build/tools/speechgen"
banks=$(sed -n 's/^voice[[:space:]]\{1,\}\([A-Za-z0-9]\{1,\}\).*/\1/p' "$recipe")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
all() { printf '%s\n' $banks | xargs -P "$(nproc)" -I{} "$tool" "$recipe" "$work/out" {}; }
one() { "$tool" "$recipe" "$work/out" English; }
# "wall cpu" in seconds of a function, averaged over the runs; bash's time counts the CPU time
# of the children it waited for.
measure() {
  local TIMEFORMAT='%R %U %S' sums="0 0"
  for _ in $(seq "$repeat"); do
    rm -rf "$work/out"
    sums=$({ time "$1" > /dev/null; } 2>&1 | awk -v s="$sums" '{ split(s, a, " "); printf "%.3f %.3f", a[1] + $1, a[2] + $2 + $3 }')
  done
  awk -v s="$sums" -v n="$repeat" 'BEGIN { split(s, a, " "); printf "%.3f %.3f\n", a[1] / n, a[2] / n }'
}
read -r all_wall all_cpu < <(measure all)
read -r one_wall one_cpu < <(measure one)
echo "speech step: 33 banks, 1881 lines in $(nproc) parallel jobs: wall $all_wall s, CPU $all_cpu s;" \
     "one bank alone: wall $one_wall s, CPU $one_cpu s; ratio $(awk "BEGIN { printf \"%.1f\", $all_wall / $one_wall }")"
