#!/usr/bin/env python3
"""Board-point references set by number at the console, across SAVERAM and a real restart.

    point_reference_restart.py WIN38 DATA_DIR

Every start sets the point references from the records of which element owns which board point,
so a number written into a reference must move those records with it. The first run makes both
air handlers CT units (nodes 1 and 2 of their own) and one rack with one suction group (its
suction pressure on analog point 4, its suction temperature on point 3). At the console it sets
the second unit's node to 3, a free node; the group's suction pressure to analog point 200, a free
point; and, refused, the suction pressure to point 3, which the suction temperature owns: the
refusal says whose it is and the reference keeps what it held. SAVERAM, end. The second run reads
the references back: each holds what was typed, and the suction temperature still holds point 3.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

SITE = [
    'advance 2',
    'command PUTVAL 3004 = 2',       # hvac_num_of_ahu
    'command PUTVAL 3006 1 = 1',     # hvac_ahu_exists
    'command PUTVAL 3006 2 = 1',
    'command PUTVAL 3005 1 = 4',     # hvac_cntl_mthd: CT controllers, each on a node of its own
    'command PUTVAL 3005 2 = 4',
    'command PUTVAL 1008 = 1',       # one rack with one suction group
    'command PUTVAL 1010 1 = 1',
    'command PUTVAL 1011 1 1 = 1',
]
# (what, GETVAL arguments, value after the site was made, value typed or None, value after the restart)
REFERENCES = [
    ('first CT unit node', '3500 1', 1, None, 1),
    ('second CT unit node', '3500 2', 2, 3, 3),
    ('suction pressure point', '1803 1', 4, 200, 200),
    ('suction temperature point', '1909 1', 3, None, 3),
]
REFUSED = 'command PUTVAL 1803 1 = 3'


def values(out):
    """The values the GETVAL lines of a run printed, by their arguments, in their order."""
    return [(args.replace(',', ' '), int(v)) for args, v in headless_run.reads(out)]


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    failures = []
    reads = [f'command GETVAL {args}' for _, args, _, _, _ in REFERENCES]
    typed = [f'command PUTVAL {args} = {v}' for _, args, _, v, _ in REFERENCES if v is not None]
    first = headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:00:00',
                             SITE + reads + [REFUSED] + typed + reads + ['command SAVERAM', 'quit'], 'refs_1.txt')
    got = values(first)
    made = [(args, start) for _, args, start, _, _ in REFERENCES]
    due = [(args, start if v is None else v) for _, args, start, v, _ in REFERENCES]
    if got != made + due:
        failures.append(f'first run: read {got}, {made + due} expected')
    lines = first.splitlines()
    refusal = [line for line in lines if 'PIV (1803,1) = 3' in line]
    # The refusal's line, then its note naming the owner of the point.
    at = lines.index(refusal[0]) if refusal else -1
    note = lines[at + 1] if 0 <= at < len(lines) - 1 else ''
    if not refusal or not refusal[0].startswith('ERROR(VAL)') or 'belongs to rfsg_current_sctn_temp(1)' not in note:
        failures.append(f'first run: the point of another reference was not refused with its owner named: '
                        f'{refusal} {note!r}')
    for line in lines:
        if line.startswith('ERROR') and 'PIV (' in line and line not in refusal:
            failures.append(f'first run: a typed reference was refused: {line}')

    second = headless_run.run(win38, data_dir, 'virtual@2026-12-14T10:00:00', ['advance 2'] + reads + ['quit'],
                              'refs_2.txt')
    restarted = [(args, after) for _, args, _, _, after in REFERENCES]
    if values(second) != restarted:
        failures.append(f'after the restart: read {values(second)}, {restarted} expected')

    return headless_run.report('board-point references typed across SAVERAM and a restart', failures,
                               ', '.join(f'{what} {after}' for what, _, _, _, after in REFERENCES))


if __name__ == '__main__':
    sys.exit(main())
