#!/usr/bin/env python3
"""Logged samples across a real restart: the archive and the saved heaps of the history files.

    history_restart.py WIN38 DATA_DIR

The first run (14 December, from 08:00) logs a sensor point every 5 seconds for 18 minutes.
Every sample differs from the one before by more than 12.4, so after the first (two bytes, no
code) each is coded as 0x80 and its two bytes: the first 512-byte page holds 171 samples, 08:00:10
to 08:14:20, and goes to the archive (arcdata.hst, archead.hst); the later samples stay in the
current page, whose bytes the heap store backs up every 5 minutes (the last timed backup at about
08:15:40) and once more when the program ends. The value put at 08:00:05 + 5 n seconds is sampled
at the slot 5 seconds later; worked by hand, sample n is 20.0 + 0.5 n for even n and 60.0 - 0.5 n
for odd n (08:01:00 is sample 10: 25.0, then 54.5, 26.0, ...; 08:14:15 is sample 169: -24.5, then
105.0; 08:17:15 is sample 205: -42.5, then 123.0, ..., 08:18:05 is sample 215: -47.5). The last
value put stays, so the slots the read-out passes over after 08:18:05 sample -47.5 again: the
third window, from 08:17:15, ends with the one of 08:18:10, taken a few seconds before the quit
and minutes after the last timed backup.
The run reads History Samples of the point for three windows of twelve samples: one in the
archived page (from 08:01:00), one across the end of that page into the current page (from
08:14:15) and one up to the end of the run (from 08:17:15), saves and ends.

The second run starts at 08:40 in the same folder: all three windows show the same twelve
samples, read back from the archive and from the current page rebuilt out of the saved heaps.
"""

import calendar
import datetime
import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

SAMPLES = 216  # 08:00:10 to 08:18:05
SETUP = [
    'advance 5',
    'command PUTVAL 4703 BPINDEX 1 = 0',
    'command PUTVAL 4703 BPINDEX 1 = 512',  # the sensor's address: board 5, point 12
    'command PUTS 4553 BPINDEX 1 = Walk-in Box',
    'command PUTVAL 5271 3 3 = 1',  # its board on line
    'command HISTAUTOCONFIG 5',  # logged point 1, every 5 seconds
    'command PUTB 9000 = 5',  # collecting
    'command PUTB 9074 = 1',  # the display steps by 5 seconds
]
OPEN_HISTORY = ['expect lcd 2 Main Menu'] + ['key Down'] * 4 + ['key Enter', 'advance 1', 'expect lcd 2 History']
# (dump name, first sample time)
WINDOWS = [('archived', (8, 1, 0)), ('across', (8, 14, 15)), ('last', (8, 17, 15))]


def value(n):
    n = min(n, SAMPLES - 1)  # the last value put stays
    return 20.0 + 0.5 * n if n % 2 == 0 else 60.0 - 0.5 * n


def secs(hms):
    """The time of the day 14 December 2026 as this unit counts it: seconds since 1970 in local time."""
    return calendar.timegm(datetime.datetime(2026, 12, 14, *hms).timetuple())


def show_windows():
    """From the main menu: each window by its start time, History Samples of point 1, home."""
    lines = []
    for name, hms in WINDOWS:
        lines += ['command PUTB 9074 = 1', f'command PUTVAL 9072 = {secs(hms)}'] + OPEN_HISTORY + ['key Down'] * 6 + \
                 ['key Enter', 'advance 1', 'expect lcd 2 History Samples', 'key 1', 'key Enter', 'advance 2',
                  f'dump lcd {name}_{{run}}.txt', 'key Home', 'advance 1']
    return lines


def rows(data_dir, name):
    """The time and value columns of the twelve sample rows of a dump (rows 7 to 18)."""
    with open(os.path.join(data_dir, name)) as f:
        screen = f.read().splitlines()
    return [r.split() for r in screen[7:19]]


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    for name in ('current.hst', 'arcdata.hst', 'archead.hst'):
        if os.path.exists(os.path.join(data_dir, name)):
            os.remove(os.path.join(data_dir, name))
    failures = []

    first = list(SETUP)
    for n in range(SAMPLES):
        first += [f'command PUTF 4554 BPINDEX 1 = {value(n):.1f}', 'advance 5']
    first += [s.format(run=1) for s in show_windows()] + ['command SAVERAM', 'quit']
    headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:00:00', first, 'history_1.txt')

    sizes = {name: os.path.getsize(os.path.join(data_dir, name)) if os.path.exists(os.path.join(data_dir, name)) else -1
             for name in ('arcdata.hst', 'archead.hst', 'current.hst')}
    if sizes['arcdata.hst'] < 512 or sizes['archead.hst'] < 16:
        failures.append(f'the first run archived no page: file sizes {sizes}')

    second = ['advance 5'] + [s.format(run=2) for s in show_windows()] + ['quit']
    headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:40:00', second, 'history_2.txt')

    for name, hms in WINDOWS:
        n0 = (secs(hms) - secs((8, 0, 10))) // 5
        want = []
        for k in range(12):
            t = datetime.datetime(2026, 12, 14, *hms) + datetime.timedelta(seconds=5 * k)
            want.append([t.strftime('%I:%M:%S%p'), f'{value(n0 + k):.1f}'])
        for run in (1, 2):
            got = rows(data_dir, f'{name}_{run}.txt')
            if got != want:
                failures.append(f'run {run}, {name} window: {got}, {want} expected')

    return headless_run.report('logged samples across a restart', failures,
                               'the archived and the current page, up to the quit, read back alike after the restart')


if __name__ == '__main__':
    sys.exit(main())
