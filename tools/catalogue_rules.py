#!/usr/bin/env python3
"""Chooses the class letters, data formats, limits and defaults of the parameter catalogue.

Reads and rewrites Database/catalogue/catalogue.tsv in place. Each row's `source` column begins
with `stated=` and the columns whose values are facts of the design (kind, scope, format, min,
max, default, joined by '+'); those cells are never touched. Every other of these six columns is
chosen here by the first rule that matches, and the rule's name is written after the stated
list: `stated=min+max;class=work-status;format=temp-sp;limits=temp-sp;default=zero`. A row whose
six columns are all stated reads just `stated`.

The rules, as a controller's database engineer keeps them:

Kind (value area) and scope:
  - board-point references and the tables rebuilt from point ownership at every start (point
    references, board-point index lists, the derived point tables, and the alarm settings whose
    per-point copies the ownership tables keep): R with scope B;
  - access codes, authorisations and the audit users and settings: K (G);
  - counters that must survive a clear of the database: H (L);
  - running statistics (runtimes, cycle counters): V with scope I;
  - logs, histories and archives that stay with the unit but are never sent: V;
  - the node and network tables learned from the field networks, the unit's network settings:
    P (stored, sent in a whole-database transfer);
  - working values (statuses, states, samples, caches, buffers, live device values, working
    copies of device parameters edited from the menus): R;
  - everything else is configuration: C.
  Scope L marks what belongs to this unit alone (its network, modem and clock settings, its
  working values and logs); everything else is G (shared with the partner unit). Two logs are
  shared: the active-alarm ring and the alarm information ring are written with global writes
  so that every linked unit keeps the same ring, so they are G (`shared-ring`). Some working
  values are this unit's own whatever their pattern says (`unit-own`): running seconds and the
  sources of the last messages it received, the point counts it rebuilds at every start, the
  views and lists of its own screens, and its own polling state of the devices. The scope
  totals of the definition table are exact: after the rules, a balancing pass moves the weakest
  matches (latest in rule order, then highest PNUM) to the next letter, recorded as `fill`.
  A kind letter already in the catalogue is kept: the kinds were checked by hand against what
  each parameter holds (configuration and the state that must outlive a restart in the image,
  only working values in R), and what a controller keeps across a restart must not move
  with a rule's or a total's change. The rules choose the kind (and the scope) of a row whose
  cell is empty. Rows that a working-value pattern above would catch but that the image must
  keep carry the reason of their kind as their rule: `setting` (a value a user sets, on a
  configuration screen or as a control's setting with its default), `configured-count` (the
  number of configured things of a kind), `meter-state` (an energy meter's totals, hourly
  reading, peak time and last count, which outlive a restart) and `kept-state` (what the
  schedule and override task must find again after a restart: the state of each manual
  override input it last acted on, and the state last sent to each network node for each
  schedule usage with its send count), and `day-statistics` (the statistics of today and
  yesterday that the clock task rolls over at a new day, with the day they belong to: cycle
  counts, analog averages and their sample counts, kept as the runtimes beside them are).

Format, by storage type and name part: enumerations with a choice list BLIST, on/off switches
BOOL, percentages BPCT/F2PCT/SWPCT, board-point indexes BPIDX; words holding a time of day
WTIME and durations WDURAT; floats by quantity (temperature F2DEGF, temperature difference
F2DEGFD, pressure F2PSI, ppm, volts, amps, kW, kWh, Hz); texts that name an object NAME;
otherwise the plain format of the storage type.

Limits (storage units, floats in tenths): enumerations 0 to the highest choice (a key may
list several values, '4,5=', and an ellipsis between two keys, '1=Monday … 7=Sunday', spans the
run between them); on/off 0..1;
percentages 0..100 %; temperature set points -50..250 F, temperature differences 0..100 F,
pressure set points 0..500 psi; otherwise the whole range the stored element holds. A
chosen limit is widened to admit a stated default; only a stated limit may exclude one.
Default: the marker of an empty slot where the alarm configuration reads one (a configuration
entry free: 255; a countdown idle: 1000000; an alarm setting or per-point copy linked to no
configuration entry: 0xFFFF), so that a fresh database links nothing that could raise an
alarm; a schedule's type: Standard (10); the intervals of the I/O task's jobs (ticks of 100 ms, kept
in tenths): 2 s for the jobs that stamp modules, nodes and received points as heard, 1 s for the
evaluation of calculated points and the offline check, 5 s for the empty echelon job, so that a
fresh database runs its I/O (0 would stop each job); a count that the configuration sets to 0 when its
unit stops using what it counts (an air handler's zone sensors, whose entry runs from 1): 0, so
that a start keeps that state rather than repairing it; otherwise 0, or the lowest value allowed
when 0 is not.

Run from the repository root: python3 tools/catalogue_rules.py; then python3 tools/gen_catalogue.py.
"""

import csv
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, 'Database', 'catalogue', 'catalogue.tsv')
DIMENSIONS = os.path.join(ROOT, 'Database', 'catalogue', 'dimensions.tsv')

CHOSEN = ('kind', 'scope', 'format', 'min', 'max', 'default')
SCOPE_TOTALS = {'G': 2005, 'L': 772, 'B': 211, 'I': 23}
RANGE = {'byte': (0, 255), 'word': (0, 65535), 'sword': (-32768, 32767),
         'long': (-2**31, 2**31 - 1), 'text': (0, 255), 'raw': (0, 255)}

# Alarm settings restored at start from the per-point copies of the ownership tables.
OWNED_SETTINGS = {'almr_hi_case_temp', 'almr_lo_case_temp', 'almr_lo_case_dual',
                  'almr_hi_case_dual', 'almr_box_door_position', 'almr_box_door_open',
                  'rf52_monitor_disc_b_enable', 'rf52_monitor_disc_c_enable'}
# Derived point tables rebuilt from the ownership tables.
DERIVED_POINT_TABLES = {'dbsy_point_info', 'dbsy_nclass_ntype', 'dbsy_nclass_iotyp',
                        'dbsy_cal_node_type', 'dbsy_point_list', 'dbsy_module_list',
                        'dbsy_point_count'}
ACCESS = re.compile(r'(_auth|_acct_|_password|_h6_auth|unauth)')
AUDIT = re.compile(r'^(audu_|audt_)')
KEEP_ON_CLEAR = ['rese_reset_count', 'rese_neuron_reset_count', 'rese_last_reset_cause', 'flsh_ffs_rst_cnt',
                 'alms_db_cleared_flag', 'syst_bootloader_version', 'dbsy_upgrade_counter',
                 'lite_powerlink_reset_cnt']
STATISTICS = re.compile(r'(runtime|_stat_total|cycle_counter|_run_total|_run_today|_run_yesterday)')
LOGS = re.compile(r'^(hist_sram_|hist_ldp_|hist_samp_|hist_num_of|almi_|comi_|alog_|audt_blocks|'
                  r'audt_count|audt_cursor|web_alog|emon_samples|almp_|almr_cyc_|almh_cyc_)')
# The two rings every linked unit keeps the same: the active-alarm ring and the alarm
# information ring.
SHARED_RINGS = {'alog_count', 'alog_cursor', 'alog_config_index', 'alog_class', 'alog_lookup', 'alog_arg1',
                'alog_arg2', 'alog_arg3', 'alog_status', 'alog_acknowledge', 'alog_trip_value',
                'alog_secs_tripped', 'alog_secs_cleared', 'alog_secs_dialed', 'alog_secs_dialed_c',
                'alog_dial_status_c', 'alog_dial_flags', 'alog_dial_status', 'alog_echelon_message',
                'alog_alarm_warning', 'alog_prev_status', 'web_alog_ref_num',
                'almi_count', 'almi_cursor', 'almi_stat', 'almi_secs'}
# Values that mean something on this unit only.
UNIT_OWN = {
    # running seconds, the sources of the last messages received and the state of the points received
    'dbsy_last_msg_time', 'dbsy_last_msg_time_xjt', 'dbsy_last_msg_time_rcv', 'dbsy_last_msg_time_cal',
    'dbsy_bpconfig_on_sec', 'syst_rscn_last_sec', 'cal_last_sched_minute', 'acfg_last_msg_from',
    'acfg_last_alm_from', 'syst_stat_day', 'dbsy_point_status_rcv',
    # point counts rebuilt at every start
    'dbsy_board_count', 'dbsy_board_count_total', 'dbsy_point_count_mod',
    # views and node lists of this unit's screens
    'syst_node_stat_display', 'syst_point_stat_display', 'syst_init_stat_display', 'audt_view_top',
    'octl_upload_type_n_count', 'octl_init_type_n_count',
    # this unit's polling state of the devices
    'octl_generic_polling', 'octl_generic_timestamp', 'octl_status_overview_val',
    'glob_leak_current_zone', 'digi_led_status_ready', 'octl_emon_kwh_last_hour_stored'}
NETWORK_TABLES = re.compile(r'^(ndb_|ethe_|rscn_|mbus_|boot_|odp_|dbsy_qr7_|dbsy_.*_node)')
WORKING = [
    ('device-copy', re.compile(r'^(wk52_|wkrt_)')),
    ('volatile-store', re.compile(r'^(hist_dram_|hist_disp_|hist_arc|hist_archead|prof_|info_|'
                                  r'smgt_|erro_|cal_recalc|cal_depend)')),
    ('live-device', re.compile(r'^octl_(generic_(value|timestamp|alarm_list|polling)|dir_result)')),
    ('alarm-state', re.compile(r'_stat$')),
    ('status', re.compile(r'(_status|_state$|_state_|_stat_)')),
    ('sample', re.compile(r'(_sample|_samples$|_secs$|_cursor|_index$|_time_remaining|_buf$|'
                          r'_cache|_pending|_sent$|_old$|_timer$|_flag$|_cntr$)')),
    ('current-value', re.compile(r'(current|_actual|_in$|_count$|_today|_yesterday|_last_|'
                                 r'_value$|_result)')),
]
LOCAL = re.compile(r'^(comm_|ethe_|rscn_|mbus_|erro_|prof_|info_|smgt_|quik_|parm_|wkrt_|wk52_|'
                   r'flsh_|rese_|syst_(uconn|address|this|unit|comm|io_|modem|phone|ip|time|'
                   r'current|utc|dst|clock|date|mmi|lang|pvcs|software|38_|ntp|net))')

TEMP = re.compile(r'(temp|degf|dewp|dew_|_dept|_superheat|_spht|_sht_|_ntc|frzprot)')
TEMP_DIFF = re.compile(r'(_diff|_range|_offset|_offst|_ofst_|_deadb|_delta|_variance|_adj$|_approach)')
PRES = re.compile(r'(psi|_pres|press)')
SETPOINT = re.compile(r'(_sp$|_sp_|_setpoint|_spoint|_target|_ci$|_co$|_cutin|_cutout|_stpt)')
PERCENT = re.compile(r'(_pct|percent|_speed|_output$|_duty)')
SWITCH = re.compile(r'(_enabl$|_enable$|_enabled$|_enabl_|_enable_)')
TIME_OF_DAY = re.compile(r'(_on_time|_off_time|_start_time|_stop_time|sched_on|sched_off|'
                         r'_hours_open|_hours_closed|_time_of_day)')
DURATION = re.compile(r'(_delay|_duration|_interval|_timeout|_secs|_mins|_minutes|_seconds|'
                      r'_period|_dly)')


class RulesError(Exception):
    pass


def read_rows():
    with open(CATALOGUE, newline='', encoding='utf-8') as f:
        reader = csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE)
        return reader.fieldnames, list(reader)


def stated_columns(row):
    source = row['source']
    if source == 'stated':
        return set(CHOSEN)
    head = source.split(';')[0]
    if not head.startswith('stated='):
        raise RulesError(f"{row['name']}: source must begin with stated= ({source!r})")
    cols = {c for c in head[len('stated='):].split('+') if c}
    if not cols <= set(CHOSEN):
        raise RulesError(f"{row['name']}: unknown stated column in {source!r}")
    return cols


# A choice key opens the list or follows a '; ' or an ellipsis ("1=Monday … 7=Sunday" names the
# whole run from 1 to 7); one text may serve several values ("4,5=...").
CHOICE_KEY = re.compile(r'(?:^|;|…|\.\.\.)\s*(-?\d+(?:\s*,\s*-?\d+)*)\s*=')


def choice_values(row):
    return [int(v) for key in CHOICE_KEY.findall(row['choices']) for v in key.split(',')]


def choices_max(row):
    values = choice_values(row)
    return max(values) if values else None


def choose_class(p):
    """Kind and scope candidates with the rule name; balancing fixes the totals afterwards."""
    n = p['name']
    if n in SHARED_RINGS:
        return 'V', 'G', 'shared-ring'
    kind, scope, rule = choose_class_by_pattern(p)
    if n in UNIT_OWN:
        return kind, 'L', 'unit-own'
    return kind, scope, rule


def choose_class_by_pattern(p):
    n = p['name']
    if p['obj_class'] in ('0', '1') or n in OWNED_SETTINGS or n in DERIVED_POINT_TABLES:
        return 'R', 'B', 'point-owned'
    if n in KEEP_ON_CLEAR:
        return 'H', 'L', 'kept-on-clear'
    if STATISTICS.search(n):
        return 'V', 'I', 'statistics'
    if LOGS.search(n):
        return 'V', 'L', 'log'
    if ACCESS.search(n) and p['storage'] in ('long', 'byte', 'word') or AUDIT.search(n):
        return 'K', 'G', 'access'
    if NETWORK_TABLES.search(n):
        return 'P', ('L' if LOCAL.search(n) else 'G'), 'network'
    for rule, pattern in WORKING:
        if pattern.search(n):
            return 'R', ('L' if LOCAL.search(n) or rule in ('device-copy', 'volatile-store',
                                                           'sample') else 'G'), rule
    return 'C', ('L' if LOCAL.search(n) else 'G'), 'config'


def is_setpoint(n):
    return bool(SETPOINT.search(n))


def choose_format(p):
    n, st = p['name'], p['storage']
    if st == 'byte':
        if p['obj_class'] in ('0', '1'):
            return 'BPIDX', 'board-point'
        if p['choices']:
            return 'BLIST', 'choices'
        if SWITCH.search(n):
            return 'BOOL', 'switch'
        if PERCENT.search(n) and 'speed' not in n:
            return 'BPCT', 'percent'
        return 'BYTE', 'byte'
    if st == 'word':
        if TIME_OF_DAY.search(n):
            return 'WTIME', 'time-of-day'
        if DURATION.search(n):
            return 'WDURAT', 'duration'
        return 'WORD', 'word'
    if st == 'float':
        if p['size'] == '4':
            return ('F4KW', 'kw') if re.search(r'_kw$|_kw_', n) else ('FLOAT4', 'float4')
        if re.search(r'kwh', n):
            return 'F2KWH', 'kwh'
        if re.search(r'_kw$|_kw_|kw_', n):
            return 'F2KW', 'kw'
        if re.search(r'volt', n):
            return 'F2VOLT', 'volts'
        if re.search(r'_amp|_curr_|current_in', n):
            return 'F2AMP', 'amps'
        if re.search(r'_hz', n):
            return 'F2HZ', 'hertz'
        if re.search(r'ppm|co2', n):
            return 'F2PPM', 'ppm'
        if PRES.search(n):
            return 'F2PSI', 'pressure'
        if TEMP.search(n) or re.search(r'_setbk_offset|_zone_temp', n):
            if TEMP_DIFF.search(n):
                return 'F2DEGFD', 'temp-diff'
            return 'F2DEGF', 'temp'
        if PERCENT.search(n) or 'humi' in n:
            return 'F2PCT', 'percent'
        return 'FLOAT2', 'float'
    if st == 'sword':
        if PERCENT.search(n):
            return 'SWPCT', 'percent'
        if TIME_OF_DAY.search(n):
            return 'SWTIME', 'time-offset'
        return 'SWORD', 'sword'
    if st == 'long':
        return ('IKWH', 'kwh') if 'kwh' in n else ('INT', 'long')
    if st == 'text':
        if n.endswith('_name') and (p['name_func'] or
                                    any(d in ('ANLG', 'DIGI', 'OCTL') for d in p['dims'].split(','))):
            return 'NAME', 'object-name'
        return 'STRING', 'text'
    return 'ARRAY', 'raw'


def width(p):
    if p['storage'] == 'float':
        return (-32768, 32767) if p['size'] == '2' else RANGE['long']
    return RANGE[p['storage']]


def choose_limits(p):
    n, fmt = p['name'], p['format']
    lo, hi = width(p)
    top = choices_max(p)
    if fmt == 'BLIST' and top is not None and 0 <= top <= hi:
        return 0, top, 'choices'
    if fmt == 'BOOL':
        return 0, 1, 'switch'
    if fmt in ('BPCT', 'SWPCT'):
        return 0, 100, 'percent'
    if fmt == 'F2PCT':
        return 0, 1000, 'percent'
    if fmt == 'BPIDX':
        return 0, hi, 'board-point'
    if is_setpoint(n):
        if fmt == 'F2DEGF':
            return -500, 2500, 'temp-sp'
        if fmt == 'F2DEGFD':
            return 0, 1000, 'temp-diff-sp'
        if fmt == 'F2PSI':
            return 0, 5000, 'pressure-sp'
    return lo, hi, 'storage-range'


ALARM_TYPES = os.path.join(ROOT, 'alarms', 'alarm_types.tsv')
IDLE_COUNTDOWNS = {'acfg_trip_timer', 'acfg_test_timer', 'acfg_suspend_timer', 'alma_override_timer'}
# Schedule types whose default no design fact gives: a schedule is Standard (10) or Relative (11),
# and the control runs anything but Relative as Standard, so a fresh schedule starts Standard as
# the rooftop, damper and night-setback schedules do by their stated default.
SCHEDULE_TYPES = {'lite_sched_type', 'lite_nsb_sched_type', 'gsp_sched_type', 'hvac_ct_sched_type'}
LINK_COPIES = {'boot_data_7161', 'boot_data_7162', 'boot_data_7173', 'boot_data_7174',
               'boot_data_7176', 'boot_data_7177', 'almm_anlg_alarm_index', 'almm_digi_alarm_index',
               'almm_octl_alarm_index', 'almm_octl_alarm_index2'}


def entry_links():
    """The setting parameters of the configurable alarm types: each holds an entry index."""
    with open(ALARM_TYPES, newline='', encoding='utf-8') as f:
        return {r['setting'] for r in csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE)
                if r['setting'] not in ('-', '', 'none') and r['status'] in ('-', '', 'none')}


ENTRY_LINKS = entry_links()


# Counts whose entry runs from 1 but which the configuration clears to 0 when the unit no longer
# uses what they count.
UNUSED_COUNTS = {'hvac_num_zone_sensors'}

# The intervals of the I/O task's jobs in tenths of a tick of 100 ms (the task's timer runs every
# 7 ticks): the modules, nodes and received points are stamped as heard every 2 s, calculated
# points are evaluated and silent elements looked for every second.
IO_JOB_INTERVALS = {'syst_input_node_interval': 200, 'syst_octl_msg_interval': 200,
                    'syst_calc_point_interval': 100, 'syst_output_node_interval': 200,
                    'syst_bcast_send_interval': 200, 'syst_chk_offline_interval': 100,
                    'syst_alm_echelon_interval': 500}


def choose_default(p):
    n = p['name']
    if n in IO_JOB_INTERVALS:
        return IO_JOB_INTERVALS[n], 'io-job'
    if n in IDLE_COUNTDOWNS:
        return 1000000, 'idle'
    if n == 'acfg_enable':
        return 255, 'free-entry'
    if n in SCHEDULE_TYPES:
        return 10, 'standard'
    if n in UNUSED_COUNTS:
        return 0, 'unused-count'
    if (n in ENTRY_LINKS or n in LINK_COPIES) and p['storage'] == 'word':
        return 65535, 'no-entry'
    lo, hi = int(p['min']), int(p['max'])
    if lo <= 0 <= hi:
        return 0, 'zero'
    return lo, 'lowest'


def balance(rows, column, totals, order, allowed):
    """Moves the weakest chosen rows between letters until the totals hold."""
    counts = {k: 0 for k in totals}
    for r in rows:
        counts[r[column]] += 1
    for _ in range(len(rows)):
        over = [k for k in order if counts[k] > totals[k]]
        under = [k for k in order if counts[k] < totals[k]]
        if not over and not under:
            return
        if not over or not under:
            raise RulesError(f'{column}: totals cannot be met ({counts})')
        moved = False
        for src in over:
            for dst in under:
                cands = [r for r in rows if r[column] == src and column not in r['_stated']
                         and allowed(r, dst)]
                if cands:
                    r = max(cands, key=lambda r: (r['_rank'], int(r['pnum'])))
                    r[column] = dst
                    r['_rule_' + column] = 'fill'
                    counts[src] -= 1
                    counts[dst] += 1
                    moved = True
                    break
            if moved:
                break
        if not moved:
            raise RulesError(f'{column}: no row can move ({counts})')
    raise RulesError(f'{column}: balancing did not end')


COMBOS = {'C': 'GL', 'R': 'LGB', 'P': 'GL', 'V': 'GLI', 'K': 'G', 'H': 'L'}
RANK = ['point-owned', 'access', 'kept-on-clear', 'shared-ring', 'unit-own', 'statistics', 'log', 'network'] + \
       [w for w, _ in WORKING] + ['config']


def apply(rows):
    for r in rows:
        r['_stated'] = stated_columns(r)
        kind, scope, rule = choose_class(r)
        r['_rank'] = RANK.index(rule)
        if 'kind' not in r['_stated'] and not r['kind']:
            r['kind'] = kind
            r['_rule_kind'] = rule
        if 'scope' not in r['_stated'] and not r['scope']:
            r['scope'] = scope
            r['_rule_scope'] = rule
        # A kept kind keeps the rule its source names.
        if not r.get('_rule_kind') and 'class=' in r['source']:
            r['_rule_kind'] = r['source'].split('class=')[1].split(';')[0]
    # Scopes within the pairs the table allows.
    for r in rows:
        if r['scope'] not in COMBOS[r['kind']] and 'scope' not in r['_stated']:
            r['scope'] = COMBOS[r['kind']][0]
            r['_rule_scope'] = 'pair'
    balance(rows, 'scope', SCOPE_TOTALS, 'GLBI',
            lambda r, s: s in COMBOS[r['kind']] and s not in 'BI' and r['scope'] not in 'BI')
    for r in rows:
        if 'format' not in r['_stated']:
            r['format'], r['_rule_format'] = choose_format(r)
        if 'min' not in r['_stated'] or 'max' not in r['_stated']:
            lo, hi, rule = choose_limits(r)
            if 'min' in r['_stated']:
                lo = int(r['min'])
                hi = max(hi, lo)
            if 'max' in r['_stated']:
                hi = int(r['max'])
                lo = min(lo, hi)
            # A stated default is a real value: a chosen limit never shuts it out.
            if 'default' in r['_stated']:
                value = int(r['default'])
                if value < lo and 'min' not in r['_stated']:
                    lo = value
                if value > hi and 'max' not in r['_stated']:
                    hi = value
            r['min'], r['max'], r['_rule_limits'] = str(lo), str(hi), rule
        if 'default' not in r['_stated']:
            value, rule = choose_default(r)
            r['default'], r['_rule_default'] = str(value), rule
    for r in rows:
        if r['_stated'] == set(CHOSEN):
            r['source'] = 'stated'
            continue
        parts = ['stated=' + '+'.join(c for c in CHOSEN if c in r['_stated'])]
        kind_rule = r.get('_rule_kind') or r.get('_rule_scope')
        if kind_rule:
            parts.append('class=' + kind_rule)
        for col in ('format', 'limits', 'default'):
            if r.get('_rule_' + col):
                parts.append(f"{col}={r['_rule_' + col]}")
        r['source'] = ';'.join(parts)


def main():
    try:
        fields, rows = read_rows()
        if 'source' not in fields:
            raise RulesError('catalogue.tsv has no source column')
        apply(rows)
    except (RulesError, ValueError, KeyError) as e:
        print(f'ERROR: {e}', file=sys.stderr)
        return 1
    with open(CATALOGUE, 'w', newline='', encoding='utf-8') as f:
        w = csv.DictWriter(f, fieldnames=fields, delimiter='\t', quoting=csv.QUOTE_NONE,
                           lineterminator='\n', extrasaction='ignore')
        w.writeheader()
        w.writerows(rows)
    print(f'{len(rows)} rows; classes and scopes at their totals')
    return 0


if __name__ == '__main__':
    sys.exit(main())
