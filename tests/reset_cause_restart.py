#!/usr/bin/env python3
"""The cause of a reset across the reset it asks for and a real restart after it.

    reset_cause_restart.py WIN38 DATA_DIR

The console's RESET38 records the cause 12 in the last reset cause (4973) and asks for the
reset; the database start-up runs again. Read after that start-up the cause is still 12: it is
kept for whoever asks why the unit was reset. SAVERAM saves the database, the program ends, and
a new one, started in the same data folder, reads 12 too.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

READ_CAUSE = 'command GETVAL 4973'


def causes(log):
    return [int(v) for v in re.findall(r'^rese_last_reset_cause\s+\S+\(4973\) = (-?\d+)$', log, re.M)]


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    first = headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:00:00',
                             ['advance 5', READ_CAUSE, 'command RESET38', 'advance 3', READ_CAUSE,
                              'command SAVERAM', 'quit'], 'reset_1.txt')
    second = headless_run.run(win38, data_dir, 'virtual@2026-12-14T09:00:00', ['advance 5', READ_CAUSE, 'quit'],
                              'reset_2.txt')
    failures = []
    read = causes(first)
    if 'Hardware reset requested' not in first:
        failures.append('RESET38 asked for no reset')
    if read != [0, 12]:
        failures.append(f'the first run read the cause {read}; 0 before the reset and 12 after it are due')
    read = causes(second)
    if read != [12]:
        failures.append(f'after the restart the cause reads {read}; 12 is due')
    return headless_run.report('the reset cause across the reset and a restart', failures,
                               'cause 12 of RESET38 read after the reset and after the restart')


if __name__ == '__main__':
    sys.exit(main())
