#!/usr/bin/env python3
"""Resident memory of a running headless controller.

Starts the program RUNS times (default 5) in a fresh data folder, with the session console on a
pipe kept open and the real clock, waits SECONDS (default 3) and reads the process's VmRSS,
RssAnon (its own written pages) and RssFile (program and libraries) from /proc. Then the same
with a kept database: the folder's first run saves "WIN38.RAM" (SAVERAM) and ends, the measured
run restores it. Prints the median and the range of each. Usage:

    python3 bench/resident_memory.py [PROGRAM [RUNS [SECONDS]]]     (default build/release/win38)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def status(pid):
    values = {}
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile"):
                values[key] = int(rest.split()[0])
    return values


def one_run(program, folder, kept, seconds):
    data = os.path.join(folder, "38")
    os.makedirs(data, exist_ok=True)
    env = dict(os.environ, WIN38_HEADLESS="1", WIN38_INI=os.path.join(folder, "QRA47.INI"),
               WIN38_RUNTIME=os.path.join(folder, "run"), TZ="America/New_York")
    env.pop("WIN38_SCRIPT", None)
    env.pop("WIN38_CLOCK", None)
    if kept:
        subprocess.run([program], cwd=data, env=env, input=b"SAVERAM\nQUIT\n",
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=60)
        if not os.path.exists(os.path.join(data, "WIN38.RAM")):
            sys.exit("ERROR: the first run did not save WIN38.RAM")
    child = subprocess.Popen([program], cwd=data, env=env, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    if child.poll() is not None:
        sys.exit(f"ERROR: {program} ended early with {child.returncode}")
    values = status(child.pid)
    child.stdin.write(b"QUIT\n")
    child.stdin.close()
    child.wait(timeout=60)
    return values


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release/win38")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 3.0
    for kept in (False, True):
        rows = []
        for _ in range(runs):
            with tempfile.TemporaryDirectory(prefix="win38_rss_") as folder:
                rows.append(one_run(program, folder, kept, seconds))
        parts = []
        for key in ("VmRSS", "RssAnon", "RssFile"):
            v = [r[key] / 1024 for r in rows]
            parts.append(f"{key} {statistics.median(v):.1f} MB ({min(v):.1f}-{max(v):.1f})")
        what = "kept database restored" if kept else "fresh database"
        print(f"headless controller, {what} ({runs} runs): " + ", ".join(parts))


if __name__ == "__main__":
    main()
