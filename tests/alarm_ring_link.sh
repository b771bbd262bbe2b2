#!/bin/bash
# The alarm rings of linked units, with real instances linked through the hub on the real clock.
#
#   alarm_ring_link.sh WIN38 DATA_DIR
#
# A controller and its gateway keep the same active-alarm ring and the same alarm information
# ring: the alarm task writes every entry of both globally, and the link forwards the writes.
# The controller raises its test alarm (system alarm 72, action normal) and reports it to its
# dial-out destination 1 (a number, the system route, a schedule of the whole day) through the
# simulated modem, whose answers the alarm task logs in the information ring. The gateway then
# holds the controller's ring entry (count, type, status, reference number) and the same
# information ring (count, cursor, the first event code); its own trace shows the received
# writes ("GL: 7000...", "GL: 7650...").
set -u
win38=$1
dir=$2
WAIT=60

logs="$dir/*.log $dir/link/hub.log"
. "$(dirname "$0")/link_lib.sh"

console_folders c g
link_environment "$win38"
pids=()

start_console c
exec 3> "$dir/c.in"
wait_for "$dir/c.log" "38 to 47 started HCONV:" || fail "the controller did not reach a hub it started"
start_console g 47.0.0.E
exec 4> "$dir/g.in"
wait_for "$dir/g.log" "Sending Percentage( 100 )" || fail "the gateway did not load its controller's database"

# The value the console of an instance prints for a read, waited for.
value_of() { # folder read-command pattern
    echo "$2" >&"$fd"
    local i line
    for ((i = 0; i < WAIT * 10; ++i)); do
        line=$(grep -F "$3" "$dir/$1.log" | tail -n 1)
        [ -n "$line" ] && { echo "${line##* = }"; return 0; }
        sleep 0.1
    done
    return 1
}
read_both() { # read-command pattern: the controller's and the gateway's values must agree
    local c g
    fd=3; c=$(value_of c "$1" "$2") || fail "the controller did not answer $1"
    fd=4; g=$(value_of g "$1" "$2") || fail "the gateway did not answer $1"
    [ "$c" = "$g" ] || fail "$1: the controller holds $c, the gateway $g"
    echo "$c"
}

# Destination 1 dials through the simulated modem of this unit, for system alarms, all day.
for line in "PUTVAL 5617 = 1" "PUTS 5012 1 = 5550100" "PUTVAL 7080 1 = 1" "PUTVAL 5014 1 1 = 1" \
            "PUTVAL 5015 1 1 = 0" "PUTVAL 5016 1 1 = 5947" "PUTVAL 5017 1 1 = 127" "PUTVAL 7611 = 2" \
            "ALARMS 72 0 0 0 1"; do
    echo "$line" >&3
done
wait_for "$dir/g.log" "GL: 7000[0,0,0,0]" || fail "the controller's ring count did not reach the gateway"
wait_for "$dir/g.log" "GL: 7650[0,0,0,0]" || fail "the controller's information ring did not reach the gateway"
sleep 3  # the call's later steps

[ "$(read_both "GETVAL 7000" "GEIV(7000) = ")" = 1 ] || fail "the ring of the two does not hold one alarm"
[ "$(read_both "GETVAL 7004 1" "GEIV(7004,1) = ")" = 72 ] || fail "the ring entry is not the test alarm"
[ "$(read_both "GETVAL 7008 1" "GEIV(7008,1) = ")" = 1 ] || fail "the ring entry is not active"
read_both "GETVAL 9182 1" "GEIV(9182,1) = " > /dev/null
count=$(read_both "GETVAL 7650" "GEIV(7650) = ")
[ "$count" -ge 1 ] || fail "the information ring holds no event"
read_both "GETVAL 7651" "GEIV(7651) = " > /dev/null
read_both "GETVAL 7652 1" "GEIV(7652,1) = " > /dev/null
read_both "GETVAL 7653 1" "GEIV(7653,1) = " > /dev/null
grep -q "ERROR" "$dir/c.log" "$dir/g.log" && fail "an instance reported an error: $(grep -h -m3 ERROR "$dir/c.log" "$dir/g.log")"

kill -TERM "${pids[@]}" 2>/dev/null
sleep 0.5
kill -9 "${pids[@]}" 2>/dev/null
echo "PASS"
