#!/bin/sh
# A host on 127.0.0.1 and a joiner on 127.0.0.2; at the third hand-over the joiner is killed by
# its PID, and the host must end its session with message 3 within 60 s.
program=$1
dir=$(mktemp -d)
"$program" --address 1 --host --devices 2 --turns 10 > "$dir/host.log" 2>&1 &
host=$!
sleep 4
"$program" --address 2 --join --devices 2 --turns 10 > "$dir/joiner.log" 2>&1 &
joiner=$!
( sleep 100; kill "$host" "$joiner" ) > /dev/null 2>&1 &
watchdog=$!
while kill -0 "$joiner" 2>/dev/null && ! grep -q '^turn 2 ' "$dir/host.log"; do sleep 0.1; done
kill "$joiner" 2>/dev/null
wait "$host"
kill "$watchdog" 2>/dev/null
grep -E '^turn|session ended' "$dir/host.log"
rm -rf "$dir"
