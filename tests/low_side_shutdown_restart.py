#!/usr/bin/env python3
"""The low side's shutdown settings of a two-stage rack on Rack Configuration, set by keys, across
SAVERAM and a real restart.

    low_side_shutdown_restart.py WIN38 DATA_DIR

A site of two racks, in slots 1 and 3, their groups added in turns so that rack 1 holds groups 1
and 3 and rack 3 groups 2 and 4. Rack 3 (the second line of the rack list) runs two-stage with
its second group, group 4, as the low side, which is the group selected. Rack Configuration then
shows, under Low Side Group, "Shutdown on Press" and "Shutdown on Temp" (both on as a rack
begins), each with its set point on the line below. The low side stops on its high side's
suction pressure, so the high side, group 2, keeps a pressure sensor for it though it controls
on temperature, and gives it up when that shutdown goes. The supervisor turns the pressure shutdown
off (its set point line goes), the temperature shutdown off (its set point line goes) and on
again (it comes back). SAVERAM saves the database, the program ends, a new one starts in the same
data folder and, the same rack and group selected, the screen reads as it did.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

SITE = [
    'advance 5',
    'set syst_auth_level[1] = 0',  # the supervisor is logged in
    'command PUTS 1009 1 = A',     # racks in slots 1 and 3, their groups added in turns
    'command PUTS 1009 3 = B',
    'command PUTVAL 1010 1 = 1',
    'command PUTVAL 1010 3 = 1',
    'command PUTVAL 1010 1 = 2',
    'command PUTVAL 1010 3 = 2',
    'command PUTVAL 1003 3 = 1',   # rack 3 runs two-stage
    'command PUTVAL 1139 4 = 1',   # its second group is the low side
    'command PUTVAL 1103 2 = 1',   # its first group, the high side, controls on temperature
    'advance 1',
]
SELECT = ['command DIMLIST RK 3', 'command DIMLIST SG 4']  # the selection is the menus', not the database's
SHOW = ['show 09-0101', 'advance 1']


def choose(row, key):
    return [f'select row {row} 24', 'key +/-', f'key {key}', 'key Enter', 'advance 1']


# What the shutdown rows (17 to 20) read at each step: label and value, "" for a blank row.
OPENED = ['Shutdown on Press      Yes', 'Shutdown Press         60.0', 'Shutdown on Temp       Yes',
          'Shutdown Temp          100.0']
STEPS = [
    ('pressure shutdown off', choose(17, 'Up'),
     ['Shutdown on Press      No', '', 'Shutdown on Temp       Yes', 'Shutdown Temp          100.0']),
    ('temperature shutdown off', choose(19, 'Up'),
     ['Shutdown on Press      No', '', 'Shutdown on Temp       No', '']),
    ('temperature shutdown on again', choose(19, 'Down'),
     ['Shutdown on Press      No', '', 'Shutdown on Temp       Yes', 'Shutdown Temp          100.0']),
]
ROWS = range(17, 21)


def shown(rows):
    return [rows[r].strip() for r in ROWS]


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    first = SITE + SELECT + SHOW + ['dump lcd opened.txt', 'command GETVAL 1803 2']
    for k, (_, keys, _) in enumerate(STEPS):
        first += keys + [f'dump lcd step_{k}.txt', 'command GETVAL 1803 2']
    log = headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:00:00', first + ['command SAVERAM', 'quit'],
                     'shutdown_1.txt')
    second = ['advance 5'] + SELECT + SHOW + ['dump lcd restarted.txt']
    headless_run.run(win38, data_dir, 'virtual@2026-12-14T10:00:00', second + ['quit'], 'shutdown_2.txt')

    failures = []
    # The high side's pressure sensor (rfsg_sctn_psi of group 2), read after each dump.
    sensor = re.findall(r'GEIV\(1803,2\) = (-?\d+)', log)
    due = ['point', 'none', 'none', 'none']
    seen = ['none' if v == '0' else 'point' for v in sensor]
    if seen != due:
        failures.append(f'the high side\'s pressure sensor read {seen} after each step where {due} is due')
    opened = headless_run.lcd_rows(data_dir, 'opened.txt')
    if shown(opened) != OPENED:
        failures.append(f'opened, rows 17-20 read {shown(opened)} where {OPENED} is due')
    for k, (what, _, due) in enumerate(STEPS):
        seen = shown(headless_run.lcd_rows(data_dir, f'step_{k}.txt'))
        if seen != due:
            failures.append(f'{what}: rows 17-20 read {seen} where {due} is due')
    last = headless_run.lcd_rows(data_dir, f'step_{len(STEPS) - 1}.txt')
    restarted = headless_run.lcd_rows(data_dir, 'restarted.txt')
    for r in range(4, 23):
        if restarted[r] != last[r]:
            failures.append(f'after the restart, row {r} reads "{restarted[r]}" where "{last[r]}" is due')
    return headless_run.report('the low side shutdown lines across a restart', failures,
                               f'rows 17-20 {shown(restarted)} kept')


if __name__ == '__main__':
    sys.exit(main())
