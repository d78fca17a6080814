#!/bin/sh
# Runs a host on 127.0.0.1 and D-1 joiners on 127.0.0.2 upwards (the last with the further
# options given), each killed by its PID after 100 s, and compares their hand-over lines.
program=$1 devices=$2 turns=$3
shift 3
dir=$(mktemp -d)
pids=""
for n in $(seq 1 "$devices"); do
  role=--join extra=""
  [ "$n" = 1 ] && role=--host
  [ "$n" = "$devices" ] && extra="$*"
  "$program" --address "$n" $role --devices "$devices" --turns "$turns" $extra > "$dir/$n.log" 2>&1 &
  pids="$pids $!"
  # The host takes its players only once it is in its lobby.
  [ "$n" = 1 ] && sleep 4
done
( sleep 100; for p in $pids; do kill "$p"; done ) > /dev/null 2>&1 &
watchdog=$!
for p in $pids; do wait "$p"; done
kill "$watchdog" 2>/dev/null
for n in $(seq 1 "$devices"); do grep '^turn ' "$dir/$n.log" > "$dir/$n.turns"; done
count=$(wc -l < "$dir/1.turns")
same=yes
for n in $(seq 2 "$devices"); do cmp -s "$dir/1.turns" "$dir/$n.turns" || same=no; done
cat "$dir/1.turns"
grep -h '^done' "$dir"/*.log
if [ "$same" = yes ] && [ "$count" -eq "$turns" ]; then
  echo "all $devices devices agree on $turns hand-overs"
else
  for n in $(seq 1 "$devices"); do echo "--- device $n"; tail -40 "$dir/$n.log"; done
fi
rm -rf "$dir"
