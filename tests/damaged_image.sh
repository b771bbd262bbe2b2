#!/bin/bash
# Starts of the program with a damaged "WIN38.RAM", and termination signals during the start.
#
#   damaged_image.sh WIN38 DATA_DIR
#
# A good image is made first (a script sets a value and saves it). Then, for each damage (a
# flipped bit at several offsets, overwritten bytes, a truncated and an empty file), a headless
# start without a script must reach the console within seconds on the real clock, having
# refused the image, or answered the start-up check's box at once (saying so, with the box's
# text), or restored it (a changed value the check cannot see: the image has no checksum); SIGTERM then ends it with 0 and the damaged file is left
# as it was. A refused image is kept as WIN38.RAM.damaged, which the SAVERAM after the clear
# leaves as it was. A scripted start answers the box as any message box. Last, on a private X server
# the box waits for its key on the LCD window; SIGTERM, and in a second run SIGINT, end the
# program from inside that wait with 0, the image untouched.
set -u
win38=$1
dir=$2
START_SECONDS=30

fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$dir"
mkdir -p "$dir/config" "$dir/runtime" || fail "cannot make $dir"
cd "$dir" || fail "cannot enter $dir"
export TZ=America/New_York WIN38_INI=$dir/config/QRA47.INI XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime
unset WIN38_SCRIPT WIN38_CLOCK DISPLAY WAYLAND_DISPLAY

# Waits until the file holds the text; false after the time-out or when the process ended.
wait_for() { # file text seconds pid
    local i
    for ((i = 0; i < $3 * 10; ++i)); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        kill -0 "$4" 2>/dev/null || { grep -qF -- "$2" "$1" 2>/dev/null; return; }
        sleep 0.1
    done
    return 1
}

flip_bit() { # file offset bit
    local b
    b=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
    b=$((b ^ (1 << $3)))
    printf "$(printf '\\%03o' "$b")" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

overwrite() { # file offset count
    head -c "$3" /dev/zero | tr '\0' '\377' | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# The good image.
printf 'command PUTB 4810 = 12\ncommand SAVERAM\nquit\n' > make_image.txt
WIN38_HEADLESS=1 WIN38_CLOCK=virtual@2026-12-14T08:00:00 WIN38_SCRIPT=make_image.txt "$win38" \
    > make_image.log 2>&1 || { cat make_image.log; fail "the good image could not be made"; }
cp WIN38.RAM good.ram || fail "no WIN38.RAM was saved"
size=$(stat -c %s good.ram)
[ "$size" -gt 1000 ] || fail "the saved image is only $size bytes"

# One headless start of the damaged image now in WIN38.RAM, ended by SIGTERM at the console.
start_headless() { # label
    local label=$1 pid rc
    cp WIN38.RAM "$label.ram"
    rm -f WIN38.RAM.damaged*
    WIN38_HEADLESS=1 "$win38" < /dev/null > "$label.log" 2>&1 &
    pid=$!
    if ! wait_for "$label.log" "win38: running" "$START_SECONDS" "$pid"; then
        kill -KILL "$pid" 2>/dev/null
        cat "$label.log"
        fail "$label: the start did not reach the console within $START_SECONDS s"
    fi
    kill -TERM "$pid"
    wait "$pid"
    rc=$?
    [ "$rc" -eq 0 ] || { cat "$label.log"; fail "$label: SIGTERM ended the run with $rc"; }
    if grep -qF 'ERROR: could not restore non-Runtime DB from WIN38.RAM' "$label.log"; then
        grep -qF 'DB cleared (WIN38.RAM not restored)' "$label.log" || { cat "$label.log"; fail "$label: no clear after the refused image"; }
        grep -qF 'no prior DB existed' "$label.log" && { cat "$label.log"; fail "$label: the refused image was called a first start"; }
        grep -qF 'WIN38.RAM (the file is kept as WIN38.RAM.damaged; SAVERAM writes a new WIN38.RAM)' "$label.log" ||
            { cat "$label.log"; fail "$label: the kept copy was not named"; }
        cmp -s WIN38.RAM.damaged "$label.ram" || fail "$label: the kept copy is not the refused image"
    elif grep -qF 'message box "Database start": ' "$label.log"; then
        grep -qE 'no display and no script to press a key: the start takes key [19] and goes on' "$label.log" ||
            { cat "$label.log"; fail "$label: the box was not answered at once"; }
        grep -qE 'Press key [19] to (CLEAR|AUTO-CONVERT)' "$label.log" || { cat "$label.log"; fail "$label: no box text"; }
    elif ! grep -qE 'Restored [0-9]+ SRAM params from WIN38.RAM' "$label.log"; then
        cat "$label.log"
        fail "$label: neither refused, nor checked, nor restored by the start"
    fi
    grep -qF 'Waiting for a key' "$label.log" && { cat "$label.log"; fail "$label: the start waited for a key"; }
    cmp -s WIN38.RAM "$label.ram" || fail "$label: the image file was changed"
    echo "ok: $label"
}

damage() { # label, then the commands that damage a fresh copy of the good image
    local label=$1
    shift
    cp good.ram WIN38.RAM
    "$@"
    start_headless "$label"
}

damage flip_quarter flip_bit WIN38.RAM $((size / 4)) 2
damage flip_half flip_bit WIN38.RAM $((size / 2)) 0
damage flip_three_quarters flip_bit WIN38.RAM $((size * 3 / 4)) 5
damage flip_near_start flip_bit WIN38.RAM 60 1
damage overwrite_start overwrite WIN38.RAM 100 8
damage overwrite_half overwrite WIN38.RAM $((size / 2)) 4
damage overwrite_third overwrite WIN38.RAM $((size / 3)) 6
damage truncated_half truncate -s $((size / 2)) WIN38.RAM
damage truncated_start truncate -s 100 WIN38.RAM
damage empty truncate -s 0 WIN38.RAM

# The refused image is kept beside it: neither the next start that refuses it again nor the
# SAVERAM after the clear writes over the kept copy, and the saved image is restored after that.
cp good.ram WIN38.RAM
truncate -s $((size / 2)) WIN38.RAM
start_headless kept_first
printf 'command SAVERAM\nquit\n' > save_after_clear.txt
WIN38_HEADLESS=1 WIN38_CLOCK=virtual@2026-12-14T08:00:00 WIN38_SCRIPT=save_after_clear.txt "$win38" \
    > save_after_clear.log 2>&1 || { cat save_after_clear.log; fail "save after the clear: the run failed"; }
grep -qF 'kept as WIN38.RAM.damaged;' save_after_clear.log || { cat save_after_clear.log; fail "save after the clear: not refused"; }
cmp -s WIN38.RAM kept_first.ram && fail "save after the clear: SAVERAM did not write the image"
cmp -s WIN38.RAM.damaged kept_first.ram || fail "save after the clear: the kept copy changed"
[ -e WIN38.RAM.damaged.2 ] && fail "save after the clear: the same image was kept twice"
printf 'quit\n' > after_save.txt
WIN38_HEADLESS=1 WIN38_CLOCK=virtual@2026-12-14T08:00:00 WIN38_SCRIPT=after_save.txt "$win38" \
    > after_save.log 2>&1 || { cat after_save.log; fail "after the save: the run failed"; }
grep -qE 'Restored [0-9]+ SRAM params from WIN38.RAM' after_save.log || { cat after_save.log; fail "after the save: not restored"; }
cmp -s WIN38.RAM.damaged kept_first.ram || fail "after the save: the kept copy changed"
echo "ok: kept after SAVERAM"

# Bytes overwritten early in the image leave it readable but fail the start-up check, which
# asks for key 9 to clear: the answer is taken at once, without a script and with one.
grep -qF 'Press key 9 to CLEAR the database.' overwrite_start.log || fail "overwrite_start: not the clear box"
cp good.ram WIN38.RAM
overwrite WIN38.RAM 100 8
printf 'advance 2\nexpect lcd 2 Main Menu\nquit\n' > scripted.txt
WIN38_HEADLESS=1 WIN38_CLOCK=virtual@2026-12-14T08:00:00 WIN38_SCRIPT=scripted.txt "$win38" \
    > scripted.log 2>&1 || { cat scripted.log; fail "scripted: the run failed"; }
grep -qF 'script: "Database start" answered Key 9 without a scripted answer' scripted.log ||
    { cat scripted.log; fail "scripted: the box was not answered as a message box"; }
echo "ok: scripted"

# With a display the box waits for its key; a termination signal ends the program from there.
command -v Xvfb > /dev/null || fail "Xvfb is missing (apt-get install -y xvfb)"
printf '[Win 38]\nPcPrintfFile=1\nLCDstyle=2\n' > config/QRA47.INI
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> display.txt 2> xvfb.log &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for ((i = 0; i < 100; ++i)); do
    [ -s display.txt ] && break
    sleep 0.1
done
[ -s display.txt ] || fail "Xvfb did not start: $(cat xvfb.log)"
display=:$(head -n1 display.txt)
for sig in TERM INT; do
    cp good.ram WIN38.RAM
    overwrite WIN38.RAM 100 8
    cp WIN38.RAM window.ram
    rm -f sim38.out
    # The leak check at the end of a signalled run with the windows loaded stops Qt's threads and
    # its tracer faults under the sanitizer build; this run checks the signal path, not leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    DISPLAY=$display QT_ACCESSIBILITY=0 DBUS_SESSION_BUS_ADDRESS=disabled: "$win38" > "window_$sig.log" 2>&1 &
    pid=$!
    if ! wait_for sim38.out "Waiting for a key to continue the database start" "$START_SECONDS" "$pid"; then
        kill -KILL "$pid" 2>/dev/null
        cat "window_$sig.log" sim38.out
        fail "window $sig: the box did not wait for its key"
    fi
    kill -"$sig" "$pid"
    wait "$pid"
    rc=$?
    [ "$rc" -eq 0 ] || { cat "window_$sig.log" sim38.out; fail "window $sig: the run ended with $rc"; }
    grep -qF "win38: ended by signal" sim38.out || { cat sim38.out; fail "window $sig: no end line"; }
    cmp -s WIN38.RAM window.ram || fail "window $sig: the image file was changed"
    echo "ok: window $sig"
done
echo "passed"
