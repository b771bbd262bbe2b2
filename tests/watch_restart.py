#!/usr/bin/env python3
"""The service screens' choices across a real restart.

    watch_restart.py WIN38 DATA_DIR

The first run opens the service screens (shifted Home and the day's code, 54469 on 14 December
2026), chooses Parameter... on the Watch menu (option 4, the title row shows a parameter) and
parameter 1004 on its screen, and ends. The end of the run writes both to the settings file
("WatchParam", "WatchOption"); a second start reads them back: its Watch menu opens on
Parameter..., whose screen shows 1004 (with the option lost it would open on Off). The first
run also browses parameter 1002 and screen 07-0101 ("BrowseParam", "BrowseScreen"); the second
opens Browse param on 1002.
"""

import os
import re
import shutil
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

OPEN_WATCH = ['advance 5', 'key Shift+Home', 'text 54469', 'expect lcd 0 Browse param...',
              'key Down', 'key Down', 'key Enter', 'expect lcd 0 Watch:']
CLOCK = 'virtual@2026-12-14T08:00:00'


def setting(ini, key):
    with open(ini) as f:
        m = re.search(rf'^\s*{key}\s*=\s*(\S+)', f.read(), re.M | re.I)
    return m.group(1) if m else None


def main():
    win38, data_dir = sys.argv[1:3]
    shutil.rmtree(data_dir, ignore_errors=True)
    for sub in ('config', 'runtime'):
        os.makedirs(os.path.join(data_dir, sub))
    ini = os.path.join(data_dir, 'config', 'QRA47.INI')
    failures = []

    # Off, Screen Number, Screen Info, Errors, Parameter...: four steps down to Parameter.
    headless_run.run(win38, data_dir, CLOCK,
                     OPEN_WATCH + ['key Down'] * 4 + ['key Enter', 'text 1004', 'expect lcd 0 1004',
                                                      'key Home', 'key Enter', 'text 1002', 'expect lcd 0 1002',
                                                      'key Home', 'key Down', 'key Enter', 'text 070101',
                                                      'key Shift+Home', 'quit'], 'first.txt')
    for key, want in (('WatchParam', '1004'), ('WatchOption', '4'), ('BrowseParam', '1002'),
                      ('BrowseScreen', '70101')):
        got = setting(ini, key)
        if got != want:
            failures.append(f'after the first run {key} is {got}, {want} expected')

    headless_run.run(win38, data_dir, CLOCK,
                     OPEN_WATCH + ['key Enter', 'expect lcd 0 1004', 'key Home', 'key Enter',
                                   'expect lcd 0 1002', 'key Shift+Home', 'quit'],
                     'second.txt')

    return headless_run.report('the service screen choices across a restart', failures,
                               'watch parameter 1004, option 4, browse parameter 1002 and screen 07-0101 kept')


if __name__ == '__main__':
    sys.exit(main())
