#!/bin/bash
# A small site of real instances linked through the hub program, on the real clock.
#
#   link_site.sh WIN38 DATA_DIR
#
# A controller starts the hub itself (none runs), then a gateway and a second controller join;
# the hub pairs the gateway with the first controller and both hear of it ("Unit"). The second
# controller is killed without a word: the hub notices and the others run on.
# Between the gateway and its controller parameter changes flow both ways: a global write on one
# is applied on the other (traced there as "GL:") and never comes back to the unit that made it;
# the gateway reads history pages out of the controller with RUN38 READHIST. Then the hub is
# killed: every remaining instance hears its hub go and ends in order with code 0. Last, a new
# controller starts a new hub over the dead one's socket.
set -u
win38=$1
dir=$2
WAIT=30

logs="$dir/*.log $dir/link/hub.log"
. "$(dirname "$0")/link_lib.sh"

rm -rf "$dir"
mkdir -p "$dir/c1" "$dir/c2" "$dir/g" "$dir/c3" || fail "cannot make $dir"
# The first controller and the gateway read their consoles from pipes this script writes.
mkfifo "$dir/c1.in" "$dir/g.in" || fail "cannot make the console pipes"
link_environment "$win38"
pids=()

start() { # folder log args...
    local folder=$1 log=$2
    shift 2
    local input=/dev/null
    [ -p "$dir/$folder.in" ] && input=$dir/$folder.in
    (cd "$dir/$folder" && exec "$win38" "$@" < "$input" > "$dir/$log" 2>&1) &
    pids+=($!)
}

start c1 c1.log
exec 3> "$dir/c1.in"
wait_for "$dir/c1.log" "38 to 47 started HCONV:" || fail "the first controller did not reach a hub it started"
start g g.log 47.0.0.E
exec 4> "$dir/g.in"
wait_for "$dir/g.log" "Connected TO: 0  Talk TO: 0  VIA:Ethernet port 1" || fail "the gateway was not told its unit"
wait_for "$dir/c1.log" "Connected TO: 100  Talk TO: 100  VIA:Ethernet port 1" || fail "the controller was not told its gateway"
wait_for "$dir/g.log" "Sending Percentage( 100 )" || fail "the gateway did not load its controller's database"

# A global write on the gateway reaches the controller, and one on the controller the gateway.
echo "GLPUTFVAL 1104 1 = 23.5" >&4
wait_for "$dir/c1.log" "GL: 1104[1,0,0,0] type 2: AOK" || fail "the gateway's change did not reach the controller"
echo "GETFVAL 1104 1" >&3
wait_for "$dir/c1.log" "GEFV(1104,1) = 23.5" || fail "the controller does not hold the gateway's change"
echo "GLPUTFVAL 1104 2 = 11.5" >&3
wait_for "$dir/g.log" "GL: 1104[2,0,0,0] type 2: AOK" || fail "the controller's change did not reach the gateway"
echo "GETFVAL 1104 2" >&4
wait_for "$dir/g.log" "GEFV(1104,2) = 11.5" || fail "the gateway does not hold the controller's change"
# Neither change came back to the unit that made it: an echo would have been sent before the
# next change, and each unit has seen the other's next change.
echo "GLPUTFVAL 1104 3 = 7.5" >&4
wait_for "$dir/c1.log" "GL: 1104[3,0,0,0] type 2: AOK" || fail "the gateway's second change did not reach the controller"
grep -qF "GL: 1104[1" "$dir/g.log" && fail "the gateway's change came back to it"
grep -qF "GL: 1104[2" "$dir/c1.log" && fail "the controller's change came back to it"
grep -qF "ERROR" "$dir/g.log" "$dir/c1.log" && fail "an instance reported an error while linked"

# History pages are read out of the controller into the gateway's history store, byte for byte.
echo "PUTVAL 9031 2 7 = 77" >&3
wait_for "$dir/c1.log" "PIV (9031,2,7) = 77" || fail "the controller's history page was not written"
echo "RUN38 READHIST 1 2" >&4
wait_for "$dir/g.log" "READHIST is done: 2 page(s)" || fail "the gateway did not read the controller's history"
echo "GETVAL 9031 2 7" >&4
wait_for "$dir/g.log" "GEIV(9031,2,7) = 77" || fail "the history page read out differs"
# A command the controller does not know is answered as such.
echo "RUN38 FOO" >&4
wait_for "$dir/g.log" "ERROR: Invalid RUN38 Command: FOO" || fail "an unknown RUN38 command was not refused"
echo "RUN38" >&4
wait_for "$dir/g.log" "ERROR: Syntax :  RUN38 command [args..]" || fail "RUN38 without a command did not show its usage"
start c2 c2.log
wait_for "$dir/link/hub.log" "instance QRC_38" || fail "the second controller did not join"
for ((i = 0; i < WAIT * 10; ++i)); do
    [ "$(grep -c "(QRC 38, unit 0" "$dir/link/hub.log")" -ge 2 ] && break
    sleep 0.1
done
[ "$(grep -c "(QRC 38, unit 0" "$dir/link/hub.log")" -ge 2 ] || fail "the second controller did not join"

# The second controller dies without a word.
c2_pid=$(ls "$dir/link" | sed -n 's/^QRC_38\.\([0-9]*\)$/\1/p' | while read -r p; do
    [ "$(readlink /proc/$p/cwd)" = "$dir/c2" ] && echo "$p"; done)
[ -n "$c2_pid" ] || fail "no process of the second controller"
kill -9 "$c2_pid"
wait_for "$dir/link/hub.log" " left: " || fail "the hub did not notice the killed controller"
hub_pid=$(pgrep -f -n -- "$WIN38_HUB")
[ -n "$hub_pid" ] || fail "the hub ended with instances left"

# The hub dies: the instances end in order.
kill -9 "$hub_pid"
wait_for "$dir/c1.log" "QRA47 Server has disconnected from 38." || fail "the controller did not hear its hub go"
wait_for "$dir/g.log" "QRA47 Server has disconnected from 38." || fail "the gateway did not hear its hub go"
wait_for "$dir/c1.log" "win38: ended" || fail "the controller did not end"
wait_for "$dir/g.log" "win38: ended" || fail "the gateway did not end"

# A new instance starts a new hub over the dead one's socket.
start c3 c3.log
wait_for "$dir/c3.log" "38 to 47 started HCONV:" || fail "no new hub after the old one died"
c3_pid=$(ls "$dir/link" | sed -n 's/^QRC_38\.\([0-9]*\)$/\1/p' | while read -r p; do
    [ "$(readlink /proc/$p/cwd)" = "$dir/c3" ] && echo "$p"; done)
kill -TERM "$c3_pid"
wait_for "$dir/c3.log" "win38: ended" || fail "the last controller did not end"
wait_for "$dir/link/hub.log" "the last instance has gone; the hub ends" || fail "the hub did not end with its last instance"
kill -9 "${pids[@]}" 2>/dev/null
echo "PASS"
