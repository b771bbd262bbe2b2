#!/usr/bin/env python3
"""A CT rooftop controller's settings downloaded, then uploaded after a real restart.

    ct_upload_restart.py WIN38 DATA_DIR

Two air handlers with CT controllers: unit 2 on board point 2, node 22; unit 1 on board point 1,
node 21. The first run gives unit 2 a flush start of 14:30, a cooling target (occupied set point
2) of 72.5 and a minimum send time of 40000, and unit 1 a flush start of 01:00; the supervisor
downloads unit 2 by keys (Cooling Service Menu, "Init"), then changes unit 2's three settings here
(0, 60.0, 5); SAVERAM, end. The second run uploads unit 2 by keys ("Upload"): only the simulated
node's file kept what was downloaded, so the three settings must read 1430, 72.5 and 40000 again
(the cooling target also on QNLAR Setpoints), and unit 1's flush start 100. Unit 1's node was
never downloaded and holds no settings: its upload ends "Operation Failed" and unit 1's flush
start stays 100.
"""

import glob
import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

SITE = [
    'advance 5',
    'set syst_auth_level[1] = 0',           # the supervisor is logged in
    'command PUTVAL 3004 = 2',              # hvac_num_of_ahu
    'command PUTVAL 3006 1 = 1',            # hvac_ahu_exists
    'command PUTVAL 3006 2 = 1',
    'command PUTVAL 3005 1 = 4',            # hvac_cntl_mthd: CT controllers
    'command PUTVAL 3005 2 = 4',
    'command PUTVAL 3500 2 = 65535',        # hvac_ct_addr: unit 2 takes a node slot (2) ...
    'command PUTVAL 4713 BPINDEX 2 = 22',   # ... at address 22
    'command PUTVAL 3500 1 = 65535',        # unit 1 slot 1 ...
    'command PUTVAL 4713 BPINDEX 1 = 21',   # ... at address 21
    'command PUTVAL 3538 2 = 1430',         # hvac_ct_flush_start_time
    'command PUTFVAL 3520 2 2 = 72.5',      # hvac_ct_occupied_setpoint[2], the cooling target
    'command PUTVAL 3545 2 = 40000',        # hvac_ct_min_send_time
    'command PUTVAL 3538 1 = 100',
    'command DIMLIST AH 2',
    'advance 1',
]
CHANGE = ['command PUTVAL 3538 2 = 0', 'command PUTFVAL 3520 2 2 = 60.0', 'command PUTVAL 3545 2 = 5']
READ = ['command GETVAL 3538 2', 'command GETFVAL 3520 2 2', 'command GETVAL 3545 2', 'command GETVAL 3538 1']


def values(out):
    return [float(v) for _, v in headless_run.reads(out)]


def run_line(text, dump):
    """Keys that run the Cooling Service Menu's line `text` and wait for the run to end."""
    return ['show 02-1092', 'advance 1', f'select "{text}"', 'key Enter', 'advance 40', f'dump lcd {dump}']


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    for stale in glob.glob(os.path.join(data_dir, 'OCTL-*')):
        os.remove(stale)
    failures = []

    first = headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:00:00',
                             SITE + run_line('Init', 'init.txt') + CHANGE + READ + ['command SAVERAM', 'quit'],
                             'ct_upload_1.txt')
    if 'Operation Successful' not in headless_run.lcd_rows(data_dir, 'init.txt')[23]:
        failures.append('download: ' + headless_run.lcd_rows(data_dir, 'init.txt')[23].strip())
    if values(first) != [0, 60.0, 5, 100]:
        failures.append(f'first run: changed settings read {values(first)}')
    if not os.path.exists(os.path.join(data_dir, 'OCTL-CT.22')) or os.path.exists(os.path.join(data_dir, 'OCTL-CT.21')):
        failures.append('the download did not go to node 22 alone')

    second = headless_run.run(win38, data_dir, 'virtual@2026-12-14T10:00:00',
                              ['advance 5', 'set syst_auth_level[1] = 0', 'command DIMLIST AH 2', 'advance 1']
                              + READ + run_line('Upload', 'upload.txt') + READ
                              + ['show 02-1086', 'advance 1', 'dump lcd setpoints.txt', 'command DIMLIST AH 1']
                              + run_line('Upload', 'upload_1.txt') + ['command GETVAL 3538 1', 'quit'],
                              'ct_upload_2.txt')
    if 'Operation Successful' not in headless_run.lcd_rows(data_dir, 'upload.txt')[23]:
        failures.append('upload: ' + headless_run.lcd_rows(data_dir, 'upload.txt')[23].strip())
    target = headless_run.lcd_rows(data_dir, 'setpoints.txt')[4]
    if 'Cool Target' not in target or '72.5' not in target:
        failures.append(f'QNLAR Setpoints after the upload: {target.strip()}')
    due = [0, 60.0, 5, 100, 1430, 72.5, 40000, 100, 100]
    if values(second) != due:
        failures.append(f'second run: before and after the uploads {values(second)}, {due} expected')
    if 'Operation Failed' not in headless_run.lcd_rows(data_dir, 'upload_1.txt')[23]:
        failures.append('upload of unit 1: ' + headless_run.lcd_rows(data_dir, 'upload_1.txt')[23].strip())

    return headless_run.report('a CT upload across a restart', failures,
                               'the downloaded settings came back from the node after the restart')


if __name__ == '__main__':
    sys.exit(main())
