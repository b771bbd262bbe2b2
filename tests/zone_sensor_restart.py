#!/usr/bin/env python3
"""An air handler's zone sensors across a change of control method, SAVERAM and a real restart.

    zone_sensor_restart.py WIN38 DATA_DIR

A local unit (control method 1) has one zone sensor with its board point. Made a rooftop unit, it
uses none: the count is 0 and the point is freed. The first run also takes away the third of
three units, whose count goes to 0 too. SAVERAM, end. The second run starts without a repair
(no FIX line: 0 is the count of a unit without zone sensors, not damage), reads both counts 0,
and makes the rooftop unit a local one again: its zone sensor is back, with a board point.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

SITE = [
    'advance 2',
    'command PUTVAL 3004 = 3',       # hvac_num_of_ahu: three local units
    'command PUTVAL 3006 1 = 1',     # hvac_ahu_exists
    'command PUTVAL 3006 2 = 1',
    'command PUTVAL 3006 3 = 1',
    'command GETVAL 3027 2',         # hvac_num_zone_sensors: 1
    'command GETVAL 3901 2 1',       # hvac_zone_temp: its board point
    'command PUTVAL 3005 2 = 2',     # hvac_cntl_mthd: a rooftop unit
    'command PUTVAL 3004 = 2',       # the third unit goes
    'advance 1',
    'command GETVAL 3027 2',
    'command GETVAL 3901 2 1',
    'command GETVAL 3027 3',
    'command SAVERAM',
    'quit',
]
AGAIN = [
    'advance 2',
    'command GETVAL 3027 2',
    'command GETVAL 3027 3',
    'command PUTVAL 3005 2 = 1',     # a local unit again
    'advance 1',
    'command GETVAL 3027 2',
    'command GETVAL 3901 2 1',
    'quit',
]


def values(out):
    """The values the GETVAL lines of a run printed, as (arguments, value), in their order."""
    return [(args, int(v)) for args, v in headless_run.reads(out)]


def main():
    win38, data_dir = sys.argv[1:3]
    headless_run.fresh_folder(data_dir)
    failures = []
    first = values(headless_run.run(win38, data_dir, 'virtual@2026-12-14T08:00:00', SITE, 'zone_1.txt'))
    if len(first) != 5 or first[0] != ('3027,2', 1) or first[1][1] == 0 or first[2:] != [
            ('3027,2', 0), ('3901,2,1', 0), ('3027,3', 0)]:
        failures.append(f'first run: read {first}; one sensor with a point, then 0, no point and 0 expected')

    out = headless_run.run(win38, data_dir, 'virtual@2026-12-14T10:00:00', AGAIN, 'zone_2.txt')
    fixes = [line for line in out.splitlines() if line.startswith('FIX')]
    if fixes:
        failures.append(f'the start repaired what the configuration stored: {fixes}')
    second = values(out)
    if len(second) != 4 or second[:3] != [('3027,2', 0), ('3027,3', 0), ('3027,2', 1)] or second[3][1] == 0:
        failures.append(f'after the restart: read {second}; 0, 0, then one sensor with a board point expected')

    return headless_run.report('zone sensors across a change of control method and a restart', failures,
                               'counts 0 kept, the sensor and its point back with the local method')


if __name__ == '__main__':
    sys.exit(main())
