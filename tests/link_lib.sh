# What the scripts of linked instances share: waiting for a line, a count of lines or a file,
# and failing with the logs.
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

# Waits until the file exists; false after the time-out.
wait_for_file() { # file
    local i
    for ((i = 0; i < WAIT * 10; ++i)); do
        [ -f "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits until the file holds the text at least count times; false after the time-out.
wait_for_count() { # file text count
    local i
    for ((i = 0; i < WAIT * 10; ++i)); do
        [ "$(grep -cF -- "$2" "$1" 2>/dev/null)" -ge "$3" ] && return 0
        sleep 0.1
    done
    return 1
}

# The environment every linked instance of a script runs in: headless, in New York time, with
# its link folder under dir, the hub beside the program, the received changes and the link's
# transfers traced (dir/config/QRA47.INI), and nothing of the caller's clock, script, display or
# site. Makes dir/config.
link_environment() { # win38
    mkdir -p "$dir/config" || fail "cannot make $dir/config"
    printf '[Win 38]\nMonGlPut=1\nMon47Load=1\n' > "$dir/config/QRA47.INI"
    export TZ=America/New_York WIN38_INI=$dir/config/QRA47.INI WIN38_RUNTIME=$dir/link WIN38_HEADLESS=1
    export WIN38_HUB=$(dirname "$1")/win38_hub
    unset WIN38_SCRIPT WIN38_CLOCK DISPLAY WAYLAND_DISPLAY WIN38_SITE
}

# A fresh dir with a data folder and a console pipe (dir/NAME.in) for each name.
console_folders() { # names...
    rm -rf "$dir"
    local p
    for p in "$@"; do
        mkdir -p "$dir/$p" && mkfifo "$dir/$p.in" || fail "cannot make the folder and console pipe of $p"
    done
}

# Starts the program in dir/FOLDER with its console on dir/FOLDER.in and its output in
# dir/FOLDER.log, and adds it to pids. The script sets win38.
start_console() { # folder args...
    local folder=$1
    shift
    (cd "$dir/$folder" && exec "$win38" "$@" < "$dir/$folder.in" > "$dir/$folder.log" 2>&1) &
    pids+=($!)
}
