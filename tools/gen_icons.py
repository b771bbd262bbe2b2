#!/usr/bin/env python3
"""Generates the icon tables (Mmi/icons/icon_tables.cpp) from the bitmaps in Bmp/.

Bmp/icons.tsv lists every icon id 5514-5615 with its bitmap file, size in cells, frame count and
invert flag. A bitmap is an XPM file drawn at the 8 x 10 cell size, its frames stacked top to
bottom; every colour must be one of the 16 standard colours (magenta excepted: its index, 13, is
the transparent value of the 4-bit bitmaps) or None (transparent).

From each bitmap four formats are made:
  S1  1 bit a pixel, 1 = any non-transparent, non-white pixel;
  L1  S1 at double size (16 x 20 a cell);
  S4  palette indexes, two pixels a byte, transparent 13  } only for bitmaps that use colours
  L8  palette indexes at double size, transparent 255     } other than black and white
Icons get consecutive base codes from 0x2000, one code per frame.

Usage: python3 tools/gen_icons.py   (from the repository root or anywhere)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BMP = os.path.join(ROOT, 'Bmp')
OUT = os.path.join(ROOT, 'Mmi', 'icons', 'icon_tables.cpp')

PALETTE = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
           0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]
S4_TRANSPARENT = 13
L8_TRANSPARENT = 255
FIRST_ID, LAST_ID = 5514, 5615
FIRST_CODE, LAST_CODE = 0x2000, 0x2FFF


def fail(msg):
    sys.exit('gen_icons: ' + msg)


def read_xpm(path):
    """Returns (width, height, rows) with rows as lists of palette indexes or None."""
    text = open(path, encoding='ascii').read()
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', text)
    if not strings:
        fail('%s: no XPM strings' % path)
    head = strings[0].split()
    if len(head) < 4:
        fail('%s: bad header' % path)
    w, h, ncolors, cpp = (int(v) for v in head[:4])
    if len(strings) != 1 + ncolors + h:
        fail('%s: expected %d strings, found %d' % (path, 1 + ncolors + h, len(strings)))
    colours = {}
    for s in strings[1:1 + ncolors]:
        key, rest = s[:cpp], s[cpp:].split()
        if len(rest) < 2 or rest[0] != 'c':
            fail('%s: bad colour line "%s"' % (path, s))
        value = rest[1]
        if value.lower() == 'none':
            colours[key] = None
            continue
        if not re.fullmatch(r'#[0-9A-Fa-f]{6}', value):
            fail('%s: colour %s is not #RRGGBB' % (path, value))
        rgb = int(value[1:], 16)
        if rgb not in PALETTE or PALETTE.index(rgb) == S4_TRANSPARENT:
            fail('%s: colour %s is not one of the usable standard colours' % (path, value))
        colours[key] = PALETTE.index(rgb)
    rows = []
    for s in strings[1 + ncolors:]:
        if len(s) != w * cpp:
            fail('%s: row of %d characters, expected %d' % (path, len(s), w * cpp))
        row = []
        for i in range(w):
            key = s[i * cpp:(i + 1) * cpp]
            if key not in colours:
                fail('%s: undefined colour "%s"' % (path, key))
            row.append(colours[key])
        rows.append(row)
    return w, h, rows


def is_ink(p):
    return p is not None and p != 15


def formats(rows):
    """The four bitmaps (S4 and L8 None for black-and-white art) as byte lists."""
    s1, l1, s4, l8 = [], [], [], []
    colour = any(p not in (None, 0, 15) for r in rows for p in r)
    for r in rows:
        bits = [1 if is_ink(p) else 0 for p in r]
        line = []
        for i in range(0, len(bits), 8):
            line.append(sum(b << (7 - k) for k, b in enumerate(bits[i:i + 8])))
        s1 += line
        wide = [b for b in bits for _ in (0, 1)]
        wline = []
        for i in range(0, len(wide), 8):
            wline.append(sum(b << (7 - k) for k, b in enumerate(wide[i:i + 8])))
        l1 += wline + wline
        if colour:
            nib = [S4_TRANSPARENT if p is None else p for p in r]
            s4 += [(nib[i] << 4) | nib[i + 1] for i in range(0, len(nib), 2)]
            bl = [L8_TRANSPARENT if p is None else p for p in r for _ in (0, 1)]
            l8 += bl + bl
    return s1, (s4 if colour else None), l1, (l8 if colour else None)


def c_array(name, data):
    out = ['const uint8_t %s[%d] = {' % (name, len(data))]
    for i in range(0, len(data), 16):
        out.append('    ' + ', '.join('0x%02X' % b for b in data[i:i + 16]) + ',')
    out.append('};')
    return '\n'.join(out)


def main():
    rows = []
    for line in open(os.path.join(BMP, 'icons.tsv'), encoding='utf-8'):
        line = line.rstrip('\n')
        if not line or line.startswith('#') or line.startswith('id\t'):
            continue
        f = line.split('\t')
        if len(f) != 7:
            fail('icons.tsv: bad row "%s"' % line)
        rows.append((int(f[0]), f[1], f[2], int(f[3]), int(f[4]), int(f[5]), int(f[6])))
    ids = [r[0] for r in rows]
    if ids != list(range(FIRST_ID, LAST_ID + 1)):
        fail('icons.tsv must list every id %d-%d in order' % (FIRST_ID, LAST_ID))

    arrays = {}   # bitmap file -> (symbol stem, w, h, formats)
    body = []
    for _, _, bitmap, width, height, frames, _ in rows:
        if bitmap in arrays:
            continue
        w, h, pixels = read_xpm(os.path.join(BMP, bitmap))
        stem = 'bmp_' + re.sub(r'\W', '_', os.path.splitext(bitmap)[0])
        arrays[bitmap] = (stem, w, h, formats(pixels))
        s1, s4, l1, l8 = arrays[bitmap][3]
        for suffix, data in (('s1', s1), ('s4', s4), ('l1', l1), ('l8', l8)):
            if data is not None:
                body.append(c_array('%s_%s' % (stem, suffix), data))

    table = []
    code = FIRST_CODE
    for icon_id, name, bitmap, width, height, frames, invert in rows:
        stem, w, h, fmts = arrays[bitmap]
        if w != width * 8 or h != height * 10 * frames:
            fail('%s: %d x %d pixels, icon %d needs %d x %d' % (bitmap, w, h, icon_id, width * 8,
                                                                height * 10 * frames))
        if frames < 1 or code + frames - 1 > LAST_CODE:
            fail('icon %d: bad frame count or out of codes' % icon_id)
        ptrs = ['%s_%s' % (stem, sfx) if fmts[i] is not None else 'nullptr'
                for i, sfx in enumerate(('s1', 's4', 'l1', 'l8'))]
        label = ('ICO_' + name) if name else 'unnamed'
        table.append('    {0x%04X, %d, %d, %d, %d, %s},  // %d %s' % (
            code, width, height, frames, invert, ', '.join(ptrs), icon_id, label))
        code += frames

    text = ['// Generated by tools/gen_icons.py from Bmp/icons.tsv and the bitmaps in Bmp/. Do not edit.',
            '#include "Mmi/icons.h"', '', 'namespace {', '']
    text += [b + '\n' for b in body]
    text += ['}  // namespace', '', 'const icon_rec icon_table[ICO_COUNT] = {'] + table + ['};', '']
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w', encoding='ascii') as fh:
        fh.write('\n'.join(text))


if __name__ == '__main__':
    main()
