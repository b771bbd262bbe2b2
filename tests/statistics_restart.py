#!/usr/bin/env python3
"""The day statistics across real restarts, the same day and the next.

    statistics_restart.py WIN38 DATA_DIR

The clock task's statistics job (15 s after a start, then every minute) moves today's figures to
yesterday's when the day differs from the day they belong to (`syst_stat_day`). That day is kept
with the figures, so a restart on the same day moves nothing, and the first job of a new day moves
them once. Worked by hand:
  - 14 December 08:00: after the first job (the day is the 14th) an on/off input's runtime today
    100 and yesterday 700 minutes, cycles 5 and 7; a sensor input's runtime today 30, average
    today 12.5 of 3 samples, average yesterday 40.0; a lighting zone's cycles today 9 and
    yesterday 4; saved;
  - 14 December 09:00, a second start: every figure as saved, the day still the 14th;
  - 15 December 08:00, a start from the same save: the on/off input today 0, yesterday 100,
    cycles 0 and 5; the sensor input runtime 0 and 30, average today 0 of 0 samples, yesterday
    12.5; the zone's cycles 0 and 9; the day the 15th.
No input is on and no circuit reads a sensor, so no job adds a minute or a sample.
"""

import os
import re
import shutil
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

# (name, PNUM, index, read command, value written)
FIGURES = [
    ('on/off runtime today', 4610, 'BPINDEX 1', 'GETVAL', '100'),
    ('on/off runtime yesterday', 4611, 'BPINDEX 1', 'GETVAL', '700'),
    ('on/off cycles today', 4613, 'BPINDEX 1', 'GETVAL', '5'),
    ('on/off cycles yesterday', 4614, 'BPINDEX 1', 'GETVAL', '7'),
    ('sensor runtime today', 4542, 'BPINDEX 2', 'GETVAL', '30'),
    ('sensor runtime yesterday', 4543, 'BPINDEX 2', 'GETVAL', '0'),
    ('sensor average today', 4545, 'BPINDEX 2', 'GETFVAL', '12.5'),
    ('sensor samples today', 4541, 'BPINDEX 2', 'GETVAL', '3'),
    ('sensor average yesterday', 4546, 'BPINDEX 2', 'GETFVAL', '40.0'),
    ('zone cycles today', 4066, '1', 'GETVAL', '9'),
    ('zone cycles yesterday', 4067, '1', 'GETVAL', '4'),
]
DAY = ('statistics day', 4868, '', 'GETVAL', None)
NEXT_DAY = [0, 100, 0, 5, 0, 30, 0, 0, 12.5, 0, 9]

VALUE = re.compile(r'^\S+\s+GE\w*\((\d+)[^)]*\) = (\S+)', re.M)


def reads():
    return [f'command {cmd} {pnum} {idx}'.rstrip() for _, pnum, idx, cmd, _ in FIGURES + [DAY]]


def writes():
    return [f'command {"PUTFVAL" if cmd == "GETFVAL" else "PUTVAL"} {pnum} {idx} = {v}'
            for _, pnum, idx, cmd, v in FIGURES]


def values(out):
    return [float(v) for _, v in VALUE.findall(out)]


def main():
    win38, data_dir = sys.argv[1:3]
    shutil.rmtree(data_dir, ignore_errors=True)
    for sub in ('config', 'runtime'):
        os.makedirs(os.path.join(data_dir, sub))
    failures = []
    names = [f[0] for f in FIGURES + [DAY]]
    saved = [float(f[4]) for f in FIGURES] + [14.0]

    def expect(when, got, want):
        if len(got) != len(want):
            failures.append(f'{when}: {len(got)} values read, {len(want)} expected')
            return
        for name, g, w in zip(names, got, want):
            if g != w:
                failures.append(f'{when}: {name} {g}, {w} expected')

    out = headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:00:00',
                           ['advance 20'] + writes() + reads() + ['command SAVERAM', 'quit'],
                           'first.txt')
    expect('14th 08:00 at the save', values(out), saved)
    image = os.path.join(data_dir, 'WIN38.RAM')
    shutil.copy(image, image + '.first')

    out = headless_run.run(win38, data_dir, 'virtual@2026-12-14T09:00:00',
                           ['advance 20'] + reads() + ['quit'], 'same_day.txt')
    expect('14th 09:00 after a restart', values(out), saved)

    shutil.copy(image + '.first', image)
    out = headless_run.run(win38, data_dir, 'virtual@2026-12-15T08:00:00',
                           ['advance 20'] + reads() + ['quit'], 'next_day.txt')
    expect('15th 08:00 after a restart', values(out), [float(v) for v in NEXT_DAY] + [15.0])

    return headless_run.report('the day statistics across restarts', failures,
                               'kept the same day, moved once the next day')


if __name__ == '__main__':
    sys.exit(main())
