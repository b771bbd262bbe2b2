#!/usr/bin/env python3
"""Every parameter the image keeps survives a save and a restart.

    config_sweep.py WIN38 CATALOGUE DATA_DIR

Writes, from the console of a fresh controller, a valid value other than its default into the
first element of every parameter a user can write, of every class of the catalogue, in PNUM
order, reads them all back, saves the image with SAVERAM and ends. A second start of the
program in the same data folder reads them all again. Every value read after the writes must
be read the same after the restart, unless the parameter is a working value (kind R) named
with its reason in config_sweep_working.tsv beside this script. A write that a change hook
refuses or that a later hook rewrites is no loss: the comparison is of what the database held
at the save. The list itself is checked: it names only working values, each with a reason, so
a setting cannot be excused there.

Not swept, each for its reason:
  - board-point references and the per-point records (their values are point indexes and
    point numbers, rebuilt from the ownership tables; the store restart test covers them);
  - raw records (no console write takes a whole raw element);
  - what a start rewrites by design: the image's self-description (parm_), the change
    tracking (quik_), and the records listed in RESTART_WRITES;
  - the history's and the alarm log's own state (CHECKED_STATE), which a start checks against
    their files;
  - records whose write acts at once rather than configures (COMMANDS), or that set this
    run's clock or its diagnostics (RUN_ACTIONS).
"""

import csv
import os
import re
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_run  # noqa: E402

# Written by every start whatever the image held: the finish of the database start-up (which
# also ends every login: the level and who is logged in on each connection), the
# formula conversion, the clock's daylight-saving flag, the connections of the user interface,
# the device library check, and the display units, which the settings file holds ("PresFormat",
# "TempFormat", "DateFormat", "TimeFormat" of "QRA47.INI"; the menus write both).
RESTART_WRITES = {
    'syst_uconn_info', 'syst_auth_level', 'syst_auth_acct_level', 'syst_software_time', 'dbsy_upgrade_counter',
    'syst_38_cpu_type', 'syst_no_nodes', 'syst_file_err', 'octl_generic_devlist_date',
    'cal_formula_version', 'syst_dst_active', 'syst_uconn_vals', 'syst_mmiunits_pres',
    'syst_mmiunits_temp', 'syst_mmiunits_date', 'syst_mmiunits_time', 'alms_file_fail_stat',
}
# The history's and the alarm log's own state: a start checks it against the history files and
# the log and resets the history where they disagree (with the history's settings), so a value
# written by hand into it is mended rather than kept. The store restart test keeps real state.
CHECKED_STATE = ('hist_', 'alog_')
# Writing these runs an action (a command to every unit), or the value counts down by itself
# (the dial-out hold-off of each destination, kept in the image).
COMMANDS = {
    'dbsy_global_command', 'dbsy_simple_global_command', 'comm_phone_dial_delay',
}
# Working values whose write acts on the running program: the clock of this run (the clock
# command sets it), a reset of the unit, and the reset requests of the diagnostics.
RUN_ACTIONS = {
    'syst_current_year', 'syst_current_month', 'syst_current_day', 'syst_current_dow',
    'syst_current_time', 'syst_current_day_min', 'syst_current_day_sec', 'syst_current_min_sec',
    'syst_current_tot_sec', 'syst_current_on_sec', 'syst_current_bit_day', 'info_force_reset',
    'prof_reset_stats',
}
CLOCK = 'virtual@2026-12-14T08:00:00'
WORKING = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'config_sweep_working.tsv')


def rows(catalogue):
    with open(catalogue, newline='', encoding='utf-8') as f:
        for r in csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE):
            if r['obj_class'] != '255' or r['storage'] == 'raw':
                continue
            n = r['name']
            if n.startswith(('parm_', 'quik_')) or n in RESTART_WRITES or n in COMMANDS or n in RUN_ACTIONS:
                continue
            if r['kind'] == 'V' and n.startswith(CHECKED_STATE):
                continue
            yield r


def other_value(r):
    """A value inside the limits that is not the default, in storage units; None when none."""
    lo, hi, d = int(r['min']), int(r['max']), int(r['default'])
    for v in (d + 1, d - 1, lo, hi):
        if lo <= v <= hi and v != d:
            return v
    return None


def commands(r):
    """The write and the read of the record's first element."""
    p = r['pnum']
    idx = ' '.join('1' for _ in r['dims'].split(',')) if r['dims'] else ''
    at = f'{p} {idx}'.strip()
    if r['storage'] == 'text':
        size = int(r['size'])
        return f'command PUTS {at} = {"Sweep"[:max(1, size - 1)]}', f'command GETS {at}'
    v = other_value(r)
    if v is None:
        return None, f'command GETVAL {at}'
    if r['storage'] == 'float':
        return f'command PUTFVAL {at} = {v / 10:.1f}', f'command GETFVAL {at}'
    return f'command PUTVAL {at} = {v}', f'command GETVAL {at}'


def run(win38, data_dir, script, name):
    return headless_run.run(win38, data_dir, CLOCK, script, name)


READ = re.compile(r'^\S+\s+(GE[TI]\w*|GEFV|GEIV)\(([^)]*)\) = (.*)$')


def reads(out):
    """The value each read printed, by the read's access text."""
    got = {}
    for line in out.splitlines():
        m = READ.match(line.strip())
        if m:
            got[m.group(2)] = m.group(3)
    return got


def name_in(access, name_of):
    """The parameter a read's access text names, by its name or its PNUM."""
    for word in re.findall(r'[a-z0-9_]+', access.lower()):
        if word in name_of:
            return name_of[word]
    return access


def working_list(catalogue):
    """The working values excused from the comparison, by name, with their reasons; exits when
    the list names a parameter that is not a working value or gives no reason."""
    kinds = {}
    with open(catalogue, newline='', encoding='utf-8') as f:
        for r in csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE):
            kinds[r['name']] = r['kind']
    listed = {}
    with open(WORKING, newline='', encoding='utf-8') as f:
        for r in csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE):
            n, reason = r['name'], (r['reason'] or '').strip()
            if kinds.get(n) != 'R':
                sys.exit(f'FAIL: {os.path.basename(WORKING)} names {n}, which is '
                         f'{"not in the catalogue" if n not in kinds else "kept in the image (kind " + kinds[n] + ")"}')
            if not reason:
                sys.exit(f'FAIL: {os.path.basename(WORKING)} gives no reason for {n}')
            listed[n] = reason
    return listed


def main():
    win38, catalogue, data_dir = sys.argv[1:4]
    working = working_list(catalogue)
    os.makedirs(os.path.join(data_dir, 'config'), exist_ok=True)
    os.makedirs(os.path.join(data_dir, 'runtime'), exist_ok=True)
    for stale in ('WIN38.RAM', 'histstate.hst'):
        if os.path.exists(os.path.join(data_dir, stale)):
            os.remove(os.path.join(data_dir, stale))
    writes, read_back, name_of = [], [], {}
    for r in rows(catalogue):
        put, get = commands(r)
        if put:
            writes.append(put)
        read_back.append(get)
        name_of[r['pnum']] = name_of[r['name']] = r['name']
    first = run(win38, data_dir, ['advance 2'] + writes + ['advance 2'] + read_back + ['command SAVERAM', 'quit'],
                'sweep_1.txt')
    if 'Saved 3011 parameters' not in first:
        sys.exit('FAIL: the first run saved no image')
    second = run(win38, data_dir, ['advance 2'] + read_back + ['quit'], 'sweep_2.txt')
    before, after = reads(first), reads(second)
    lost, excused = [], 0
    for k, v in before.items():
        if after.get(k) != v:
            name = name_in(k, name_of)
            if name in working:
                excused += 1
                continue
            lost.append(f'{name} ({k}): {v} before the save, {after.get(k, "not read")} after the restart')
    print(f'{len(read_back)} records read back, {len(writes)} written; {excused} working values came back '
          f'otherwise, each listed with its reason in {os.path.basename(WORKING)}')
    if len(after) < len(read_back) * 9 // 10:
        sys.exit(f'FAIL: the second run read only {len(after)} of {len(read_back)} records')
    if lost:
        print('FAIL: lost at the restart:')
        for line in lost:
            print('  ' + line)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
