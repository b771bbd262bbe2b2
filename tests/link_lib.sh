# What the scripts of linked instances share: waiting for a line and failing with the logs.
# The script sets `dir`, `WAIT` (seconds), `pids` (the processes it started) and `logs` (the
# log files shown on failure, globs allowed).

fail() {
    echo "FAIL: $*"
    local f
    for f in $logs; do [ -f "$f" ] && { echo "== $f"; tail -n 20 "$f"; }; done
    kill -9 "${pids[@]}" 2>/dev/null
    exit 1
}

# Waits until the file holds the text; false after the time-out.
wait_for() { # file text
    local i
    for ((i = 0; i < WAIT * 10; ++i)); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
