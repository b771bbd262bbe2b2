#!/usr/bin/env python3
"""The headless console on the virtual clock, typed as a person types: line by line, with pauses.

    virtual_console.py WIN38 WORK_DIR

- By default the clock stands while the console waits: a second of waiting leaves it at the
  start, a test timer of one second does not fire, and ADVANCE 2.5 fires it twice and says
  "Virtual clock advanced 2.5 s to 2026-12-14 08:00:02".
- With ",rate=3600" it runs an hour to the real second while the console waits: after a second
  of waiting the clock has moved at least three quarters of an hour, and less than half a day
  (the clock that ran as fast as the program could moved some 36 hours a real second).
- On the real clock ADVANCE is refused with its one error line.
"""
import os
import re
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

START = "2026-12-14T08:00:00"
WAIT = 60


def fail(why, lines=None):
    if lines is not None:
        why += "\n    " + "\n    ".join(lines)
    sys.exit("FAIL: " + why)


class Console:
    """A run of the program whose console lines are typed with pauses between them."""

    def __init__(self, win38, folder, clock):
        shutil.rmtree(folder, ignore_errors=True)
        (folder / "38").mkdir(parents=True)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("WIN38_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(WIN38_HEADLESS="1", WIN38_INI=str(folder / "QRA47.INI"), WIN38_RUNTIME=str(folder / "link"),
                   WIN38_HUB="none", TZ="America/New_York")
        if clock:
            env["WIN38_CLOCK"] = clock
        self.process = subprocess.Popen([win38], cwd=folder / "38", env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        errors="replace")
        self.lines = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.wait_for("win38: running")

    def _read(self):
        for line in self.process.stdout:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def shown(self):
        with self.lock:
            return list(self.lines)

    def wait_for(self, text, count=1):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            if sum(text in line for line in self.shown()) >= count:
                return
            if self.process.poll() is not None:
                break
            time.sleep(0.02)
        fail(f"no line with {text!r} (x{count})", self.shown())

    def type(self, line, then=None, count=1):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        if then:
            self.wait_for(then, count)

    def end(self):
        self.process.stdin.close()
        try:
            code = self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail("the run did not end at the end of its input", self.shown())
        self.reader.join(timeout=10)
        if code != 0:
            fail(f"the run ended with {code}", self.shown())
        return self.shown()


def clock_shown(lines, k):
    """The date and time of the k-th GETTIME answer (from 1)."""
    found = [m.groups() for m in (re.match(r"mm/dd/ccyy hh:mm:sec: (\d\d/\d\d/\d{4}) (\d\d):(\d\d):(\d\d)", l)
                                   for l in lines) if m]
    if len(found) < k:
        fail(f"no GETTIME answer {k}", lines)
    day, h, m, s = found[k - 1]
    return day, int(h) * 3600 + int(m) * 60 + int(s)


def held(win38, work):
    c = Console(win38, work / "held", f"virtual@{START}")
    c.wait_for("win38: the virtual clock stands while the console waits; ADVANCE SECONDS moves it on")
    c.type("STARTTIMER 10", "Test timer started")
    time.sleep(1.5)
    c.type("GETTIME", "Day of Week")
    c.type("ADVANCE 2.5", "Virtual clock advanced")
    c.type("GETTIME", "Day of Week", 2)
    lines = c.end()
    if clock_shown(lines, 1) != ("12/14/2026", 8 * 3600):
        fail("the clock moved while the console waited", lines)
    if clock_shown(lines, 2) != ("12/14/2026", 8 * 3600 + 2):
        fail("ADVANCE 2.5 did not move the clock 2.5 s", lines)
    expired = sum(l.startswith("Windows Test Timer expired") for l in lines)
    if expired != 2:
        fail(f"the one-second test timer fired {expired} times, not twice (in the 2.5 s of ADVANCE)", lines)
    if "Virtual clock advanced 2.5 s to 2026-12-14 08:00:02" not in lines:
        fail("ADVANCE did not say where the clock stands", lines)


def at_rate(win38, work):
    c = Console(win38, work / "rate", f"virtual@{START},rate=3600")
    c.wait_for("win38: the virtual clock runs 3600 virtual seconds to a real second")
    time.sleep(1.0)
    c.type("GETTIME", "Day of Week")
    lines = c.end()
    day, secs = clock_shown(lines, 1)
    if day != "12/14/2026" or not 8 * 3600 + 2700 <= secs < 20 * 3600:
        fail(f"after a real second at an hour a second the clock shows {day} {secs // 3600}:"
             f"{secs // 60 % 60:02d}", lines)


def real_clock(win38, work):
    c = Console(win38, work / "real", None)
    c.type("ADVANCE 5", "ERROR: ADVANCE")
    lines = c.end()
    want = ("ERROR: ADVANCE moves the virtual clock only:  this run is on the real clock, where time passes by "
            "itself (WIN38_CLOCK=virtual starts a run on the virtual clock)")
    if want not in lines:
        fail("the real clock's refusal of ADVANCE", lines)
    if any("the virtual clock" in l and l.startswith("win38:") for l in lines):
        fail("the real clock's console speaks of a virtual clock", lines)


def main():
    win38, work = os.path.abspath(sys.argv[1]), Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    held(win38, work)
    at_rate(win38, work)
    real_clock(win38, work)
    print("virtual console: the clock stands, runs at its rate, and ADVANCE moves it")


if __name__ == "__main__":
    main()
