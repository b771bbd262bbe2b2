#!/usr/bin/env python3
"""The date on which a CT controller last got its schedules, across a real restart.

    ct_schedule_restart.py WIN38 DATA_DIR

The first run (Monday 14 December 2026, 08:00) makes air handler 1 a CT controller on node 21
and starts the HVAC task: its first pass sends both schedules and stores the day they were sent
(2026, 12, 14). SAVERAM, end. The second run starts at 10:00 the same day with the I/O network
marked down, so that a schedule the controller tried to send would be refused and logged
("message 870 to node 21 not sent"): the kept date says the schedules went out today, so nothing
is tried. The third run, the next morning under the same refusal, tries again in every pass and,
refused, keeps the old date.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

SETUP = [
    'command PUTVAL 3004 = 1',                 # hvac_num_of_ahu
    'command PUTVAL 3006 1 = 1',               # hvac_ahu_exists
    'command PUTVAL 3005 1 = 4',               # hvac_cntl_mthd: CT controller
    'command PUTVAL 3500 1 = 65535',           # hvac_ct_addr: a node slot of its own (slot 1)
    'command PUTVAL 4713 BPINDEX 1 = 21',      # the CT node's address
]
# Every start clears the processor mark that lets the network units be fed: set it again.
RUN_HVAC = ['command PUTVAL 4805 = 1', 'command STARTH', 'advance 30']
DATE = ['command GETVAL 3552 1', 'command GETVAL 3553 1', 'command GETVAL 3554 1']
REFUSE = ['command PUTVAL 4866 = 0']  # syst_io_network_status: the I/O network down
REFUSED = 'message 870 to node 21 not sent'


def dates(out):
    """The (year, month, day) triples the reads of a run printed, in their order."""
    got = [int(v) for _, v in headless_run.reads(out)]
    return [tuple(got[i:i + 3]) for i in range(0, len(got) - 2, 3)]


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    failures = []
    today, tomorrow = (2026, 12, 14), (2026, 12, 15)

    first = headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:00:00',
                             ['advance 2'] + SETUP + RUN_HVAC + DATE + ['command SAVERAM', 'quit'], 'ct_1.txt')
    if dates(first) != [today]:
        failures.append(f'first run: schedules sent on {dates(first)}, {[today]} expected')

    second = headless_run.run(win38, data_dir, 'virtual@2026-12-14T10:00:00',
                              ['advance 2'] + DATE + REFUSE + RUN_HVAC + DATE + ['quit'], 'ct_2.txt')
    if dates(second) != [today, today]:
        failures.append(f'second run: dates {dates(second)}, {[today, today]} expected')
    if REFUSED in second:
        failures.append('second run: the schedules were sent again on the day they went out')

    third = headless_run.run(win38, data_dir, 'virtual@2026-12-15T08:00:00',
                             ['advance 2'] + DATE + REFUSE + RUN_HVAC + DATE + ['quit'], 'ct_3.txt')
    if dates(third) != [today, today]:
        failures.append(f'third run: dates {dates(third)}, {[today, today]} expected (refused: the old date stays)')
    if third.count(REFUSED) < 2:
        failures.append(f'third run: {third.count(REFUSED)} refused schedules logged, both of the new day expected')

    return headless_run.report('the CT schedules across a restart', failures,
                               f'sent {today}, kept over the restart, tried again on {tomorrow}')


if __name__ == '__main__':
    sys.exit(main())
