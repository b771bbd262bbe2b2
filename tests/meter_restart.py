#!/usr/bin/env python3
"""An energy meter's readings across SAVERAM and a real restart of the program.

    meter_restart.py WIN38 DATA_DIR

A pulse meter (1 kWh a pulse) counts 10 pulses before the 09:00 reading and 5 more before
SAVERAM at 09:01; the program ends and starts again at 10:01 in the same data folder, where the
input's counter starts again from 0. Worked by hand, in tenths of kWh:
  - 09:00: the total is 100; the first reading of the meter takes all of it: hourly 100, daily 100;
  - 10:01 (after the restart, still in the first minutes of the hour, so the mark of the 09:00
    reading must not hold this hour's back): the total is still 150, the last hourly reading
    100: hourly 50, daily 100 + 50 = 150;
  - the peak demand: 10 pulses in one 15-second slot of the 15-minute window make 40 kW at
    09:00, 15 make 60 kW at 09:01; that peak and its time are kept over the restart;
  - the last count follows the configured input (0 after the restart), never 65537 (the mark of
    an input that is not configured).
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

# A fresh database: choosing the pulse kind allocates the meter's input (analog point 1), 65535
# allocates its node (node slot 1); the input is then addressed (board 3, point 6). The first
# run checks both slots.
SETUP = [
    'command PUTVAL 2200 = 1',             # emon_num_of_meters
    'command PUTVAL 2199 1 = 2',           # emon_is_an_emon: pulse meter
    'command PUTVAL 2197 1 = 1000',        # emon_watt_hours_per_pulse
    'command PUTVAL 2190 1 = 15',          # emon_sample_window_time
    'command PUTVAL 2204 1 = 65535',       # emon_addr: a node of its own
    'command PUTVAL 4703 BPINDEX 1 = 306',  # the input's board-point number
    'command GETVAL 2196 1',               # emon_pulse_input: 1
    'command GETVAL 2204 1',               # emon_addr: 1
    'command STARTB',                      # the schedule task, which runs the meters
]
COUNT = 'command PUTVAL 4568 BPINDEX 1 = {}'  # anlg_count of the meter's input
READS = [
    'command GETFVAL 4340 BPINDEX 1',  # octl_emon_acc_kwh_hourly of the meter's node
    'command GETFVAL 4337 BPINDEX 1',  # octl_emon_acc_kwh_daily
    'command GETFVAL 4347 BPINDEX 1',  # octl_emon_peak_kw
    'command GETVAL 4348 BPINDEX 1',   # octl_emon_last_peak_kw_time
    'command GETVAL 2193 1',        # emon_last_sample
]
NAMES = ['hourly', 'daily', 'peak', 'peak time', 'last count']






def readings(out):
    """The values the reads of a run printed, in their order."""
    return [float(v) for _, v in headless_run.reads(out)]


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append(f'{what}: {got}, {want} expected')

    # 08:58: set up; the first two runs of the meter job take the counter as it is (0).
    first = headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:58:00',
                ['advance 2'] + SETUP + [COUNT.format(0), 'advance 60', COUNT.format(10), 'advance 90'] + READS +
                [COUNT.format(15), 'advance 60'] + READS + ['command SAVERAM', 'quit'],
                'meter_1.txt')
    got = readings(first)
    slots, r1 = got[:2], got[2:]
    if slots != [1.0, 1.0]:
        sys.exit(f'FAIL: the meter took input and node slots {slots}, not 1 and 1; see meter_1.txt.log')
    if len(r1) < 2 * len(READS):
        sys.exit(f'FAIL: the first run read {len(r1)} values; see meter_1.txt.log')
    # 09:00: 10 pulses in one 15-second slot of the 15-minute window: 40 kW.
    expect('09:00 hourly', r1[0], 100.0)
    expect('09:00 daily', r1[1], 100.0)
    expect('09:00 peak', r1[2], 40.0)
    expect('09:00 last count', r1[4], 10.0)
    # 09:01, at the save: 15 pulses in the window: 60 kW, the new peak.
    expect('09:01 hourly', r1[5], 100.0)
    expect('09:01 daily', r1[6], 100.0)
    expect('09:01 peak', r1[7], 60.0)
    expect('09:01 last count', r1[9], 15.0)
    if r1[8] <= r1[3]:
        failures.append(f'09:01: the peak time {r1[8]} is not after the first one {r1[3]}')

    # 10:01, a new start: the counter begins at 0 again; the first run of the meter takes the
    # 10:00 reading.
    second = headless_run.run(win38, data_dir, 'virtual@2026-12-14T10:01:00',
                 ['advance 2', 'command STARTB', COUNT.format(0), 'advance 60',
                  'command GETVAL 2193 1', 'advance 560'] + READS + ['quit'],
                 'meter_2.txt')
    got = readings(second)
    early, r2 = got[:1], got[1:]
    if not early or len(r2) < len(READS):
        sys.exit(f'FAIL: the second run read too few values; see meter_2.txt.log')
    expect('10:02 last count', early[0], 0.0)
    expect('10:11 hourly', r2[0], 50.0)
    expect('10:11 daily', r2[1], 150.0)
    expect('10:11 peak', r2[2], 60.0)
    expect('10:11 peak time', r2[3], r1[8])
    expect('10:11 last count', r2[4], 0.0)
    if failures:
        print('FAIL: the meter across the restart:')
        for f in failures:
            print('  ' + f)
        return 1
    print('the meter across the restart: ' + ', '.join(f'{n} {v}' for n, v in zip(NAMES, r2)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
