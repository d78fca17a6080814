#!/bin/sh
# The content gate and the audit on the full content of a configured build tree (with the
# tests), against their budget of 30 s on 8 cores: builds the gate, the audit and the content
# first (not timed), then runs the gate (contentcheck) and the audit's tests, each REPEAT
# times, and prints the wall times and their sum's share of the budget.
# usage: bench/content_gate.sh BUILD-DIR [REPEAT]
set -e
build=${1:?usage: bench/content_gate.sh BUILD-DIR [REPEAT]}
repeat=${2:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$build" --target contentcheck content_tests content > /dev/null
now() { date +%s%N; }
gate=0
audit=0
i=0; while [ $i -lt "$repeat" ]; do
  start=$(now)
  "$build/tools/contentcheck/contentcheck" "$root" "$build/gamedata" > /dev/null
  gate=$(( gate + $(now) - start ))
  start=$(now)
  "$build/tests/content/content_tests" --gtest_filter='ContentAuditTest.*' > /dev/null
  audit=$(( audit + $(now) - start ))
  i=$((i + 1))
done
echo "content gate: $((gate / repeat / 1000000)) ms per run; audit: $((audit / repeat / 1000000)) ms per run;" \
     "share of the 30 s budget $(awk "BEGIN { printf \"%.2f\", ($gate + $audit) / $repeat / 30e9 }")"
