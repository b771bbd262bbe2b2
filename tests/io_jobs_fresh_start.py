#!/usr/bin/env python3
"""The I/O jobs of a controller started on a fresh data folder, with no screen showing the points,
on the virtual clock.

    io_jobs_fresh_start.py WIN38 DATA_DIR

Nothing sets the seven intervals of the I/O task: their defaults run every job. The site:
  - on/off input (digital board point 1) and relay output (digital board point 2);
  - calculated point 1 (on/off): line 1 the on/off input, then "On when line 1", "Off when True";
  - miscellaneous relay output 1 on relay point 2, following calculated point 1 without delays;
  - generic node 7 (board point 1) served by the shipped case-controller description, ticked on
    the list of "Download all generic".
Worked by hand:
  - input on: 3 s later the point reads 10 and the relay is on; input off: 0 and off;
  - the node, heard by the simulated field network, is online (status 1), and "Download all
    generic" on the Diagnostics menu downloads it: its download status is 1 (done);
  - the node's job stopped (`syst_octl_msg_interval` 0), nothing stamps the node any more: 110 s
    later it is still online (heard at most 112.1 s ago, its time-out is 120 s); 15 s after that
    (at least 125 s) the offline check, every 1.4 s, has marked it offline (0).
"""

import glob
import os
import shutil
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

SITE = [
    'advance 5',
    'set syst_auth_level[1] = 0',            # the supervisor is logged in
    'command PUTVAL 4701 BPINDEX 1 = 0',     # on/off input: allocated,
    'command PUTVAL 4701 BPINDEX 1 = 301',   # board 1, channel 1
    'command PUTVAL 4702 BPINDEX 2 = 0',     # relay output
    'command PUTVAL 4702 BPINDEX 2 = 9201',
    'command PUTVAL 5402 1 = 2',             # calculated point 1 is on/off
    'command PUTA 5401 1 1 = 72 2 1 0 0 0 0 0',      # line 1: on/off input 1
    'command PUTA 5401 1 2 = 140 0 0 0 0 0 0 0',     # the conditions:
    'command PUTA 5401 1 3 = 145 0 181 0 0 0 0 0',   # On when line 1,
    'command PUTA 5401 1 4 = 144 0 195 0 0 0 0 0',   # else Off
    'command PUTVAL 5511 = 1',               # one miscellaneous relay output,
    'command PUTVAL 5512 1 = 2',             # on relay point 2,
    'command PUTVAL 5513 1 = -1',            # following calculated point 1
    'command PUT 4717 BPINDEX 1 = 0',        # generic node 7
    'command PUT 4717 BPINDEX 1 = 7',
    'command PUTS 4203 1 = CASE01.EDF',
    'command PUTS 4201 1 = CASE01_0100',
    'command PUTS 4205 1 = none',
    'command PUT 4200 BPINDEX 1 = 1',
    'command PUT 4697 BPINDEX 1 = 1',        # ticked for the download of all generic nodes
    'advance 5',
]
STEPS = [
    'command PUTVAL 4607 BPINDEX 1 = 1',
    'advance 3',
    'command GETVAL 5431 1',
    'command GETVAL 4607 BPINDEX 2',
    'command PUTVAL 4607 BPINDEX 1 = 0',
    'advance 3',
    'command GETVAL 5431 1',
    'command GETVAL 4607 BPINDEX 2',
    'command GETVAL 5271 17 7',
    'show DIAGNOSTICS_MENU',
    'advance 1',
    'select row 14 30',
    'text 1',
    'key Enter',
    'advance 15',
    'command GETVAL 4668 BPINDEX 1',
    'command PUTFVAL 4932 = 0',
    'advance 110',
    'command GETVAL 5271 17 7',
    'advance 15',
    'command GETVAL 5271 17 7',
    'quit',
]
DUE = [
    ('5431,1', '10', 'the calculated point with its input on'),
    ('4607,BPINDEX,2', '1(On)', 'the relay following it'),
    ('5431,1', '0', 'the calculated point with its input off'),
    ('4607,BPINDEX,2', '0(Off)', 'the relay following it'),
    ('5271,17,7', '1', 'the generic node, heard'),
    ('4668,BPINDEX,1', '1', 'the download of all generic nodes'),
    ('5271,17,7', '1', 'the node 110 s after its job stopped'),
    ('5271,17,7', '0', 'the node 125 s after its job stopped'),
]


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    # The shipped device description library, as `make run` installs it.
    for f in glob.glob(os.path.join(HERE, '..', 'network', 'devices', 'files', '*')):
        shutil.copy(f, data_dir)
    log = headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:00:00', SITE + STEPS, 'io_jobs.txt')
    failures = []
    if 'ERROR(' in log or 'ERROR:' in log:
        failures.append('the run logged an error; see io_jobs.txt.log')
    got = headless_run.reads(log)
    if len(got) != len(DUE):
        failures.append(f'{len(got)} reads where {len(DUE)} are due: {got}')
    for (args, value), (due_args, due_value, what) in zip(got, DUE):
        if args != due_args or value != due_value:
            failures.append(f'{what}: {args} = {value} where {due_args} = {due_value} is due')
    return headless_run.report('the I/O jobs of a fresh controller', failures,
                               'points computed, the relay following, the node downloaded and then offline')


if __name__ == '__main__':
    sys.exit(main())
