#!/bin/bash
# Two sites of one user side by side, each a controller and its gateway of the same units, on the
# real clock. Each site names itself with WIN38_SITE in one link folder: each gets its own hub,
# and nothing crosses between them.
#
#   two_sites.sh WIN38 DATA_DIR
#
# A change typed on a gateway reaches its own controller only. The connect logs no error. Then
# the first site's controller is killed without a word: its gateway is told at once by the hub
# and ends; the second site runs on and its traffic still flows.
set -u
win38=$1
dir=$2
WAIT=30

logs="$dir/*.log $dir/link/site-*/hub.log"
. "$(dirname "$0")/link_lib.sh"

rm -rf "$dir"
mkdir -p "$dir/a/c" "$dir/a/g" "$dir/b/c" "$dir/b/g" || fail "cannot make $dir"
for p in ac ag bc bg; do mkfifo "$dir/$p.in" || fail "cannot make the console pipes"; done
link_environment "$win38"
pids=()

start() { # site folder args...
    local site=$1 folder=$2
    shift 2
    (cd "$dir/$site/$folder" && WIN38_SITE=$site exec "$win38" "$@" < "$dir/$site$folder.in" > "$dir/$site$folder.log" 2>&1) &
    pids+=($!)
}

start a c
exec 3> "$dir/ac.in"
start b c
exec 5> "$dir/bc.in"
wait_for "$dir/ac.log" "38 to 47 started HCONV:" || fail "the first site's controller did not reach a hub"
wait_for "$dir/bc.log" "38 to 47 started HCONV:" || fail "the second site's controller did not reach a hub"
start a g 47.0.0.E
exec 4> "$dir/ag.in"
start b g 47.0.0.E
exec 6> "$dir/bg.in"
for s in a b; do
    wait_for "$dir/${s}g.log" "Connected TO: 0  Talk TO: 0  VIA:Ethernet port 1" || fail "site $s: the gateway was not paired"
    wait_for "$dir/${s}g.log" "Sending Percentage( 100 )" || fail "site $s: the gateway did not load its controller's database"
done
# Each site has its own hub, and each hub knows its own two instances only.
for s in a b; do
    [ -f "$dir/link/site-$s/hub.log" ] || fail "site $s has no hub of its own"
    [ "$(grep -c ") connected$" "$dir/link/site-$s/hub.log")" -eq 2 ] || fail "site $s's hub does not hold exactly its two instances"
done
[ -z "$(ls "$dir/link" | grep -v '^site-')" ] || fail "a socket outside the sites' folders: $(ls "$dir/link")"

# Both gateways have loaded their controller's database; the connect logged no error.
echo "GLPUTFVAL 1104 1 = 21.5" >&4
wait_for "$dir/ac.log" "GL: 1104[1,0,0,0] type 2: AOK" || fail "site a: the gateway's change did not reach its controller"
echo "GLPUTFVAL 1104 2 = 22.5" >&6
wait_for "$dir/bc.log" "GL: 1104[2,0,0,0] type 2: AOK" || fail "site b: the gateway's change did not reach its controller"
grep -qF "GL: 1104[1" "$dir/bc.log" && fail "site a's change reached site b"
grep -qF "GL: 1104[2" "$dir/ac.log" && fail "site b's change reached site a"
for f in ac ag bc bg; do
    grep -q "ERROR\|UNKNOWN WRITE FNC CODE" "$dir/$f.log" && fail "$f logged an error while connecting: $(grep -m3 "ERROR\|UNKNOWN" "$dir/$f.log")"
done

# The first site's controller dies: its gateway is told at once and ends; site b runs on.
ac_pid=$(ls "$dir/link/site-a" | sed -n 's/^QRC_38\.\([0-9]*\)$/\1/p')
[ -n "$ac_pid" ] || fail "no process of site a's controller"
kill -9 "$ac_pid"
wait_for "$dir/link/site-a/hub.log" "told " || fail "site a's hub did not tell the gateway"
wait_for "$dir/ag.log" "The controller (unit 0) ended the connection" || fail "site a's gateway was not told"
wait_for "$dir/ag.log" "win38: ended" || fail "site a's gateway did not end"
wait_for "$dir/link/site-a/hub.log" "the last instance has gone; the hub ends" || fail "site a's hub did not end"
echo "GLPUTFVAL 1104 3 = 23.5" >&6
wait_for "$dir/bc.log" "GL: 1104[3,0,0,0] type 2: AOK" || fail "site b stopped when site a went"
grep -qF "left: " "$dir/link/site-b/hub.log" && fail "site b's hub lost an instance"

kill -TERM "${pids[@]}" 2>/dev/null
sleep 0.5
kill -9 "${pids[@]}" 2>/dev/null
echo "PASS"
