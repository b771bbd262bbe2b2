#!/usr/bin/env python3
"""The daylight-saving flag across a restart in the hour that is lived twice.

    dst_restart.py WIN38 DATA_DIR

On the fall-back night (Sunday 3 November 2024, the default rule: first Sunday of November at
02:00) the hour from 01:00 to 01:59 comes twice, and the clock alone cannot tell the passes
apart; the stored flag `syst_dst_active` (4853) can: 1 on the first pass, 0 on the second.
  - after: a run from 00:59 falls back at 02:00 (the clock reads 01:00 again, the flag 0), saves
    the image and ends; a second start at 01:10 (the second pass) reads the flag 0 and, an hour
    later, does not fall back again;
  - before: a run from 00:50 saves the flag 1 and ends; a second start at 01:10 (the first pass)
    reads the flag 1 and falls back once at 02:00;
  - fresh: a first start at 01:58 in a fresh data folder, whose cleared database never held a
    flag, takes the clock's first pass and falls back at 02:00: three minutes after the start
    the clock reads 01:01 (syst_current_time 101).
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

FLAG = 'command GETB 4853'
FALL_BACK = 'RTIM: clock set to 11/03/2024 01:00:00 (after fall-back)'
VALUE = re.compile(r'^\S+\s+GETB\(4853\) = (\S+)', re.M)


def main():
    win38, data_dir = sys.argv[1:3]
    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append(f'{what}: {got}, {want} expected')

    # The second pass: the flag the fall-back cleared stands through the repeated hour.
    after = os.path.join(data_dir, 'after')
    headless_run.new_folder(after)
    out = headless_run.run(win38, after, 'virtual@2024-11-03T00:59:00',
                           ['advance 3700', FLAG, 'command SAVERAM', 'quit'], 'first.txt')
    expect('after: fall-backs of the first run', out.count(FALL_BACK), 1)
    expect('after: flag at the save', VALUE.findall(out), ['0'])
    out = headless_run.run(win38, after, 'virtual@2024-11-03T01:10:00',
                           ['advance 2', FLAG, 'advance 3600', FLAG, 'quit'], 'second.txt')
    expect('after: flag at the second start, then an hour later', VALUE.findall(out), ['0', '0'])
    expect('after: fall-backs of the second run', out.count(FALL_BACK), 0)

    # The first pass: the saved summer-time flag stands, and the clock falls back once.
    before = os.path.join(data_dir, 'before')
    headless_run.new_folder(before)
    out = headless_run.run(win38, before, 'virtual@2024-11-03T00:50:00',
                           ['advance 2', FLAG, 'command SAVERAM', 'quit'], 'first.txt')
    expect('before: flag at the save', VALUE.findall(out), ['1'])
    out = headless_run.run(win38, before, 'virtual@2024-11-03T01:10:00',
                           ['advance 2', FLAG, 'advance 3600', FLAG, 'quit'], 'second.txt')
    expect('before: flag at the second start, then an hour later', VALUE.findall(out), ['1', '0'])
    expect('before: fall-backs of the second run', out.count(FALL_BACK), 1)

    # A first start in the hour: the cleared database's flag is no pass, the clock's first pass holds.
    first = os.path.join(data_dir, 'fresh')
    headless_run.new_folder(first)
    out = headless_run.run(win38, first, 'virtual@2024-11-03T01:58:00',
                           ['advance 2', FLAG, 'advance 178', FLAG, 'command GETW 4885', 'quit'], 'first.txt')
    expect('fresh: flag at the start, then after 02:00', VALUE.findall(out), ['1', '0'])
    expect('fresh: fall-backs', len(re.findall(r'RTIM: clock set to 11/03/2024 01:00:0\d \(after fall-back\)', out)), 1)
    expect('fresh: time three minutes after the start', re.findall(r'GETW\(4885\) = (\S+)', out), ['101'])

    return headless_run.report('the daylight-saving flag across a restart in the repeated hour', failures,
                               'kept both ways')


if __name__ == '__main__':
    sys.exit(main())
