#!/usr/bin/env python3
"""Daylight saving on the real clock: the controller's rule and the PC's zone never both move it.

    dst_real_clock.py WIN38 DATA_DIR

Runs on the real clock in New York time (TZ=America/New_York), the PC's clock started at a
chosen moment by WIN38_TEST_HOST_TIME (a UTC time; the clock then runs on in real time). With
its rule enabled (the default: second Sunday of March and first Sunday of November at 02:00)
the controller follows the PC's standard time and its own rule adds the summer hour, so with
the rule agreeing with the zone the controller reads what the PC reads, all year:
  - spring: started at 01:59:57 EST on 10 March 2024, the rule springs forward at 02:00 to
    03:00, where the PC stands too (syst_current_time 300, the flag 1);
  - fall, first pass: started at 01:59:57 EDT on 3 November 2024 (05:59:57 UTC), the rule
    falls back once, to 01:00, where the PC stands (100, the flag 0);
  - fall, second pass after a summer start: a database saved at noon in July (12:00, the flag
    1) started again at 01:59:57 EST (06:59:57 UTC, the hour's second pass) does not fall back
    a second time: at 02:00 EST it reads 02:00 as the PC does (200, the flag 0);
  - with the rule disabled the PC's zone moves the clock: at noon in July it reads 12:00 with
    the flag 0.
Each change-over run waits nine real seconds across 02:00 (the daylight-saving check runs
every five seconds).
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

TIME = 'command GETW 4885'     # syst_current_time, hour x 100 + minute
FLAG = 'command GETB 4853'     # syst_dst_active
OFF = 'command PUTB 4830 = 0'  # syst_dst_enable
VALUE = re.compile(r'^\S+\s+GE\w+\((4885|4853)\) = (\S+)', re.M)
SET = re.compile(r'RTIM: clock set to (\S+ \d\d:\d\d):\d\d( \(after fall-back\))?')
ACROSS = ['advance 9', TIME, FLAG, 'quit']


def main():
    win38, data_dir = sys.argv[1:3]
    failures = []

    def run(folder, host_utc, script, name):
        return headless_run.run(win38, folder, 'real', script, name, {'WIN38_TEST_HOST_TIME': host_utc})

    def expect(what, got, want):
        if got != want:
            failures.append(f'{what}: {got}, {want} expected')

    def values(out):
        return [v for _, v in VALUE.findall(out)]

    spring = os.path.join(data_dir, 'spring')
    headless_run.new_folder(spring)
    out = run(spring, '2024-03-10T06:59:57Z', ACROSS, 'spring.txt')
    expect('spring: clock settings', SET.findall(out), [('03/10/2024 03:00', '')])
    expect('spring: time and flag after 02:00 EST', values(out), ['300', '1'])

    first = os.path.join(data_dir, 'first_pass')
    headless_run.new_folder(first)
    out = run(first, '2024-11-03T05:59:57Z', ACROSS, 'first_pass.txt')
    expect('first pass: clock settings', SET.findall(out), [('11/03/2024 01:00', ' (after fall-back)')])
    expect('first pass: time and flag after 02:00 EDT', values(out), ['100', '0'])

    second = os.path.join(data_dir, 'second_pass')
    headless_run.new_folder(second)
    out = run(second, '2024-07-01T16:00:00Z', ['advance 1', TIME, FLAG, 'command SAVERAM', OFF, 'advance 1', TIME,
                                               FLAG, 'quit'], 'summer.txt')
    expect('summer: time and flag with the rule, then without it', values(out), ['1200', '1', '1200', '0'])
    out = run(second, '2024-11-03T06:59:57Z', ACROSS, 'second_pass.txt')
    expect('second pass: clock settings', SET.findall(out), [])
    expect('second pass: time and flag after 02:00 EST', values(out), ['200', '0'])

    return headless_run.report('daylight saving on the real clock', failures,
                               'the rule alone moves the controller, in step with the PC')


if __name__ == '__main__':
    sys.exit(main())
