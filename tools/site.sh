#!/bin/bash
# A small site, as `make site` starts it: a controller headless in the background (unit 0, the
# one controller number of this edition) and its gateway 47.0.0.E (unit 100) on this terminal,
# linked through the hub that the controller starts.
#
#   site.sh WIN38 FOLDER [GATEWAY ARGS...]
#
# The site lives in FOLDER: data folders c1 (the controller) and g (the gateway), the
# controller's log c1.log. With WIN38_SITE set the site lives in FOLDER/$WIN38_SITE instead, and
# its instances use that site's own link folder and hub, so several sites run side by side, each
# from its own terminal. The gateway starts once the controller has reached the hub (a
# controller that reaches none says so on its log, and the site ends with that line). When the
# gateway ends (Ctrl-C, QUIT, the end of its input) the controller ends with it; a controller
# that cannot start ends the site with its log's last lines.
set -u
if [ $# -lt 2 ]; then
    echo "usage: site.sh WIN38 FOLDER [GATEWAY ARGS...]" >&2
    exit 2
fi
win38=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
base=$2
shift 2
WAIT=60

site=${WIN38_SITE:-}
if [ -n "$site" ]; then
    # The same rule as the program's own for the site's link folder: the name becomes a folder.
    if ! [[ $site =~ ^[A-Za-z0-9_-]{1,32}$ ]]; then
        echo "ERROR: WIN38_SITE \"${site:0:40}\" is no site name (1 to 32 letters, digits, '-' or '_')" >&2
        exit 2
    fi
    case $site in
    c1 | g)
        echo "ERROR: WIN38_SITE \"$site\" names a folder of the site without a name; choose another name" >&2
        exit 2
        ;;
    esac
    base=$base/$site
fi
mkdir -p "$base/c1" "$base/g" || exit 2
cd "$base" || exit 2

pids=()
stop() {
    trap - EXIT INT TERM
    [ ${#pids[@]} -gt 0 ] || return
    kill -TERM "${pids[@]}" 2> /dev/null
    wait "${pids[@]}" 2> /dev/null
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts a controller in the background and waits until its start has ended: by then it has
# reached the site's hub (starting it when none runs) or said on its log that it reached none.
controller() { # name
    local name=$1 start=$SECONDS
    (cd "$name" && WIN38_HEADLESS=1 exec "$win38" < /dev/null > "../$name.log" 2>&1) &
    pids+=($!)
    while ((SECONDS - start < WAIT)); do
        if grep -qF "win38: running" "$name.log" 2> /dev/null; then
            grep -qF "no link hub reached" "$name.log" || return 0
            echo "ERROR: the controller in $base/$name reached no hub:" >&2
            grep -F "no link hub reached" "$name.log" >&2
            exit 1
        fi
        if ! kill -0 "${pids[-1]}" 2> /dev/null; then
            echo "ERROR: the controller in $base/$name ended at its start:" >&2
            tail -n 5 "$name.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    echo "ERROR: the controller in $base/$name had not ended its start after $((SECONDS - start)) s (see $base/$name.log)" >&2
    exit 1
}

controller c1
echo "win38 site${site:+ $site}: the controller in $base/c1 (log c1.log), its gateway here"
headless=${WIN38_HEADLESS:-$([ -n "${DISPLAY:-}" ] && echo 0 || echo 1)}
(cd g && WIN38_HEADLESS=$headless exec "$win38" 47.0.0.E "$@")
