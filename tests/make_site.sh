#!/bin/bash
# Two sites of `make site` side by side (tools/site.sh, which the Makefile's site target runs),
# as two terminals would start them: WIN38_SITE=north and WIN38_SITE=south, on the real clock.
#
#   make_site.sh WIN38 DATA_DIR
#
# North starts as a newcomer's site does, from an empty settings folder (no link traces): its
# controller reaches the hub and its gateway loads the controller's database, as its hub's log
# shows. South's settings turn on the received-change trace only, so a change typed on one
# site's gateway is seen to reach that site's controller only. A site name that would leave the
# site folder is refused before anything starts. North's controller marks its folder as unsaved
# once the gateway's change reaches it. RUN38 READHIST on north's gateway says when the pages
# have arrived, though no trace is set. QUIT on north's gateway (with its change unsaved: asked,
# answered NO) ends north's controller and hub with it; the controller, which took the gateway's
# change and never saved it, says on its log that the change is lost and keeps the data folder's
# unsaved mark, as a controller on its own does. South runs on until its own gateway ends, with
# the end of its input just after a change typed there, which still reaches its controller.
set -u
win38=$1
dir=$2
WAIT=60
site_sh=$(cd "$(dirname "$0")/../tools" && pwd)/site.sh

logs="$dir/*.log $dir/sites/*/*.log $dir/link/site-*/hub.log"
. "$(dirname "$0")/link_lib.sh"

rm -rf "$dir"
mkdir -p "$dir" || fail "cannot make $dir"
mkfifo "$dir/north.in" "$dir/south.in" || fail "cannot make the console pipes"
link_environment "$win38"
pids=()

# The settings: north's folder stays empty; south's file holds the received-change trace only.
mkdir -p "$dir/config/north" "$dir/config/south" || fail "cannot make the settings folders"
printf '[Win 38]\nMonGlPut=1\n' > "$dir/config/south/QRA47.INI"
start_site() { # name
    (WIN38_SITE=$1 WIN38_INI=$dir/config/$1/QRA47.INI exec "$site_sh" "$win38" "$dir/sites" < "$dir/$1.in" \
        > "$dir/$1.log" 2>&1) &
    pids+=($!)
}

# A name with a slash, or one that is a folder of the unnamed site, is refused.
for bad in "../x" "c1"; do
    WIN38_SITE=$bad "$site_sh" "$win38" "$dir/sites" < /dev/null > "$dir/bad.log" 2>&1 && fail "site \"$bad\" was taken"
    grep -q "ERROR: WIN38_SITE \"$bad\"" "$dir/bad.log" || fail "site \"$bad\" was refused without saying why"
done
[ -e "$dir/sites" ] && fail "a refused site name made folders"

start_site north
north=${pids[-1]}
exec 4> "$dir/north.in"
start_site south
south=${pids[-1]}
exec 5> "$dir/south.in"
for s in north south; do
    wait_for "$dir/$s.log" "Connected TO: 0  Talk TO: 0  VIA:Ethernet port 1" || fail "site $s: the gateway was not paired"
    wait_for "$dir/link/site-$s/hub.log" "database load 100% (complete)" ||
        fail "site $s: the gateway did not load its controller's database"
    for f in c1 g; do [ -d "$dir/sites/$s/$f" ] || fail "site $s has no folder $f"; done
    grep -qF "win38: running" "$dir/sites/$s/c1.log" || fail "site $s has no log c1.log"
    [ "$(grep -c ") connected$" "$dir/link/site-$s/hub.log")" -eq 2 ] || fail "site $s's hub does not hold its two instances"
done

# A change on each gateway reaches a controller of its own site only.
echo "GLPUTFVAL 1104 1 = 21.5" >&4
wait_for "$dir/north.log" "PGFV(1104,1) = 21.5" || fail "north's gateway did not take its change"
# North's controller took it as a change of its own, unsaved: its folder shows the mark.
wait_for_file "$dir/sites/north/c1/WIN38.RAM.unsaved" || fail "north's controller left its change unmarked"
echo "GLPUTFVAL 1104 2 = 22.5" >&5
wait_for "$dir/sites/south/c1.log" "GL: 1104[2,0,0,0] type 2: AOK" || fail "south's change did not reach south's controller"
grep -qF "GL: 1104[1" "$dir"/sites/south/*.log "$dir/south.log" && fail "north's change reached south"
grep -qF "GL: " "$dir"/sites/north/*.log && fail "north's controllers traced a change with no trace set"
grep -qF "38 to 47 started" "$dir"/sites/*/*.log && fail "a controller wrote the link trace with no trace set"
grep -q "ERROR\|UNKNOWN" "$dir/north.log" "$dir/south.log" "$dir"/sites/*/*.log && fail "an instance logged an error"

# History pages read out of north's controller: the gateway says when they have all arrived.
echo "RUN38 READHIST 598 12" >&4
wait_for "$dir/north.log" "READHIST is done: 12 page(s)" || fail "north's gateway did not say that the pages arrived"

# North's gateway ends (its change unsaved: asked first): north's controller and hub end with it.
echo "QUIT" >&4
wait_for "$dir/north.log" "The database has changed." || fail "north's gateway did not ask about its change"
echo "NO" >&4
wait_for "$dir/sites/north/c1.log" "win38: ended" || fail "north's controller did not end with its gateway"
grep -qF "the database changes made since the last save are lost" "$dir/sites/north/c1.log" ||
    fail "north's controller did not say that the gateway's change is lost"
[ -e "$dir/sites/north/c1/WIN38.RAM.unsaved" ] || fail "north's controller took its unsaved mark away"
wait_for "$dir/link/site-north/hub.log" "the last instance has gone; the hub ends" || fail "north's hub did not end"
for ((i = 0; i < WAIT * 10; ++i)); do kill -0 "$north" 2> /dev/null || break; sleep 0.1; done
kill -0 "$north" 2> /dev/null && fail "north's site did not end"
echo "GLPUTFVAL 1104 3 = 23.5" >&5
wait_for "$dir/sites/south/c1.log" "GL: 1104[3,0,0,0] type 2: AOK" || fail "south stopped when north ended"
grep -qF "left: " "$dir/link/site-south/hub.log" && fail "south's hub lost an instance"

# South ends from its terminal's end of input, right after a change typed on its gateway: the
# change still reaches the controller, sent before the end of the connection.
echo "GLPUTFVAL 1104 4 = 24.5" >&5
exec 5>&-
wait_for "$dir/sites/south/c1.log" "GL: 1104[4,0,0,0] type 2: AOK" || fail "south's last change was lost at the end"
wait_for "$dir/sites/south/c1.log" "win38: ended" || fail "south's controller did not end with its gateway"
for ((i = 0; i < WAIT * 10; ++i)); do kill -0 "$south" 2> /dev/null || break; sleep 0.1; done
kill -0 "$south" 2> /dev/null && fail "south's site did not end"
echo "PASS"
