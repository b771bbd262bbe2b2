#!/usr/bin/env python3
"""Writes full_store.txt: a store whose every configuration table is at its maximum.

Five racks of one suction group each (the site's five groups), nine compressors a group on
relays with a suction sensor each, forty circuits a group with twelve defrosts a day each,
forty-five air handlers (rooftop controllers on the network), thirty lighting zones of six
relays on the circuits of five lighting panels with eight schedules each, eighty meters, all
500 alarm configuration entries (the first ten linked to the groups' suction alarms) and every
installed point logged. Air handlers and zones on this controller's own boards would each take
their inputs and relays from the 255 digital points; the network forms keep every count at its
maximum. The 255 points of each class still fill before every circuit has the points its count
allocates: the console refuses the rest with BPALLO. Run from this folder:
    python3 make_full_store.py > full_store.txt
"""

GROUPS, COMPRESSORS, CIRCUITS, DEFROSTS = 5, 9, 40, 12
UNITS, ZONES, ZONE_RELAYS, ZONE_SCHEDULES = 45, 30, 6, 8
PANELS, PANEL_CIRCUITS = 5, 42
METERS, ENTRIES = 80, 500


def main():
    out = ['// Every configuration table of a controller at its maximum (written by make_full_store.py;',
           '// run it with IMPORT full_store.txt on a fresh controller database). The board-point',
           '// tables fill first: the points beyond their 255 are refused (BPALLO).',
           'PUTS 4829 = Full Store', '',
           '// Compressor relays 1 to 9 on relay boards 91 to 95, and one suction sensor a group.']
    for g in range(1, GROUPS + 1):
        for c in range(1, COMPRESSORS + 1):
            out += [f'PUTVAL 1807 {g} {c} = 65535', f'PUTVAL 4702 1807 {g} {c} = {(90 + g) * 100 + c}']
    for g in range(1, GROUPS + 1):
        out += [f'PUTVAL 1803 {g} = 65535', f'PUTVAL 4703 BPINDEX {g} = {300 + g}']
    out += ['', '// Five racks of one suction group each.']
    for g in range(1, GROUPS + 1):
        out += [f'GLPUTB 1010 {g} = 1', f'GLPUTB 1201 {g} = {COMPRESSORS}', f'PUTFVAL 1104 {g} = {15 + 5 * g}.0']
    out += ['', '// Forty circuits a group, each defrosting twelve times a day.']
    for g in range(1, GROUPS + 1):
        out.append(f'PUTVAL 1301 {g} = {CIRCUITS}')
        for c in range(1, CIRCUITS + 1):
            out += [f'PUTS 1326 {g} {c} = G{g} Circuit {c}', f'PUTVAL 1314 {g} {c} = {DEFROSTS}', f'PUTVAL 1315 {g} {c} = 20']
            for d in range(1, DEFROSTS + 1):
                out.append(f'PUTVAL 1316 {g} {c} {d} = {(d - 1) * 2 * 100 + (c % 60)}')
    out += ['', '// Forty-five air handlers, rooftop controllers on the network.', f'PUTVAL 3004 = {UNITS}']
    for u in range(1, UNITS + 1):
        out += [f'PUTVAL 3005 {u} = 2', f'PUTS 3007 {u} = Unit {u}']
    out += ['', '// Thirty lighting zones of six relays each on the circuits of five lighting panels, eight',
            '// schedules each. A zone takes the panel type only once the panels exist.',
            f'PUTVAL 4004 = {ZONES}', f'PUTVAL 4037 = {PANELS}']
    for z in range(1, ZONES + 1):
        out += [f'PUTVAL 4005 {z} = 0', f'PUTVAL 4006 {z} = {ZONE_RELAYS}', f'PUTVAL 4007 {z} = {ZONE_SCHEDULES}',
                f'PUTS 4031 {z} = Zone {z}']
        for s in range(1, ZONE_SCHEDULES + 1):
            out += [f'PUTVAL 4008 {z} {s} = 10', f'PUTVAL 4009 {z} {s} = {s * 200}',
                    f'PUTVAL 4010 {z} {s} = {s * 200 + 100}', f'PUTVAL 4011 {z} {s} = 127']
    out += ['', '// The panel circuits in order to the zones\' relays (zone times 8 plus relay); the last',
            f'// {PANELS * PANEL_CIRCUITS - ZONES * ZONE_RELAYS} circuits stay unassigned.']
    for k in range(ZONES * ZONE_RELAYS):
        p, c = k // PANEL_CIRCUITS + 1, k % PANEL_CIRCUITS + 1
        out.append(f'PUTVAL 4042 {p} {c} = {(k // ZONE_RELAYS + 1) * 8 + k % ZONE_RELAYS + 1}')
    out += ['', '// Eighty meters.', f'PUTVAL 2200 = {METERS}']
    for m in range(1, METERS + 1):
        out += [f'PUTVAL 2197 {m} = {100 * m}', f'PUTVAL 2190 {m} = 15']
    out += ['', '// All 500 alarm configuration entries: high and low suction pressure of each group, then',
            '// log-only entries of the same types; the first ten are linked to the groups\' settings.']
    for k in range(1, ENTRIES + 1):
        g = (k - 1) % GROUPS + 1
        high = (k - 1) // GROUPS % 2 == 0
        out += [f'GLPUTB 7039 {k} = {20 if high else 21}', f'GLPUTB 7041 {k} = {0 if high else 1}',
                f'PUTFVAL 7040 {k} = {60.0 if high else 2.0}', f'GLPUTB 7042 {k} = 1', f'PUTVAL 7043 {k} = {k % 60 + 1}',
                f'GLPUTB 7049 {k} = {g}', f'GLPUTB 7035 {k} = 2', f'GLPUTB 7036 {k} = {g}',
                f'GLPUTB 7034 {k} = {2 if k <= 2 * GROUPS else 1}']
        if k <= 2 * GROUPS:
            out.append(f'PUTVAL {7143 if high else 7144} {g} = {k - 1}')
    out += [f'PUTW 7030 = {ENTRIES}', '', '// Every installed point logged every five minutes.',
            'HISTAUTOCONFIG 300', 'PUTB 9000 = 5']
    print('\n'.join(out))


if __name__ == '__main__':
    main()
