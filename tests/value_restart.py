#!/usr/bin/env python3
"""Values typed at the keypad across SAVERAM and a real restart of the program.

    value_restart.py WIN38 DATA_DIR

A site of one rack with five circuits. The supervisor types a value on lines of different
kinds: a count (the number of circuits), a set point (the suction group's neutral-zone range), a
text (the store name), a list choice (the first circuit's defrost type) and a time (that
circuit's first defrost, which its defrost type shows); each line must then show the value typed. SAVERAM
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
    'advance 1',
]
# (what the line holds, screen, LCD row of the line, the keys that give it a new value, the
# value the row must then show)
LINES = [
    ('count: circuits', '01-1006', 4, ['text 6', 'key Enter'], 'Circuits             6'),
    ('set point: neutral-zone range', '01-0176', 5, ['text 3.5', 'key Enter'], 'Range                        3.5'),
    ('text: store name', '06-0603', 6, ['text A', 'key Right', 'text B', 'key Enter'], 'Store Name          AB'),
    ('list choice: defrost type', '01-0211', 4, ['key +/-', 'key Down', 'key Enter'], 'Defrost                 Hot Gas'),
    ('time: first defrost', '01-0218', 4, ['text 1234', 'key Enter'], 'Start                   12:34 AM'),
]


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    first = list(SITE)
    for k, (_, screen, row, keys, _) in enumerate(LINES):
        first += [f'show {screen}', 'advance 1', f'dump lcd before_{k}.txt', f'select row {row}'] + keys + [
            'advance 1', f'show {screen}', 'advance 1', f'dump lcd typed_{k}.txt']
    headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:58:00', first + ['command SAVERAM', 'quit'],
                     'value_1.txt')
    second = ['advance 5']
    for k, (_, screen, _, _, _) in enumerate(LINES):
        second += [f'show {screen}', 'advance 1', f'dump lcd restarted_{k}.txt']
    headless_run.run(win38, data_dir, 'virtual@2026-12-14T10:01:00', second + ['quit'], 'value_2.txt')

    failures, shown = [], []
    for k, (what, screen, row, _, due) in enumerate(LINES):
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
