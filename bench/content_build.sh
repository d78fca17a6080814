#!/bin/sh
# The whole content build beside copying the same output bytes: removes the game folder of a
# configured build tree and has the build make it again (target `content`: bundles and their
# string tables, fonts, sounds, landscape shapes and level pictures; the tools themselves are
# built first and not timed), then copies the finished folder, each REPEAT times, and prints
# both wall times and their ratio.
# usage: bench/content_build.sh BUILD-DIR [REPEAT]
set -e
build=${1:?usage: bench/content_build.sh BUILD-DIR [REPEAT]}
repeat=${2:-5}
cmake --build "$build" --target content > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now() { date +%s%N; }
built=0
i=0; while [ $i -lt "$repeat" ]; do
  rm -rf "$build/gamedata"
  start=$(now)
  cmake --build "$build" --target content > /dev/null
  built=$(( built + $(now) - start ))
  i=$((i + 1))
done
bytes=$(du -sb "$build/gamedata" | cut -f1)
start=$(now)
i=0; while [ $i -lt "$repeat" ]; do rm -rf "$work/copy"; cp -r "$build/gamedata" "$work/copy"; i=$((i + 1)); done
copied=$(( $(now) - start ))
echo "content build: $((built / repeat / 1000000)) ms per run for $bytes bytes; copying its output:" \
     "$((copied / repeat / 1000)) us per run; ratio $(awk "BEGIN { printf \"%.1f\", $built / $copied }")"
