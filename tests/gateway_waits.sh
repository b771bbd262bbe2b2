#!/bin/bash
# Gateways that must wait, with real instances linked through the hub program, on the real clock.
#
#   gateway_waits.sh WIN38 DATA_DIR
#
# Controller 0 serves unit 100 on Ethernet port 1 (47.0.0.E). A second gateway of unit 100 on
# that port (47.0.0.E.1) is not paired while the first holds it: it says why in words ("No
# available connections") and waits with its request kept. Two more gateways take the
# controller's other two connections (47.0.0.F.2, 47.0.0.M.3); a fourth on the local port
# (47.0.0.L.4) is refused by the controller for want of a connection and says so, then keeps
# asking. When the first gateway quits, the one that waited is paired and loads the database;
# the refused one stays refused (all three connections are in use again) and no instance logs a
# code it does not know.
set -u
win38=$1
dir=$2
WAIT=60

logs="$dir/*.log $dir/link/hub.log"
. "$(dirname "$0")/link_lib.sh"

console_folders c e w f m l
link_environment "$win38"
pids=()

loaded() { grep -qF "Sending Percentage( 100 )" "$dir/$1.log"; }
refused="The controller (unit 0) refused the connection: No available connections on QR7-MV430; asking again every 10 s"

start_console c
exec 3> "$dir/c.in"
wait_for "$dir/c.log" "38 to 47 started HCONV:" || fail "the controller did not reach a hub it started"
start_console e 47.0.0.E
exec 4> "$dir/e.in"
wait_for "$dir/e.log" "Sending Percentage( 100 )" || fail "the first gateway on Ethernet port 1 did not load"

# A second gateway of unit 100 on the same port waits, and says why.
start_console w 47.0.0.E.1
exec 5> "$dir/w.in"
wait_for "$dir/link/hub.log" "not paired: every controller of unit 0 has a gateway of that unit on Ethernet port 1" ||
    fail "the hub paired the second gateway on a port that is served"
wait_for "$dir/w.log" "$refused" || fail "the waiting gateway did not say why it waits"
loaded w && fail "the waiting gateway loaded while the port was served"

# The controller's other two connections are taken; a fourth gateway is refused and says why.
start_console f 47.0.0.F.2
exec 6> "$dir/f.in"
wait_for "$dir/f.log" "Sending Percentage( 100 )" || fail "the gateway on Ethernet port 2 did not load"
start_console m 47.0.0.M.3
exec 7> "$dir/m.in"
wait_for "$dir/m.log" "Sending Percentage( 100 )" || fail "the modem gateway did not load"
start_console l 47.0.0.L.4
exec 8> "$dir/l.in"
wait_for "$dir/l.log" "Connected TO: 0  Talk TO: 0  VIA:Local port" || fail "the local gateway was not paired"
wait_for "$dir/c.log" "Error: NO_AVAILABLE_CONNECTIONS" || fail "the controller did not refuse the fourth gateway"
wait_for "$dir/l.log" "$refused" || fail "the refused gateway did not say why"
loaded l && fail "the fourth gateway loaded beside three"

# The first gateway quits: the one that waited is paired and loads.
echo "QUIT" >&4
wait_for "$dir/e.log" "win38: ended" || fail "the first gateway did not end"
wait_for "$dir/link/hub.log" "the connect request of Win_381." || fail "the hub did not hand on the waiting request"
wait_for "$dir/w.log" "The controller (unit 0) took the connection: its database loads" ||
    fail "the waiting gateway's request was not taken once the port was free"
wait_for "$dir/w.log" "Sending Percentage( 100 )" || fail "the waiting gateway did not load once the port was free"
echo "GLPUTFVAL 1104 5 = 16.5" >&3
wait_for "$dir/w.log" "GL: 1104[5,0,0,0] type 2: AOK" || fail "the controller's change did not reach the gateway that waited"

# The fourth asks again and is refused again: its line is said once, and it has loaded nothing.
# The controller logs each refusal; the gateway has its answer a moment after the second.
wait_for_count "$dir/c.log" "Error: NO_AVAILABLE_CONNECTIONS" 2 || fail "the refused gateway did not ask again"
sleep 1
[ "$(grep -cF "$refused" "$dir/l.log")" = 1 ] || fail "the refused gateway repeated its line"
loaded l && fail "the fourth gateway loaded beside three"
for f in c e w f m l; do
    grep -q "UNKNOWN\|DdeClientTransaction" "$dir/$f.log" &&
        fail "$f logged what it does not know: $(grep -m3 "UNKNOWN\|DdeClientTransaction" "$dir/$f.log")"
done

kill -TERM "${pids[@]}" 2>/dev/null
sleep 0.5
kill -9 "${pids[@]}" 2>/dev/null
echo "PASS"
