#!/usr/bin/env python3
"""A keypad login across SAVERAM and a real restart of the program, from an empty folder.

    login_restart.py WIN38 DATA_DIR

The first run gives user 1 a code and an account from the console, logs in on the keypad (F2),
types the suction group's neutral-zone range (a set point) and saves the database with the user
still logged in. The image then holds the level of that login, but a login belongs to the run
that made it: the second start begins logged out (level 7, nobody on the connection), the same
line typed again opens the login dialog and stores nothing, and a login from the keypad then
stores the value as before.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

LOGIN = ['key F2', 'advance 1', 'text 2468', 'key Enter', 'text 11', 'key Enter', 'advance 2']
# The neutral-zone range of suction group 1 (rfsg_neutral_zone_psi, 1161) on Suction Service 1.
RANGE = ['show 01-0176', 'advance 1', 'select row 5 26']
READS = ['command GETVAL 4828 1', 'command GETVAL 4849 1', 'command GETFVAL 1161 1']


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    first = ['advance 5', 'command PUT 4826 1 = 2468', 'command PUTB 4827 1 1 = 11',
             'command PUTVAL 1008 = 1', 'command PUTVAL 1010 1 = 1', 'command PUTVAL 1011 1 1 = 1',
             'advance 1'] + LOGIN + RANGE + ['text 3.5', 'key Enter', 'advance 1'] + READS + [
             'command SAVERAM', 'quit']
    out1 = headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:00:00', first, 'login_1.txt')
    second = ['advance 5'] + READS + RANGE + ['text 4.5', 'key Enter', 'advance 1', 'dump lcd refused.txt',
                                              'key Esc', 'advance 1'] + READS + LOGIN + RANGE + [
                                                  'text 4.5', 'key Enter', 'advance 1'] + READS + ['quit']
    out2 = headless_run.run(win38, data_dir, 'virtual@2026-12-14T09:00:00', second, 'login_2.txt')

    failures = []
    want1 = [('4828,1', '0'), ('4849,1', '257'), ('1161,1', '3.5')]
    if headless_run.reads(out1) != want1:
        failures.append(f'first run: the login and its value read {headless_run.reads(out1)} where {want1} is due')
    got = headless_run.reads(out2)
    # After the restart: logged out, nobody on the connection, the saved value; the typed one is
    # refused; after a new login it is stored.
    want2 = [('4828,1', '7'), ('4849,1', '0'), ('1161,1', '3.5')] * 2 + [
        ('4828,1', '0'), ('4849,1', '257'), ('1161,1', '4.5')]
    if got != want2:
        failures.append(f'after the restart the reads are {got} where {want2} is due')
    rows = headless_run.lcd_rows(data_dir, 'refused.txt')
    if 'F2 Authorization' not in rows[9]:
        failures.append(f'a value typed after the restart did not open the login dialog: row 9 "{rows[9].strip()}"')
    return headless_run.report('a keypad login across SAVERAM and a restart', failures,
                               'the restart begins logged out and asks for a login again')


if __name__ == '__main__':
    sys.exit(main())
