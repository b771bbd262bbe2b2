#!/usr/bin/env python3
"""Values typed at the keypad across SAVERAM and a real restart of the program.

    value_restart.py WIN38 DATA_DIR

A site of one rack with five circuits and two air handlers. The supervisor types a value on
lines of different kinds: a count (the number of circuits), a set point (the suction group's
neutral-zone range), a text (the store name), a list choice (the first circuit's defrost type), a
time (that circuit's first defrost, which its defrost type shows), and on the second air
handler the stage columns of its cooling, heating and dehumidification settings (the third
cooling stage's pre delay, the third auxiliary heat stage's target and the fourth's post delay,
the third heat-reclaim stage's target, the third dehumidification stage's post delay and the third
cooling stage's dew-point target); each line must then show the value typed. SAVERAM
saves the database, the program ends, a new one starts in the same data folder and each line
must read as it did after its value was typed.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

SITE = [
    'advance 5',
    'set syst_auth_level[1] = 0',  # the supervisor is logged in
    'command PUTVAL 1008 = 1',     # one rack
    'command PUTVAL 1010 1 = 1',
    'command PUTVAL 1011 1 1 = 1',
    'command PUTVAL 1301 1 = 5',   # five circuits
    'command PUTVAL 3004 = 2',     # two air handlers; the second, shown, is a local unit with
    'command PUTVAL 3005 2 = 0',   # three cooling stages and four stages of staged auxiliary heat
    'command PUTVAL 3200 2 = 3',
    'command PUTVAL 3408 2 = 1',
    'command PUTVAL 3402 2 = 4',
    'command PUTVAL 3601 2 = 1',   # dehumidifying with three stages
    'command PUTVAL 3606 2 = 3',
    'command PUTVAL 3401 2 = 4',   # four heat-reclaim stages
    'command DIMLIST AH 2',
    'advance 1',
]
# (what the line holds, screen, LCD row and column of the line (None: the row's first), the keys
# that give it a new value, the value the row must then show)
LINES = [
    ('count: circuits', '01-1006', 4, None, ['text 6', 'key Enter'], 'Circuits             6'),
    ('set point: neutral-zone range', '01-0176', 5, None, ['text 3.5', 'key Enter'], 'Range                        3.5'),
    ('text: store name', '06-0603', 6, None, ['text A', 'key Right', 'text B', 'key Enter'], 'Store Name          AB'),
    ('list choice: defrost type', '01-0211', 4, None, ['key +/-', 'key Down', 'key Enter'], 'Defrost                 Hot Gas'),
    ('time: first defrost', '01-0218', 4, None, ['text 1234', 'key Enter'], 'Start                   12:34 AM'),
    ('stage column: cooling stage 3 pre delay', '02-0102', 12, 24, ['text 7', 'key Enter'],
     'Pre Delay        1   1   7'),
    ('stage column: aux heat stage 3 target', '02-0202', 7, 25, ['text 66.5', 'key Enter'],
     'Aux Heat       69.0 69.0 66.5 69.0'),
    ('stage column: aux heat stage 4 post delay', '02-0202', 9, 30, ['text 9', 'key Enter'],
     'Post Delay        0    0    0    9'),
    ('stage column: dehumidification stage 3 post delay', '02-0302', 11, 24, ['text 8', 'key Enter'],
     'Post Delay       2   2   8'),
    ('stage column: heat reclaim stage 3 target', '02-0202', 5, 25, ['text 64.5', 'key Enter'],
     'Heat Reclaim   72.0 72.0 64.5 72.0'),
    ('stage column: cooling stage 3 dew-point target', '02-0302', 14, 20, ['text 47.5', 'key Enter'],
     'Target DP     50.0 47.5'),
]


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    first = list(SITE)
    for k, (_, screen, row, column, keys, _) in enumerate(LINES):
        select = f'select row {row}' if column is None else f'select row {row} {column}'
        first += [f'show {screen}', 'advance 1', f'dump lcd before_{k}.txt', select] + keys + [
            'advance 1', f'show {screen}', 'advance 1', f'dump lcd typed_{k}.txt']
    headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:58:00', first + ['command SAVERAM', 'quit'],
                     'value_1.txt')
    second = ['advance 5', 'command DIMLIST AH 2']  # the selection is the menus', not the database's
    for k, (_, screen, _, _, _, _) in enumerate(LINES):
        second += [f'show {screen}', 'advance 1', f'dump lcd restarted_{k}.txt']
    headless_run.run(win38, data_dir, 'virtual@2026-12-14T10:01:00', second + ['quit'], 'value_2.txt')

    failures, shown = [], []
    for k, (what, screen, row, _, _, due) in enumerate(LINES):
        before = headless_run.lcd_rows(data_dir, f'before_{k}.txt')[row]
        typed = headless_run.lcd_rows(data_dir, f'typed_{k}.txt')[row]
        restarted = headless_run.lcd_rows(data_dir, f'restarted_{k}.txt')[row]
        if typed == before or typed.strip() != due:
            failures.append(f'{what} ({screen} row {row}): typed, it shows "{typed.strip()}" where "{due}" is due')
        elif restarted != typed:
            failures.append(f'{what} ({screen} row {row}): after the restart "{restarted}" where "{typed}" is due')
        else:
            shown.append(f'{what} "{typed.strip()}"')
    return headless_run.report('values typed across SAVERAM and a restart', failures, '; '.join(shown))


if __name__ == '__main__':
    sys.exit(main())
