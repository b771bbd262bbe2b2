#!/usr/bin/env python3
"""Generates the parameter definition table from the parameter catalogue.

Reads  Database/catalogue/catalogue.tsv   one row per parameter, in PNUM order
       Database/catalogue/dimensions.tsv  the dimension table, ids 0 to 206
       Database/catalogue/choice_lists.tsv the phrase lists of the enumerated parameters
Writes Database/catalogue/catalogue_table.cpp  the definition table `pdef`, its name pool, the
                                               dimension table, `pnum_index_table` and the two
                                               value areas the records point into
       Database/catalogue/catalogue.h          the dimension ids and the sizes of the value areas
       Database/pnum.h                          the PNUM of every parameter by name

Catalogue columns: pnum, name, storage (byte word float sword long text raw), size (bytes per
element), dims (dimension names, first dimension first, comma-separated; empty for a scalar),
kind and scope (the two class letters), format (data-format name), min, max and default (in
storage units: float parameters in tenths; text and raw limits per byte, default the fill byte),
obj_class, point_type, point_class (255 for none), choices (the choice texts, kept as data),
change_hook, read_hook, name_func, default_func (function names, empty for none), source (which
of kind, scope, format, min, max and default are stated facts, and the rule of
tools/catalogue_rules.py that chose each of the others).

Choice lists (choice_lists.tsv: pnum, name, lists): the phrase lists, by their LIS_ names in
Mmi/phrase_lists.tbl, whose texts a BLIST parameter's values (one list) or a BLISTS parameter's
values (one or more lists, tried in order by the readers) stand for. A parameter without a row
has no choice list. The record's choice-list slot points at the list record, or at a 0-ended
table of list ids.

Every function named in the catalogue is linked into the table by that name: the change hooks,
read hooks, name and default functions are attached there and nowhere else, so the table is the one
place that says which hook a parameter has.

Layout of the value areas: parameters of kind R lie in the working area, all others in the
stored image after its 256-byte header. In each area the parameters follow one another in
definition order; a numeric array starts at the next offset that is a multiple of its element
size, a text or raw array directly after its predecessor.

Run from the repository root: python3 tools/gen_catalogue.py
"""

import csv
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, 'Database', 'catalogue', 'catalogue.tsv')
DIMENSIONS = os.path.join(ROOT, 'Database', 'catalogue', 'dimensions.tsv')
TABLE_CPP = os.path.join(ROOT, 'Database', 'catalogue', 'catalogue_table.cpp')
TABLE_H = os.path.join(ROOT, 'Database', 'catalogue', 'catalogue.h')
PNUM_H = os.path.join(ROOT, 'Database', 'pnum.h')
CHOICE_LISTS = os.path.join(ROOT, 'Database', 'catalogue', 'choice_lists.tsv')
PHRASE_LISTS = os.path.join(ROOT, 'Mmi', 'phrase_lists.tbl')

PNUM_FIRST, PNUM_LAST = 1000, 9899
IMAGE_HEADER_SIZE = 256
DIM_COUNT = 207

STORAGE = {'byte': 0, 'word': 1, 'float': 2, 'sword': 3, 'long': 4, 'text': 5, 'raw': 6}
# Element sizes each storage type allows.
SIZES = {'byte': (1, 1), 'word': (2, 2), 'float': (2, 4), 'sword': (2, 2), 'long': (4, 4),
         'text': (2, 41), 'raw': (3, 53)}
RANGE = {'byte': (0, 255), 'word': (0, 65535), 'sword': (-32768, 32767),
         'long': (-2**31, 2**31 - 1), 'text': (0, 255), 'raw': (0, 255)}
FORMATS = (['BYTE', 'BPCT', 'BOOL', 'BPIDX', 'BLIST', 'BLISTS', 'b_6', 'b_7', 'b_8', 'b_9',
            'WORD', 'WDURAT', 'WTIME', 'WNMP', 'w_14',
            'FLOAT2', 'F2PCT', 'F2PSI', 'F2DEGF', 'F2DEGFD', 'F2PPM', 'F2VOLT', 'F2AMP', 'F2KW',
            'F2KWH', 'F2HZ', 'F2GPM', 'F2FPS', 'F2PH', 'f2_29',
            'FLOAT4', 'F4KW', 'f4_32', 'f4_33', 'f4_34',
            'SWORD', 'SWPCT', 'SWTIME', 'sw_38', 'sw_39',
            'INT', 'IKWH', 'i_42', 'i_43', 'i_44',
            'STRING', 'NAME', 'i_47', 'i_48', 'i_49',
            'ARRAY'])
KINDS = 'CPVKHR'
SCOPES = 'GLBI'
FUNCTION_COLUMNS = (('change_hook', 'int', 'change hook'), ('read_hook', 'int', 'read hook'),
                    ('name_func', 'void', 'name function'),
                    ('default_func', 'void', 'default function'))


class CatalogueError(Exception):
    pass


def fail(where, text):
    raise CatalogueError(f'{where}: {text}')


def read_tsv(path):
    with open(path, newline='', encoding='utf-8') as f:
        return list(csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE))


def read_dimensions():
    dims = []
    for n, row in enumerate(read_tsv(DIMENSIONS)):
        where = f'dimensions.tsv row {n + 2}'
        if int(row['id']) != n:
            fail(where, f"id {row['id']} out of order")
        count = int(row['count'])
        if not 0 <= count <= 65535:
            fail(where, f'count {count} out of range')
        name, prefix = row['name'], row['prefix']
        if len(name) > 6 or len(prefix) > 2:
            fail(where, 'name or prefix too long')
        dims.append({'id': n, 'name': name, 'count': count, 'prefix': prefix})
    if len(dims) != DIM_COUNT:
        fail('dimensions.tsv', f'{len(dims)} rows, {DIM_COUNT} expected')
    return dims


def read_catalogue(dims):
    by_name = {d['name']: d for d in dims if d['name']}
    params = []
    names = set()
    last = 0
    for n, row in enumerate(read_tsv(CATALOGUE)):
        where = f"catalogue.tsv row {n + 2} ({row['name']})"
        pnum = int(row['pnum'])
        if not PNUM_FIRST <= pnum <= PNUM_LAST or pnum <= last:
            fail(where, f'PNUM {pnum} out of range or out of order')
        last = pnum
        name = row['name']
        if name in names or not name.islower() or '_' not in name[:6]:
            fail(where, 'name duplicate or without owner prefix')
        names.add(name)
        storage = row['storage']
        if storage not in STORAGE:
            fail(where, f'storage {storage}')
        size = int(row['size'])
        lo, hi = SIZES[storage]
        if not lo <= size <= hi or (storage == 'float' and size == 3):
            fail(where, f'element size {size} for {storage}')
        dim_names = [d for d in row['dims'].split(',') if d]
        if len(dim_names) > 3 or any(d not in by_name for d in dim_names):
            fail(where, f"dimensions {row['dims']}")
        kind, scope = row['kind'], row['scope']
        if len(kind) != 1 or kind not in KINDS or len(scope) != 1 or scope not in SCOPES:
            fail(where, f'class {kind}{scope}')
        fmt = row['format']
        if fmt not in FORMATS:
            fail(where, f'format {fmt}')
        vmin, vmax, vdef = int(row['min']), int(row['max']), int(row['default'])
        if storage == 'float':
            width = (-32768, 32767) if size == 2 else RANGE['long']
        else:
            width = RANGE[storage]
        # The default always passes a write, so only the limits are held to the stored width;
        # a default must still fit the element it fills.
        if not (width[0] <= vmin <= vmax <= width[1]):
            fail(where, f'limits {vmin}..{vmax} outside the stored width')
        if not width[0] <= vdef <= width[1]:
            fail(where, f'default {vdef} outside the stored width')
        obj = [int(row[c]) for c in ('obj_class', 'point_type', 'point_class')]
        if obj[0] not in (0, 1, 2, 255) or not (obj[1] <= 22 or obj[1] == 255) \
                or obj[2] not in (0, 1, 2, 255):
            fail(where, f'board-point columns {obj}')
        if not row.get('source', '').startswith('stated'):
            fail(where, 'source column missing or not beginning with stated')
        funcs = {c: row[c] for c, _, _ in FUNCTION_COLUMNS}
        for c, f in funcs.items():
            if f and not f.replace('_', '').isalnum():
                fail(where, f'{c} {f}')
        params.append({'pnum': pnum, 'name': name, 'storage': storage, 'size': size,
                       'dims': [by_name[d]['id'] for d in dim_names], 'kind': kind,
                       'scope': scope, 'format': FORMATS.index(fmt), 'min': vmin, 'max': vmax,
                       'default': vdef, 'obj': obj, 'funcs': funcs})
    return params


def layout(params, dims):
    """Offsets of every parameter in its value area; returns (image values size, work size)."""
    ends = {'image': 0, 'work': 0}
    for p in params:
        area = 'work' if p['kind'] == 'R' else 'image'
        count = 1
        for d in p['dims']:
            count *= dims[d]['count']
        offset = ends[area]
        if STORAGE[p['storage']] <= 4:
            offset = (offset + p['size'] - 1) // p['size'] * p['size']
        p['area'], p['offset'] = area, offset
        ends[area] = offset + count * p['size']
    return ends['image'], ends['work']


def pnum_index(params):
    table = []
    index = 0
    for pnum in range(PNUM_FIRST, PNUM_LAST + 1):
        while params[index]['pnum'] < pnum:
            index += 1
        table.append(index if params[index]['pnum'] == pnum else -(1 + index))
    return table


def c_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def ident(dim):
    return 'DIM_' + dim['name']


def write(path, text):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def emit_header(dims, image_size, work_size):
    out = ['// Dimension ids and value-area sizes of the parameter definition table.',
           '// Generated by tools/gen_catalogue.py from Database/catalogue/; do not edit by hand.',
           '#pragma once', '', '#include <cstdint>', '',
           '// Ids of the dimension table (`dim_table`), by dimension name.',
           'enum dim_id : uint8_t {']
    for d in dims:
        if d['name']:
            out.append(f"    {ident(d)} = {d['id']},")
    out += ['};', '', f'inline constexpr int DIM_TABLE_SIZE = {len(dims)};',
            f'inline constexpr uint32_t DB_IMAGE_HEADER_SIZE = {IMAGE_HEADER_SIZE};',
            '// Bytes of the stored values that follow the image header.',
            f'inline constexpr uint32_t DB_VALUE_AREA_SIZE = {image_size};',
            '// Bytes of the working values (parameters of kind R).',
            f'inline constexpr uint32_t DB_WORK_AREA_SIZE = {work_size};', '']
    write(TABLE_H, '\n'.join(out))


def list_names():
    """The LIS_ names of the phrase list file, in id order."""
    names = []
    with open(PHRASE_LISTS, encoding='utf-8') as f:
        for line in f:
            if line.startswith('LIS_'):
                names.append(line.split()[0])
    return names


def read_choice_lists(params):
    """Attaches each choice_lists.tsv row's list names to its parameter (p['choices'])."""
    known = set(list_names())
    by_pnum = {p['pnum']: p for p in params}
    for p in params:
        p['choices'] = []
    for n, row in enumerate(read_tsv(CHOICE_LISTS)):
        where = f"choice_lists.tsv row {n + 2} ({row['name']})"
        p = by_pnum.get(int(row['pnum']))
        if p is None or p['name'] != row['name']:
            fail(where, f"PNUM {row['pnum']} is not the parameter {row['name']}")
        if p['choices']:
            fail(where, 'parameter listed twice')
        lists = [x.strip() for x in row['lists'].split(',') if x.strip()]
        if not lists:
            fail(where, 'no list named')
        for name in lists:
            if name not in known:
                fail(where, f'{name} is not a phrase list')
        fmt = FORMATS[p['format']]
        if fmt == 'BLIST' and len(lists) != 1:
            fail(where, 'a BLIST parameter has one list')
        if fmt not in ('BLIST', 'BLISTS'):
            fail(where, f'format {fmt} takes no choice list')
        p['choices'] = lists


def choice_slot(p):
    if not p['choices']:
        return 'nullptr'
    if FORMATS[p['format']] == 'BLIST':
        return f"&phrase_list_table[{p['choices'][0]}-FIRST_PHRASE_LIST]"
    return f"choice_ids_{p['pnum']}"


def emit_pnum_h(params):
    out = ['// Parameter numbers of the database, by name.',
           '// Generated from the parameter catalogue; do not edit by hand.',
           '#pragma once', '', '#include <cstdint>', '']
    out += [f"inline constexpr uint16_t {p['name']} = {p['pnum']};" for p in params]
    out += ['', f'inline constexpr int PARAM_COUNT = {len(params)};', '']
    write(PNUM_H, '\n'.join(out))


def emit_table(params, dims, index_table):
    out = ['// The parameter definition table and the tables that travel with it.',
           '// Generated by tools/gen_catalogue.py from Database/catalogue/catalogue.tsv and',
           '// dimensions.tsv; do not edit by hand.',
           '#include "Database/pdef.h"', '#include "ids/phrase_lists.h"',
           '#include "text/phrase_lists_data.h"', '']
    several = [p for p in params if p['choices'] and FORMATS[p['format']] == 'BLISTS']
    for p in several:
        out.append(f"static const uint16_t choice_ids_{p['pnum']}[] = {{{', '.join(p['choices'])}, 0}};")
    if several:
        out.append('')
    linked = sorted({f for p in params for f in p['funcs'].values() if f})
    kinds = {c: k for c, k, _ in FUNCTION_COLUMNS}
    for f in linked:
        col = next(c for p in params for c, g in p['funcs'].items() if g == f)
        out.append(f'{kinds[col]} {f}(param_change_ctx* ctx);')
    if linked:
        out.append('')
    out += ['alignas(4) uint8_t db_image[DB_IMAGE_HEADER_SIZE + DB_VALUE_AREA_SIZE];',
            'alignas(4) uint8_t db_work_area[DB_WORK_AREA_SIZE];', '']

    out.append('const char pdef_names[] =')
    pool_offset = 0
    line = '    '
    for p in params:
        p['name_offset'] = pool_offset
        pool_offset += len(p['name']) + 1
        chunk = '"' + p['name'] + '\\0"'
        if len(line) + len(chunk) > 100:
            out.append(line.rstrip())
            line = '    '
        line += chunk + ' '
    out.append(line.rstrip() + ';')
    out.append('static_assert(sizeof(pdef_names) <= 65536, "name offsets are 16-bit");')
    out.append('')

    out.append('const dim_rec dim_table[DIM_TABLE_SIZE] = {')
    for d in dims:
        out.append(f"    {{{d['count']}, {c_string(d['prefix'])}, {c_string(d['name'])}}},")
    out += ['};', '']

    out.append('const pdef_rec pdef[PARAM_COUNT] = {')
    for p in params:
        base = (f"db_image+{IMAGE_HEADER_SIZE + p['offset']}" if p['area'] == 'image'
                else f"db_work_area+{p['offset']}")
        funcs = ','.join(p['funcs'][c] or 'nullptr'
                         for c, _, _ in FUNCTION_COLUMNS)
        ids = p['dims'] + [0] * (3 - len(p['dims']))
        obj = ','.join(str(v) for v in p['obj'])
        out.append(f"    {{{p['pnum']},{p['name_offset']},{base},{funcs},{choice_slot(p)},"
                   f"{p['min']},{p['max']},{p['default']},{{'{p['kind']}','{p['scope']}'}},"
                   f"{p['format']},{STORAGE[p['storage']]},{obj},{p['size']},"
                   f"{len(p['dims'])},{{{ids[0]},{ids[1]},{ids[2]}}}}},")
    out += ['};', '']

    out.append('const int16_t pnum_index_table[PNUM_LAST - PNUM_FIRST + 1] = {')
    for i in range(0, len(index_table), 16):
        out.append('    ' + ','.join(str(v) for v in index_table[i:i + 16]) + ',')
    out += ['};', '']
    write(TABLE_CPP, '\n'.join(out))


def main():
    try:
        dims = read_dimensions()
        params = read_catalogue(dims)
        read_choice_lists(params)
    except (CatalogueError, ValueError, KeyError, OSError) as e:
        print(f'ERROR: {e}', file=sys.stderr)
        return 1
    image_size, work_size = layout(params, dims)
    emit_header(dims, image_size, work_size)
    emit_pnum_h(params)
    emit_table(params, dims, pnum_index(params))
    named = sorted({f for p in params for f in p['funcs'].values() if f})
    print(f'{len(params)} parameters, value area {image_size} bytes, working area '
          f'{work_size} bytes; {len(named)} functions linked')
    return 0


if __name__ == '__main__':
    sys.exit(main())
