#!/usr/bin/env python3
"""Start-up of a headless controller as a whole process: from exec to the first drawn screen.

Runs the program RUNS times (default 20), each in a fresh data folder, on the virtual clock,
with a test script that waits for the main menu on the LCD and quits. Prints the median and the
best wall time of the whole process (start, firmware start, first screen, orderly end) and the
median peak resident memory (ru_maxrss). Usage:

    python3 bench/headless_start.py [PROGRAM [RUNS]]     (default build/release/win38)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

SCRIPT = "advance 5\nexpect lcd 2 Main Menu\nquit\n"


def one_run(program, folder):
    data = os.path.join(folder, "38")
    os.makedirs(data, exist_ok=True)
    script = os.path.join(folder, "start.txt")
    with open(script, "w", encoding="ascii") as f:
        f.write(SCRIPT)
    env = dict(os.environ, WIN38_HEADLESS="1", WIN38_CLOCK="virtual@2026-12-14T08:00:00",
               WIN38_SCRIPT=script, WIN38_INI=os.path.join(folder, "QRA47.INI"),
               WIN38_RUNTIME=os.path.join(folder, "run"), TZ="America/New_York")
    start = time.perf_counter()
    child = subprocess.Popen([program], cwd=data, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"ERROR: {program} ended with {child.returncode}: the start did not reach the main menu")
    return elapsed, usage.ru_maxrss


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release/win38")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    times, memory = [], []
    for _ in range(runs):
        with tempfile.TemporaryDirectory(prefix="win38_start_") as folder:
            elapsed, rss = one_run(program, folder)
        times.append(elapsed)
        memory.append(rss)
    print(f"headless start to the first drawn screen, whole process ({runs} runs): "
          f"median {statistics.median(times) * 1000:.1f} ms, best {min(times) * 1000:.1f} ms; "
          f"peak resident memory {statistics.median(memory) / 1024:.1f} MB")


if __name__ == "__main__":
    main()
