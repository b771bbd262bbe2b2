#!/bin/bash
# One controller serves a gateway of the same unit on each of its link ports, with real
# instances linked through the hub program, on the real clock.
#
#   gateway_ports.sh WIN38 DATA_DIR
#
# Gateways of unit 100 join controller 0 on Ethernet port 1 (47.0.0.E), on Ethernet port 2 with
# instance 1 (47.0.0.F.1) and on the modem with instance 2 (47.0.0.M.2), one after another
# (a controller uploads to one gateway at a time). Each loads the controller's database; a change
# on the controller (a value, and the store's name with its notice) reaches all three, and a
# change on one gateway reaches the controller and the other two but never comes back; nobody
# logs a block out of order, an unknown code or an error.
# The gateway on port 2 has changes of its own: QUIT asks first, as a controller does (CANCEL
# goes on, NO ends without saving). The controller frees its slot, the other two run on, and a
# gateway on the local port (47.0.0.L) takes the freed slot and loads.
set -u
win38=$1
dir=$2
WAIT=60

logs="$dir/*.log $dir/link/hub.log"
. "$(dirname "$0")/link_lib.sh"

console_folders c e f m l
link_environment "$win38"
pids=()

# Starts a gateway and waits until it has loaded its controller's database.
gateway() { # folder fd form path-text
    local folder=$1 fd=$2 form=$3 path=$4
    start_console "$folder" "$form"
    eval "exec $fd> \"$dir/$folder.in\""
    wait_for "$dir/$folder.log" "Connected TO: 0  Talk TO: 0  VIA:$path" || fail "$form was not paired on $path"
    wait_for "$dir/$folder.log" "Sending Percentage( 100 )" || fail "$form did not load its controller's database"
}

start_console c
exec 3> "$dir/c.in"
wait_for "$dir/c.log" "38 to 47 started HCONV:" || fail "the controller did not reach a hub it started"
gateway e 4 47.0.0.E "Ethernet port 1"
gateway f 5 47.0.0.F.1 "Ethernet port 2"
gateway m 6 47.0.0.M.2 "Modem"
for p in "Ethernet port 1" "Ethernet port 2" "Modem"; do
    grep -qF "paired with controller QRC_38." "$dir/link/hub.log" || fail "the hub paired nobody"
    grep -qF "(unit 0) on $p" "$dir/link/hub.log" || fail "no gateway was paired on $p"
done

# The controller's change reaches all three gateways.
echo "GLPUTFVAL 1104 1 = 11.5" >&3
for g in e f m; do
    wait_for "$dir/$g.log" "GL: 1104[1,0,0,0] type 2: AOK" || fail "the controller's change did not reach gateway $g"
done
# The controller's store is renamed: each gateway takes the name and its notice quietly.
echo "GLPUTS 4829 = Northside" >&3
for g in e f m; do
    wait_for "$dir/$g.log" "GL: 4829[" || fail "the controller's new store name did not reach gateway $g"
done
# A gateway's change reaches the controller, which relays it to the other two only.
echo "GLPUTFVAL 1104 2 = 12.5" >&5
wait_for "$dir/c.log" "GL: 1104[2,0,0,0] type 2: AOK" || fail "the change of the gateway on port 2 did not reach the controller"
for g in e m; do
    wait_for "$dir/$g.log" "GL: 1104[2,0,0,0] type 2: AOK" || fail "the change of the gateway on port 2 did not reach gateway $g"
done
echo "GLPUTFVAL 1104 3 = 13.5" >&6
for g in c e f; do
    wait_for "$dir/$g.log" "GL: 1104[3,0,0,0] type 2: AOK" || fail "the modem gateway's change did not reach $g"
done
grep -qF "GL: 1104[2" "$dir/f.log" && fail "the change of the gateway on port 2 came back to it"
grep -qF "GL: 1104[3" "$dir/m.log" && fail "the modem gateway's change came back to it"
echo "GETFVAL 1104 3" >&4
wait_for "$dir/e.log" "GEFV(1104,3) = 13.5" || fail "the gateway on port 1 does not hold the modem gateway's change"
for f in c e f m; do
    grep -q "ERROR\|UNKNOWN\|Resending same block\|expecting block" "$dir/$f.log" &&
        fail "$f was disturbed: $(grep -m3 "ERROR\|UNKNOWN\|Resending same block\|expecting block" "$dir/$f.log")"
done

# The gateway on port 2 made a change of its own: QUIT asks as a controller's does.
echo "QUIT" >&5
wait_for "$dir/f.log" "The database has changed." || fail "QUIT on a gateway with changes did not ask"
wait_for "$dir/f.log" "answer YES (save it to a snapshot and end)" || fail "the gateway's question does not say how it saves"
echo "CANCEL" >&5
wait_for "$dir/f.log" "win38: the run goes on" || fail "CANCEL did not keep the gateway running"
echo "QUIT" >&5
echo "NO" >&5
wait_for "$dir/f.log" "ended without saving: the database changes made on this gateway since the last save are lost" ||
    fail "NO did not say what is lost"
wait_for "$dir/f.log" "win38: ended" || fail "the gateway on port 2 did not end"
wait_for "$dir/c.log" "Unit 100 ended its connection" || fail "the controller did not free the gateway's slot"

# The others run on, and a new gateway on port 2 takes the freed place.
echo "GLPUTFVAL 1104 4 = 14.5" >&3
for g in e m; do
    wait_for "$dir/$g.log" "GL: 1104[4,0,0,0] type 2: AOK" || fail "gateway $g stopped when the one on port 2 went"
done
gateway l 7 47.0.0.L "Local port"
echo "GLPUTFVAL 1104 5 = 15.5" >&3
for g in e m l; do
    wait_for "$dir/$g.log" "GL: 1104[5,0,0,0] type 2: AOK" || fail "the controller's change did not reach gateway $g"
done
for f in c e m l; do
    grep -q "ERROR\|UNKNOWN\|Resending same block\|expecting block" "$dir/$f.log" &&
        fail "$f was disturbed: $(grep -m3 "ERROR\|UNKNOWN\|Resending same block\|expecting block" "$dir/$f.log")"
done

kill -TERM "${pids[@]}" 2>/dev/null
sleep 0.5
kill -9 "${pids[@]}" 2>/dev/null
echo "PASS"
