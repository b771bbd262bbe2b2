#!/bin/bash
# Runs libFuzzer targets of build/fuzz, each for a given time, one after the other.
#   fuzz/run_fuzz.sh SECONDS TARGET...       (TARGET: console, import, ... without "_fuzz")
# Each target starts from its committed corpus fuzz/corpus/TARGET and keeps what it finds in
# build/fuzz/corpus/TARGET (the committed corpus is never written). Crash inputs (and slow
# ones, which do not fail the run) go to build/fuzz/crashes/TARGET/, the log to
# build/fuzz/logs/TARGET.log. A summary line per
# target is printed; the exit status is 1 when any target found a crash.
# FUZZ_JOBS (default 1) runs that many targets at the same time; FUZZ_FLAGS adds libFuzzer
# options (e.g. FUZZ_FLAGS=-max_len=4096).
set -u
seconds=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
jobs=${FUZZ_JOBS:-1}

run_one() {
    name=$1
    exe=$build/${name}_fuzz
    if [ ! -x "$exe" ]; then
        echo "$name: no program $exe" >&2
        return 1
    fi
    mkdir -p "$build/corpus/$name" "$build/crashes/$name" "$build/logs"
    log=$build/logs/$name.log
    # Absolute names throughout: some targets change their current folder.
    "$exe" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$name/" ${FUZZ_FLAGS:-} \
        "$build/corpus/$name" "$root/fuzz/corpus/$name" >"$log" 2>&1
    status=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    # Slow units are kept for a look but are no failure; crashes, leaks, time-outs and memory are.
    crashes=$(find "$build/crashes/$name" -type f ! -name 'slow-unit-*' | wc -l)
    slow=$(find "$build/crashes/$name" -type f -name 'slow-unit-*' | wc -l)
    echo "$name: ${seconds}s, ${execs:-?} execs, coverage ${cov:-?} counters, $crashes crash inputs, $slow slow inputs, exit $status (log $log)"
    [ "$status" -eq 0 ] && [ "$crashes" -eq 0 ]
}

failed=0
for name in "$@"; do
    if [ "$jobs" -le 1 ]; then
        run_one "$name" || failed=1
    else
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || failed=1; done
        run_one "$name" &
    fi
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || failed=1; done
exit $failed
