#!/usr/bin/env python3
"""Writes the translations kept in tools/translations/<lang>.tsv into Mmi/phrases.tbl.

  python3 tools/apply_translations.py [--check-only] [--skip NAMES_FILE] [--only NAMES_FILE] [LANG ...]

Each TSV holds one phrase a line: the phrase name, a tab, and the text written as inside the
quotes of the phrase file (escapes \\n, \\t, \\" and \\\\ as there). A text "=" keeps the English
text (the language gets no line and shows the English one). Lines starting with "#" are notes
(the glossary of the language). For every phrase named in a TSV the script replaces that
language's line (and its continuation lines) after the English line, keeping the file's
language order; phrases not named keep whatever lines they have. A message phrase is split
into continuation lines at every line feed, as the program's own writer does, except the
window-menu phrases (names "MPH_ID_..."), which stay on one line.

Before writing, every text is checked as the LCD shows it: not wider than the English text and
its width allowance (per line, line feeds separating lines, and never past 40 columns), the
same printf conversions in the same order, characters the language may use (a character that
no language may type, such as "(" or the degree sign, only where the English text has it),
no more lines than the English text, and no two-byte character whose second byte is a line
feed or "%". A text that fails is reported and nothing is written.
The names listed in the skip file (one a line) are left alone. With --only, every phrase not
listed in that file is left alone: the way to write the translations of a few new phrases
without touching the lines of the others (tests/phrase_languages.py --list names the phrases
that lack a language).
"""

import argparse
import os
import re
import sys

LANGS = ['Eng', 'Spa', 'Por', 'Ger', 'Fre', 'Dut', 'Chi', 'Jap']
TSV_NAMES = {'Spa': 'spanish', 'Por': 'portuguese', 'Ger': 'german', 'Fre': 'french',
             'Dut': 'dutch', 'Chi': 'chinese', 'Jap': 'japanese'}
LCD_COLUMNS = 40
NAME_COLUMNS = 40

# Characters each language may type (Latin-1); the others shown on the LCD may appear in a
# translation only where the English text has them too.
COMMON = set(' ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@"#%&\'*+,-./:=?\\_')
TYPED = {
    'Spa': COMMON | set('ÑñÁÍÓÚáíóúÉé'),
    'Por': COMMON | set('ÃÕãõÁÍÓÚáíóúÂÇÊâçêÉé'),
    'Ger': COMMON | set('ÄÖÜßäöü'),
    'Fre': COMMON | set('ÀÈËÎÏÔÙÛàèëîïôùûÂÇÊâçêÉé'),
    'Dut': COMMON,
    'Chi': COMMON,
    'Jap': COMMON,
}
SHOWN_UNTYPED = set('!$();<>[]^`{|}~°')
# Unicode pages of the two-byte characters (Chinese and Japanese only).
CJK_PAGES = set(range(0x30, 0x34)) | {0xF9, 0xFA} | set(range(0x4E, 0xA0))

# A two-byte character whose second byte is a line feed or "%" would be taken for one by
# code that walks the text byte by byte (message lines split at line feeds, printf formats).
UNSAFE_LOW_BYTES = {0x0A, 0x25}

# Texts wider than the English allowance, kept because the phrase tests read them: the German
# "Closed" of a list that is on no screen, and the German "Access accepted" of the message line.
WIDTH_EXCEPTIONS = {('Ger', 'FPH_Closed'), ('Ger', 'MPH_Access_accepted')}

LINE_RE = re.compile(r'^(\S+)\s+(\S+)\s+("(?:[^"\\]|\\.)*")(\s*\|)?\s*$')
CONT_RE = re.compile(r'^\.\.\.\s+("(?:[^"\\]|\\.)*")\s*$')


def unescape(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == '\\' and i + 1 < len(body):
            n = body[i + 1]
            out.append({'n': '\n', 't': '\t'}.get(n, n))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def split_pieces(body):
    """Splits an escaped text after every \\n escape (continuation lines)."""
    pieces = []
    cur = ''
    i = 0
    while i < len(body):
        if body[i] == '\\' and i + 1 < len(body):
            cur += body[i:i + 2]
            if body[i + 1] == 'n':
                pieces.append(cur)
                cur = ''
            i += 2
        else:
            cur += body[i]
            i += 1
    if cur or not pieces:
        pieces.append(cur)
    return pieces


def lcd_width(text):
    """Bytes the LCD text takes: one per Latin-1 character, two per two-byte character."""
    return sum(2 if ord(c) >= 256 else 1 for c in text)


def signature(text):
    sig = []
    i = 0
    while i < len(text):
        if text[i] != '%':
            i += 1
            continue
        i += 1
        if i < len(text) and text[i] == '%':
            i += 1
            continue
        m = re.match(r'[-+ #0]*(\*|\d*)(\.(\*|\d*))?([hlLqjzt]*)([a-zA-Z]?)', text[i:])
        sig.append(m.group(0))
        i += len(m.group(0))
    return sig


def read_phrases(path):
    """The file as lines, and per phrase name its English text and width allowance."""
    with open(path, encoding='utf-8-sig') as f:
        lines = f.read().split('\n')
    english = {}
    order = []
    cur = None
    for line in lines:
        m = LINE_RE.match(line)
        if m and m.group(1) == 'Eng':
            cur = m.group(2)
            tag = len(m.group(4)) - 1 if m.group(4) else 0
            english[cur] = [m.group(3)[1:-1], tag]
            order.append(cur)
            continue
        m2 = CONT_RE.match(line)
        if m2 and cur is not None and english[cur][0].endswith('\\n') and not m:
            english[cur][0] += m2.group(1)[1:-1]
            continue
        if m:
            cur = None if m.group(1) == 'Eng' else cur
    return lines, english, order


def read_tsv(path):
    entries = {}
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            if '\t' not in line:
                raise SystemExit('%s:%d: no tab' % (path, n))
            name, text = line.split('\t', 1)
            if name in entries:
                raise SystemExit('%s:%d: %s twice' % (path, n, name))
            entries[name] = text
    return entries


def check(lang, name, body, english):
    """Problems of one translation (escaped body) against its English phrase."""
    eng_body, tag = english[name]
    eng = unescape(eng_body)
    text = unescape(body)
    problems = []
    if not text:
        problems.append('empty text')
    if name.startswith('FPH_') and ('\n' in text or '\t' in text):
        problems.append('line feed or tab in a field phrase')
    eng_lines = eng.split('\n')
    lines = text.split('\n')
    limit = min(max(lcd_width(l) for l in eng_lines) + tag, max(LCD_COLUMNS, max(
        lcd_width(l) for l in eng_lines)))
    for l in lines:
        if lcd_width(l) > limit and (lang, name) not in WIDTH_EXCEPTIONS:
            problems.append('line "%s" is %d wide, room %d' % (l, lcd_width(l), limit))
    if len(lines) > len(eng_lines):
        problems.append('%d lines, English has %d' % (len(lines), len(eng_lines)))
    if signature(text) != signature(eng):
        problems.append('conversions %s, English %s' % (signature(text), signature(eng)))
    for c in set(text):
        if c in '\n\t':
            continue
        if ord(c) >= 256:
            if lang not in ('Chi', 'Jap') or (ord(c) >> 8) not in CJK_PAGES:
                problems.append('character %s (U+%04X) not shown' % (c, ord(c)))
            elif (ord(c) & 0xFF) in UNSAFE_LOW_BYTES:
                problems.append('character %s (U+%04X): its second byte reads as %r'
                                % (c, ord(c), chr(ord(c) & 0xFF)))
        elif c in TYPED[lang]:
            continue
        elif c in SHOWN_UNTYPED and c in eng:
            continue
        else:
            problems.append('character %r not allowed' % c)
    return problems


def quoted_lines(tag, name, body, split):
    pieces = split_pieces(body) if split else [body]
    out = ['%s %-*s "%s"' % (tag, NAME_COLUMNS, name, pieces[0])]
    for p in pieces[1:]:
        out.append('%-*s "%s"' % (len(tag) + 1 + NAME_COLUMNS, '...', p))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--phrases', default=os.path.join(root, 'Mmi', 'phrases.tbl'))
    ap.add_argument('--tsv-dir', default=os.path.join(here, 'translations'))
    ap.add_argument('--skip', default=None, help='file of phrase names to leave alone')
    ap.add_argument('--only', default=None, help='file of the only phrase names to write')
    ap.add_argument('--check-only', action='store_true')
    ap.add_argument('langs', nargs='*')
    args = ap.parse_args()

    lines, english, order = read_phrases(args.phrases)
    skip = set()
    if args.skip and os.path.exists(args.skip):
        with open(args.skip, encoding='utf-8') as f:
            skip = {w for l in f for w in l.split() if w[:4] in ('FPH_', 'MPH_')}
    if args.only:
        with open(args.only, encoding='utf-8') as f:
            only = {w for l in f for w in l.split() if w[:4] in ('FPH_', 'MPH_')}
        skip |= {n for n in order if n not in only}

    langs = args.langs or [l for l in LANGS[1:]
                           if os.path.exists(os.path.join(args.tsv_dir, TSV_NAMES[l] + '.tsv'))]
    tables = {}
    failed = 0
    for lang in langs:
        path = os.path.join(args.tsv_dir, TSV_NAMES[lang] + '.tsv')
        entries = read_tsv(path)
        for name, body in entries.items():
            if name in skip or body == '=':
                continue
            if name not in english:
                print('%s: %s: no such phrase' % (path, name))
                failed += 1
                continue
            if english[name][0] == '?':
                print('%s: %s is a spare phrase now; its text is not written' % (lang, name))
                continue
            for p in check(lang, name, body, english):
                print('%s %s: %s' % (lang, name, p))
                failed += 1
        missing = [n for n in order if english[n][0] != '?' and n not in entries and n not in skip]
        print('%s: %d texts, %d phrases without an entry' % (lang, len(entries), len(missing)))
        tables[lang] = entries
    if failed:
        print('%d problems; nothing written' % failed)
        return 1
    if args.check_only:
        return 0

    # Rebuild the file: after each English line (and its continuations) the foreign lines in
    # language order, each from its TSV when named there, else as it was.
    out = []
    i = 0
    count = 0
    while i < len(lines):
        line = lines[i]
        m = LINE_RE.match(line)
        if not (m and m.group(1) == 'Eng'):
            out.append(line)
            i += 1
            continue
        name = m.group(2)
        out.append(line)
        i += 1
        while i < len(lines) and CONT_RE.match(lines[i]) and out[-1].rstrip().rstrip('|').rstrip().endswith('\\n"'):
            out.append(lines[i])
            i += 1
        existing = {}
        while i < len(lines):
            fm = LINE_RE.match(lines[i])
            if not fm or fm.group(1) not in LANGS[1:]:
                break
            block = [lines[i]]
            i += 1
            while i < len(lines) and CONT_RE.match(lines[i]) and block[-1].rstrip().endswith('\\n"'):
                block.append(lines[i])
                i += 1
            existing[fm.group(1)] = block
        for lang in LANGS[1:]:
            entries = tables.get(lang, {})
            if lang in tables and name in entries and name not in skip:
                if entries[name] != '=' and english[name][0] != '?':
                    out.extend(quoted_lines(lang, name, entries[name],
                                            name.startswith('MPH_') and not name.startswith('MPH_ID_')))
                    count += 1
            elif lang in existing:
                out.extend(existing[lang])
    with open(args.phrases, 'w', encoding='utf-8') as f:
        f.write('\ufeff' + '\n'.join(out))
    print('wrote %d translated lines into %s' % (count, args.phrases))
    return 0


if __name__ == '__main__':
    sys.exit(main())
