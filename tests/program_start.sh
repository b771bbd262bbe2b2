#!/bin/bash
# The program's first contact and its ways of ending, with real processes:
#
#   program_start.sh WIN38 DATA_DIR
#
# - --help, -h and --version answer and end without starting: nothing is made in the folder;
# - a fresh data folder receives the shipped device description library;
# - a second program started in a folder that one runs in is refused, naming the first; once
#   the first has ended, or was killed, the folder can be used again (no stale lock);
# - a run killed with unsaved changes: the next start removes the temporary files it left while
#   writing and says in one line that it ended without SAVERAM; a start after a saved run says
#   nothing of the kind;
# - a folder that cannot be written is named at start;
# - the headless console ends on QUIT, EXIT or BYE and on the end of its input; with unsaved
#   changes QUIT asks first (YES saves the image, which the next start restores, NO ends
#   without it, CANCEL goes on; a gateway's YES asks the Save Database dialog's questions line by
#   line), and the end of input says what is lost;
# - Ctrl-C (SIGINT) and SIGTERM say what is lost;
# - a plain start writes no developer lines of the link;
# - an invalid LCD style in the settings is written back as 0;
# - a console line that pumps the loop runs once, and the lines after it run after it; an Esc
#   typed after it stops a generator that offers it.
set -u
win38=$1
dir=$2
WAIT_SECONDS=60

fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$dir"
mkdir -p "$dir" || fail "cannot make $dir"
cd "$dir" || fail "cannot enter $dir"
export TZ=America/New_York WIN38_HEADLESS=1 WIN38_HUB=none
unset WIN38_SCRIPT WIN38_CLOCK DISPLAY WAYLAND_DISPLAY

# Each case gets a folder of its own with its own settings file and link folder.
use_folder() { # name
    mkdir -p "$dir/$1/data" "$dir/$1/config" "$dir/$1/runtime"
    export WIN38_INI=$dir/$1/config/QRA47.INI XDG_CONFIG_HOME=$dir/$1/config XDG_RUNTIME_DIR=$dir/$1/runtime
    export WIN38_RUNTIME=$dir/$1/runtime/win38
    cd "$dir/$1/data" || fail "cannot enter $dir/$1/data"
}

# Waits until the file holds the text; false after the time-out or when the process ended.
wait_for() { # file text pid
    local i
    for ((i = 0; i < WAIT_SECONDS * 10; ++i)); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        kill -0 "$3" 2>/dev/null || { grep -qF -- "$2" "$1" 2>/dev/null; return; }
        sleep 0.1
    done
    return 1
}

# Runs the program with the lines on its standard input; the exit code must be 0.
run_with_input() { # log input [args...]
    local log=$1 input=$2
    shift 2
    printf '%b' "$input" | timeout 120 "$win38" "$@" > "$log" 2>&1
    local rc=$?
    [ "$rc" -eq 0 ] || { cat "$log"; fail "$log: the run ended with $rc"; }
}

must_hold() { # log text
    grep -qF -- "$2" "$1" || { cat "$1"; fail "$1 lacks: $2"; }
}
must_lack() { # log text
    grep -qF -- "$2" "$1" && { cat "$1"; fail "$1 holds: $2"; }
    return 0
}

# --help, -h and --version: an answer, exit code 0, and nothing made.
use_folder help
for arg in --help -h --version; do
    "$win38" "$arg" > "../out$arg.txt" 2>&1 || fail "$arg ended with $?"
done
must_hold ../out--help.txt "Usage: win38"
must_hold ../out--help.txt "WIN38_HEADLESS=1"
must_hold ../out--help.txt "47.a.b.L[.n]"
cmp -s ../out--help.txt ../out-h.txt || fail "-h and --help answer differently"
grep -qE '^win38 R[0-9]{2}\.[0-9]{3}' ../out--version.txt || { cat ../out--version.txt; fail "no version line"; }
[ -z "$(ls -A .)" ] || fail "--help made files: $(ls -A .)"
[ -z "$(ls -A ../config)" ] || fail "--help made settings: $(ls -A ../config)"
echo "ok: help and version"

# A fresh folder: the device description library arrives, and no developer line of the link
# is written.
use_folder fresh
run_with_input ../fresh.log 'HELP\n'
[ -f device.lst ] || fail "the fresh folder got no device.lst"
must_hold ../fresh.log "the data folder had no device description library"
must_lack ../fresh.log "Could not read device.lst"
must_lack ../fresh.log "SIZEOF"
must_lack ../fresh.log "HCONV"
must_lack ../fresh.log "LONG TEXT"
# End of input ended the run; nothing was changed, so nothing is said to be lost.
must_hold ../fresh.log "win38: end of input"
must_lack ../fresh.log "are lost"
echo "ok: fresh folder"

# An LCD style the program does not know is written back as the style it runs (0, drawn in
# the window); a known one is kept.
use_folder style
printf '[Win 38]\nLCDstyle=7\n' > ../config/QRA47.INI
run_with_input ../style.log 'QUIT\n'
grep -qx 'LCDstyle=0' ../config/QRA47.INI || { cat ../config/QRA47.INI; fail "the invalid LCD style 7 was not written back as 0"; }
printf '[Win 38]\nLCDstyle=4\n' > ../config/QRA47.INI
run_with_input ../style4.log 'QUIT\n'
grep -qx 'LCDstyle=4' ../config/QRA47.INI || { cat ../config/QRA47.INI; fail "the LCD style 4 was not kept"; }
echo "ok: the LCD style setting"

# QUIT, EXIT and BYE end a session without changes at once.
for word in QUIT exit Bye; do
    run_with_input "../$word.log" "HELP\n$word\nHELP\n"
    must_hold "../$word.log" "win38: shutting down"
    must_lack "../$word.log" "Do you want to save it"
done
echo "ok: end words"

# With a change, QUIT asks: CANCEL goes on, NO ends without saving, YES saves the image.
use_folder warn
run_with_input ../cancel.log 'PUTB 4810 = 12\nQUIT\nCANCEL\nGETB 4810\n'
must_hold ../cancel.log "Do you want to save it to disk?"
must_hold ../cancel.log "win38: the run goes on"
must_hold ../cancel.log "GETB(4810) = 12"
must_hold ../cancel.log "win38: end of input: the database changes made since the last save are lost"
[ -f WIN38.RAM ] && fail "CANCEL and the end of input saved the image"
run_with_input ../no.log 'PUTB 4810 = 12\nQUIT\nno\n'
must_hold ../no.log "ended without saving: the database changes made since the last save are lost"
[ -f WIN38.RAM ] && fail "NO saved the image"
run_with_input ../yes.log 'PUTB 4810 = 12\nQUIT\nyes\nGETB 4810\n'
must_hold ../yes.log ": WIN38.RAM"      # the trace of the save names the image
must_lack ../yes.log "GETB(4810)"      # nothing runs after the end
[ -f WIN38.RAM ] || fail "YES saved no image"
run_with_input ../after_yes.log 'GETB 4810\n'
must_hold ../after_yes.log "GETB(4810) = 12"
echo "ok: the exit warning of the console"

# A gateway's YES asks the Save Database dialog's questions on the console: the name (a bad one
# asked again), the description, and before an existing snapshot is overwritten whether to
# (CANCEL asks the name again, OK overwrites); Esc cancels and the run goes on.
use_folder gateway_save
run_with_input ../gw1.log 'PUTB 4810 = 12\nQUIT\nYES\nBad Name!\nsite1\nmy store\n' 47.0.0.E
must_hold ../gw1.log "win38: File Name"
must_hold ../gw1.log "Invalid File Name"
must_hold ../gw1.log "to: SITE1.S38"
must_hold ../gw1.log "win38: ended"
[ "$(head -c 9 SITE1.S38 | tr -d '\0')" = "my store" ] || fail "SITE1.S38 does not hold the description typed"
run_with_input ../gw2.log 'PUTB 4810 = 13\nQUIT\nYES\nsite1\nsecond\nCANCEL\nsite2\nsecond\n' 47.0.0.E
must_hold ../gw2.log "OK to overwrite existing file: SITE1"
must_hold ../gw2.log "to: SITE2.S38"
[ "$(head -c 9 SITE1.S38 | tr -d '\0')" = "my store" ] || fail "CANCEL overwrote SITE1.S38"
run_with_input ../gw3.log 'PUTB 4810 = 14\nQUIT\nYES\n\033\nGETB 4810\nQUIT\nYES\nsite1\nthird\nOK\n' 47.0.0.E
must_hold ../gw3.log "ERROR: the database was not saved; the run goes on"
must_hold ../gw3.log "GETB(4810) = 14"
[ "$(head -c 6 SITE1.S38 | tr -d '\0')" = "third" ] || fail "OK did not overwrite SITE1.S38"
echo "ok: a gateway's save on the console"

# A signal says what is lost.
for sig in INT TERM; do
    mkfifo "../in_$sig"
    "$win38" < "../in_$sig" > "../sig_$sig.log" 2>&1 &
    pid=$!
    exec 3> "../in_$sig"
    wait_for "../sig_$sig.log" "win38: running" "$pid" || { cat "../sig_$sig.log"; fail "$sig: no start"; }
    echo "PUTB 4810 = 14" >&3
    wait_for "../sig_$sig.log" "4810" "$pid" || { cat "../sig_$sig.log"; fail "$sig: the change was not made"; }
    kill -"$sig" "$pid"
    wait "$pid"
    rc=$?
    exec 3>&-
    [ "$rc" -eq 0 ] || { cat "../sig_$sig.log"; fail "$sig ended the run with $rc"; }
    must_hold "../sig_$sig.log" "the database changes made since the last save are lost"
done
echo "ok: signals"

# One program in a folder at a time; the lock goes with the process, however it ends.
use_folder lock
mkfifo ../in_first
"$win38" < ../in_first > ../first.log 2>&1 &
first=$!
exec 3> ../in_first
wait_for ../first.log "win38: running" "$first" || { cat ../first.log; fail "the first program did not start"; }
"$win38" < /dev/null > ../second.log 2>&1
rc=$?
[ "$rc" -ne 0 ] || { cat ../second.log; fail "the second program in the folder was not refused"; }
must_hold ../second.log "ERROR: another win38 runs in the data folder"
must_hold ../second.log "(process $first)"
must_lack ../second.log "win38: running"
echo "QUIT" >&3
exec 3>&-
wait "$first" || fail "the first program ended with $?"
run_with_input ../third.log 'QUIT\n'
# Killed: no clean end, and still no stale lock.
"$win38" < /dev/null > ../killed.log 2>&1 &
killed=$!
wait_for ../killed.log "win38: running" "$killed" || { cat ../killed.log; fail "the program to kill did not start"; }
kill -KILL "$killed"
wait "$killed" 2>/dev/null
run_with_input ../after_kill.log 'QUIT\n'
must_lack ../after_kill.log "another win38 runs"
echo "ok: folder lock"

# A run killed with a change it never saved. The temporaries it would leave when killed in the
# middle of writing the image and the history state carry its process number.
use_folder leftovers
run_with_input ../saved.log 'PUTB 4810 = 15\nSAVERAM\nQUIT\n'
[ -f WIN38.RAM ] || { cat ../saved.log; fail "SAVERAM saved no image"; }
[ -f WIN38.RAM.unsaved ] && fail "a saved run left the unsaved mark"
mkfifo ../in_leftovers
"$win38" < ../in_leftovers > ../to_kill.log 2>&1 &
victim=$!
exec 3> ../in_leftovers
wait_for ../to_kill.log "win38: running" "$victim" || { cat ../to_kill.log; fail "the run to kill did not start"; }
must_lack ../to_kill.log "ended without SAVERAM"
echo "PUTB 4810 = 16" >&3
for ((i = 0; i < WAIT_SECONDS * 10; ++i)); do [ -f WIN38.RAM.unsaved ] && break; sleep 0.1; done
[ -f WIN38.RAM.unsaved ] || { cat ../to_kill.log; fail "the change made no unsaved mark"; }
kill -KILL "$victim"
wait "$victim" 2>/dev/null
exec 3>&-
: > "WIN38.RAM.tmp.$victim"
: > "histstate.hst.tmp.$victim"
run_with_input ../after_leftovers.log 'GETB 4810\nQUIT\n'
must_hold ../after_leftovers.log "removed the temporary files of a run that ended while writing: WIN38.RAM.tmp.$victim, histstate.hst.tmp.$victim"
must_hold ../after_leftovers.log "win38: the last run in this folder ended without SAVERAM"
must_hold ../after_leftovers.log "GETB(4810) = 15"     # the saved image, not the lost change
leftover=$(ls -A | grep -E '\.tmp\.[0-9]+$|^WIN38\.RAM\.unsaved$')
[ -z "$leftover" ] || fail "left after the next start: $leftover"
run_with_input ../quiet.log 'QUIT\n'
must_lack ../quiet.log "ended without SAVERAM"
must_lack ../quiet.log "removed the temporary files"
echo "ok: a killed run's leftovers"

# A script's SAVERAM just before its end leaves no unsaved mark, with the control tasks running.
use_folder script_save
printf 'advance 2\ncommand STARTR\ncommand PUTB 4810 = 17\nadvance 2\ncommand SAVERAM\nquit\n' > ../save.txt
WIN38_SCRIPT=../save.txt WIN38_CLOCK=virtual@2026-12-14T08:58:00 timeout 120 "$win38" > ../script_save.log 2>&1 ||
    { cat ../script_save.log; fail "the saving script ended with $?"; }
must_hold ../script_save.log "to: WIN38.RAM"
[ -f WIN38.RAM.unsaved ] && { cat ../script_save.log; fail "a script's SAVERAM then quit left the unsaved mark"; }
run_with_input ../after_script_save.log 'GETB 4810\nQUIT\n'
must_lack ../after_script_save.log "ended without SAVERAM"
must_hold ../after_script_save.log "GETB(4810) = 17"
# A run that ended unsaved with no image at all: the next start says it begins cleared.
rm -f WIN38.RAM
: > WIN38.RAM.unsaved
run_with_input ../no_image.log 'QUIT\n'
must_hold ../no_image.log "ended without SAVERAM and there is no WIN38.RAM: its database changes are lost and this start begins with a cleared database"
must_lack ../no_image.log "which this start restores"
echo "ok: a script's SAVERAM at its end; an unsaved end without an image"

# A command that pumps the loop while it works (the text generators) runs once, and a line that
# comes while it runs waits and stays a line of its own: piped at once, and typed later.
use_folder generator
mkdir -p ../Database
run_with_input ../generator.log 'DBTXT\nPDESC 4829\n'
[ "$(grep -c 'DBTXT is running' ../generator.log)" -eq 1 ] || { cat ../generator.log; fail "piped DBTXT ran more than once"; }
must_hold ../generator.log "DBTXT completed successfully"
must_hold ../generator.log "4829(0,0,0): syst_store_name"
must_lack ../generator.log "ERROR"
mkfifo ../typed.fifo
timeout 120 "$win38" < ../typed.fifo > ../typed.log 2>&1 &
pid=$!
exec 7> ../typed.fifo
printf 'DBTXT\n' >&7
wait_for ../typed.log "DBTXT is running" $pid || { cat ../typed.log; fail "DBTXT did not start"; }
printf 'PDESC 4829\n' >&7
exec 7>&-
wait $pid || { cat ../typed.log; fail "the typed run ended with $?"; }
[ "$(grep -c 'DBTXT is running' ../typed.log)" -eq 1 ] || { cat ../typed.log; fail "typed DBTXT ran more than once"; }
must_hold ../typed.log "4829(0,0,0): syst_store_name"
must_lack ../typed.log "Unknown command"
echo "ok: a generator runs once and the next line stays its own"

# Esc stops a generator that says "(press ESC to abort)", also when it comes with the line.
run_with_input ../abort.log 'DBTXT\n\033\nPDESC 4829\n'
must_hold ../abort.log "DBTXT is running.. (press ESC to abort)"
must_hold ../abort.log "Aborted DBTXT (user hit ESC)"
must_lack ../abort.log "DBTXT completed successfully"
must_hold ../abort.log "4829(0,0,0): syst_store_name"
# An Esc before a command is not the command's: the next generator runs to its end.
run_with_input ../esc_before.log '\033\nDBTXT\n'
must_hold ../esc_before.log "DBTXT completed successfully"
must_lack ../esc_before.log "Aborted"
echo "ok: Esc stops a generator"

# A folder that cannot be written is named at start (run as an unprivileged user, as root may
# write anywhere).
if [ "$(id -u)" -eq 0 ] && command -v setpriv > /dev/null; then
    use_folder readonly
    cd "$dir/readonly" || fail "no readonly folder"
    chown -R 65534:65534 config runtime
    chmod 0555 data
    chmod 0755 "$dir" "$dir/readonly"
    cd data || fail "cannot enter the read-only folder"
    printf 'QUIT\n' | setpriv --reuid=65534 --regid=65534 --clear-groups "$win38" > ../ro.log 2>&1 ||
        { cat ../ro.log; fail "the run in the read-only folder ended with $?"; }
    must_hold ../ro.log "WARNING: the data folder $dir/readonly/data cannot be written"
    echo "ok: read-only folder"
else
    echo "skipped: read-only folder (needs root and setpriv to run as another user)"
fi
echo "passed"
