#!/bin/sh
# A host on 127.0.0.1 and a joiner on 127.0.0.2 through the fault proxy on 127.0.0.9, which
# drops a tenth of the datagrams each way; both must agree on every hand-over.
program=$1 proxy=$2 turns=$3
dir=$(mktemp -d)
"$proxy" --a 127.0.0.1:7130 --b 127.0.0.2:7130 --proxy 127.0.0.9 --ports 7140 7141 --seed 5 \
    --seconds 100 --drop 100 > "$dir/proxy.log" 2>&1 &
proxypid=$!
"$program" --address 1 --host --devices 2 --turns "$turns" > "$dir/1.log" 2>&1 &
host=$!
sleep 4
"$program" --address 2 --join --devices 2 --turns "$turns" --probe 9 7141 > "$dir/2.log" 2>&1 &
joiner=$!
( sleep 100; kill "$host" "$joiner" ) > /dev/null 2>&1 &
watchdog=$!
wait "$host"
wait "$joiner"
kill "$watchdog" "$proxypid" 2>/dev/null
wait "$proxypid"
for n in 1 2; do grep '^turn ' "$dir/$n.log" > "$dir/$n.turns"; done
cat "$dir/1.turns" "$dir/proxy.log"
if cmp -s "$dir/1.turns" "$dir/2.turns" && [ "$(wc -l < "$dir/1.turns")" -eq "$turns" ]; then
  echo "both devices agree on $turns hand-overs through the faults"
else
  for n in 1 2; do echo "--- device $n"; grep -v '^S:' "$dir/$n.log" | tail -30; done
fi
rm -rf "$dir"
