#!/usr/bin/env python3
"""The single rack's alarm list (Rack Alarm Config Menu) across SAVERAM and a real restart.

    rack_alarm_restart.py WIN38 DATA_DIR

A site of one rack, in rack slot 3. The list is first opened right after the Brevane
controllers' alarm page (which lists another kind of alarms): it must list the rack's alarm types
all the same. Then Configure Rack Alarms opens it and the supervisor sets the action of its fifth
row (the second Lo Suction, LCD row 9) to Normal. SAVERAM saves the database, the program ends,
and a new one opens the list directly, as a link opens it: the list's rows read as they did
after the action was set (without the menu line before it, the list still holds the rack's
types and the fifth row still shows Normal).
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

SITE = [
    'advance 5',
    'set syst_auth_level[1] = 0',  # the supervisor is logged in
    'command PUTVAL 1010 1 = 0',   # the one rack is in slot 3, with one suction group
    'command PUTVAL 1010 2 = 0',
    'command PUTVAL 1010 3 = 1',
    'command PUTS 1009 3 = C',
    'advance 1',
]
OPEN_BY_MENU = ['show 02-1121', 'advance 1', 'select "Configure Rack Alarms"', 'key Enter', 'advance 1']
# The title, the column headings and the five list rows.
LIST_ROWS = range(2, 10)
ROW = 9  # the fifth row of the list: its action is the line set


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    first = SITE + ['show 01-1086', 'advance 1', 'show 04-1113', 'advance 1', 'dump lcd after_other.txt']
    first += OPEN_BY_MENU + ['dump lcd by_menu.txt', f'click {ROW} 13', 'key +/-', 'key Down', 'key Down',
                             'key Enter', 'advance 1', 'dump lcd typed.txt']
    headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:00:00', first + ['command SAVERAM', 'quit'],
                     'rack_alarm_1.txt')
    second = ['advance 5', 'show 04-1113', 'advance 1', 'dump lcd restarted.txt']
    headless_run.run(win38, data_dir, 'virtual@2026-12-14T10:00:00', second + ['quit'], 'rack_alarm_2.txt')

    failures = []
    by_menu = headless_run.lcd_rows(data_dir, 'by_menu.txt')
    typed = headless_run.lcd_rows(data_dir, 'typed.txt')
    if 'Rack Alarm Config Menu' not in by_menu[2] or not by_menu[ROW].startswith('Lo Suction  Off'):
        failures.append(f'opened by the menu, row {ROW} reads "{by_menu[ROW]}" where the second Lo Suction, Off, is due')
    if not typed[ROW].startswith('Lo Suction  Normal'):
        failures.append(f'set to Normal, row {ROW} reads "{typed[ROW]}"')
    for name, due, what in (('after_other.txt', by_menu, 'opened after the Brevane alarm page'),
                            ('restarted.txt', typed, 'opened directly after the restart')):
        seen = headless_run.lcd_rows(data_dir, name)
        for r in LIST_ROWS:
            if seen[r] != due[r]:
                failures.append(f'{what}, row {r} reads "{seen[r]}" where "{due[r]}" is due')
    return headless_run.report('the single rack alarm list across a restart', failures,
                               f'row {ROW} "{typed[ROW].strip()}" kept, the rack list shown however it is opened')


if __name__ == '__main__':
    sys.exit(main())
