#!/bin/bash
# A gateway's file commands never remove or replace the files its controller holds while it
# runs, with real instances linked through the hub program, on the real clock.
#
#   held_files.sh WIN38 DATA_DIR
#
# The controller saves its image and then changes a value, so its data folder holds its lock
# "win38.lock", its image "WIN38.RAM" and the mark of its unsaved changes "WIN38.RAM.unsaved".
# From the gateway, FILECMD DELETE of the lock, WRITE over the image and RENAME of the mark are
# each refused on the controller (its log says why) and the gateway's half ends by its watchdog;
# the three files stay as they were, and a second controller started in the folder is still
# refused. Reading the image over stays as it is: the gateway gets a copy.
# Each command comes from a gateway of its own (Ethernet ports 1 and 2, modem), so that the three
# gateways' watchdogs (10 s each) run out side by side.
set -u
win38=$1
dir=$2
WAIT=60

logs="$dir/*.log $dir/link/hub.log"
. "$(dirname "$0")/link_lib.sh"

rm -rf "$dir"
mkdir -p "$dir/c" "$dir/g" "$dir/f" "$dir/m" || fail "cannot make $dir"
mkfifo "$dir/c.in" "$dir/g.in" "$dir/f.in" "$dir/m.in" || fail "cannot make the console pipes"
link_environment "$win38"
pids=()

start() { # folder args...
    local folder=$1
    shift
    (cd "$dir/$folder" && exec "$win38" "$@" < "$dir/$folder.in" > "$dir/$folder.log" 2>&1) &
    pids+=($!)
}

start c
exec 3> "$dir/c.in"
wait_for "$dir/c.log" "38 to 47 started HCONV:" || fail "the controller did not reach a hub it started"
echo "SAVERAM" >&3
wait_for_file "$dir/c/WIN38.RAM" || fail "SAVERAM saved no image"
echo "GLPUTFVAL 1104 1 = 11.5" >&3
wait_for_file "$dir/c/WIN38.RAM.unsaved" || fail "a change after SAVERAM left no mark"
lock=$(cat "$dir/c/win38.lock")
image=$(md5sum < "$dir/c/WIN38.RAM")

# One load at a time: the controller serves one gateway's database transfer while the others wait.
fd=4
for gw_address in "g 47.0.0.E" "f 47.0.0.F.2" "m 47.0.0.M.3"; do
    set -- $gw_address
    start "$1" "$2"
    eval "exec $fd> \"\$dir/$1.in\""
    fd=$((fd + 1))
    wait_for "$dir/$1.log" "Sending Percentage( 100 )" || fail "gateway $1 did not load its controller's database"
done

# A file of the gateway's own to write over the controller's image.
printf 'not an image' > "$dir/f/WIN38.RAM"
n=0
for gw_command in "4 DELETE win38.lock" "5 WRITE WIN38.RAM" "6 RENAME WIN38.RAM.unsaved gone.x"; do
    set -- $gw_command
    fd=$1
    shift
    echo "FILECMD $*" >&"$fd"
    wait_for "$dir/c.log" "ERROR: F$1 of $2 refused: it is" || fail "the controller did not refuse FILECMD $*"
    n=$((n + 1))
    wait_for_count "$dir/c.log" "ERROR File operation terminated." $n || fail "FILECMD $* did not end on the controller"
done
for gw in g f m; do
    wait_for "$dir/$gw.log" "ERROR File operation terminated." || fail "gateway $gw did not end its FILECMD"
done
[ "$(cat "$dir/c/win38.lock" 2>/dev/null)" = "$lock" ] || fail "the controller's lock was removed or replaced"
[ "$(md5sum < "$dir/c/WIN38.RAM")" = "$image" ] || fail "the controller's image was replaced"
[ -f "$dir/c/WIN38.RAM.unsaved" ] || fail "the mark of the controller's unsaved changes went"
[ -e "$dir/c/gone.x" ] && fail "the mark was renamed"
grep -q "Operation successful" "$dir/g.log" "$dir/f.log" "$dir/m.log" &&
    fail "a gateway was told a refused operation succeeded"

# A second controller in the folder is refused: the first one's lock still holds.
(cd "$dir/c" && exec "$win38" < /dev/null > "$dir/c2.log" 2>&1)
grep -qF "another win38 runs in the data folder" "$dir/c2.log" || fail "a second controller started in the live controller's folder"
[ -f "$dir/c/WIN38.RAM.unsaved" ] || fail "the second start removed the mark of the unsaved changes"

# Reading stays: the image comes over.
echo "FILECMD READ WIN38.RAM" >&4
wait_for "$dir/g.log" "Operation successful" || fail "the gateway could not read the controller's image"
cmp -s "$dir/c/WIN38.RAM" "$dir/g/WIN38.RAM" || fail "the image read over differs from the controller's"

kill -TERM "${pids[@]}" 2>/dev/null
sleep 0.5
kill -9 "${pids[@]}" 2>/dev/null
echo "PASS"
