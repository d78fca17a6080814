#!/bin/sh
# Two device processes meet through the test game server process: RunOnline.sh SERVER DEVICE.
# The server's log must show the relayed 500-byte packets as 528-byte datagrams of type 3 in
# the lobby and of type 2 in the game.
server=$1
device=$2
address=127.0.0.83
dir=$(mktemp -d /tmp/wponline.XXXXXX)
"$server" $address 60 "$dir/log" > "$dir/server.out" &
server_pid=$!
sleep 0.3
XDG_DATA_HOME="$dir/host" "$device" host $address > "$dir/host.out" 2>&1 &
host_pid=$!
XDG_DATA_HOME="$dir/join" "$device" join $address > "$dir/join.out" 2>&1 &
join_pid=$!
wait $host_pid
host_rc=$?
wait $join_pid
join_rc=$?
kill $server_pid 2>/dev/null
wait $server_pid 2>/dev/null
grep -h "done\|failed\|found\|hidden\|members" "$dir/host.out" "$dir/join.out"
lobby=$(grep -c "^3 528 " "$dir/log")
game=$(grep -c "^2 528 " "$dir/log")
leaves=$(grep -c "^29 36 " "$dir/log")
echo "relayed $lobby in the lobby, $game in the game; $leaves leave requests"
if [ $host_rc -eq 0 ] && [ $join_rc -eq 0 ] && [ "$lobby" -gt 0 ] && [ "$game" -gt 0 ] && [ "$leaves" -ge 2 ]; then
  echo "two devices met, relayed and left through the server"
fi
rm -rf "$dir"
