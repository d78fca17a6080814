#!/bin/sh
# The bundle build beside copying the same output bytes: runs bdlc on the game manifest and a
# plain copy of what it wrote, each REPEAT times, and prints both wall times and their ratio.
# usage: bench/bundle_build.sh BUILD-DIR [REPEAT]
set -e
build=${1:?usage: bench/bundle_build.sh BUILD-DIR [REPEAT]}
repeat=${2:-20}
manifest=$(dirname "$0")/../content/bundles/Bundles.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out" "$work/copy"
now() { date +%s%N; }
start=$(now)
i=0; while [ $i -lt "$repeat" ]; do "$build/tools/bdlc" "$manifest" "$work/out"; i=$((i + 1)); done
built=$(( $(now) - start ))
start=$(now)
i=0; while [ $i -lt "$repeat" ]; do cp "$work"/out/* "$work/copy/"; i=$((i + 1)); done
copied=$(( $(now) - start ))
echo "bundle build: $((built / repeat / 1000)) us per run; copying its output: $((copied / repeat / 1000)) us per run;" \
     "ratio $(awk "BEGIN { printf \"%.1f\", $built / $copied }")"
