#!/usr/bin/env python3
"""Gives screens new group-number pairs, titles and ids from tools/screen_renumbering.tsv.

Run from the repository root on a tree at the numbering the table starts from:

    python3 tools/renumber_screens.py                      # renumber the tree
    python3 tools/renumber_screens.py --check              # only say what would change
    python3 tools/renumber_screens.py --index build/asan   # renumber, then regenerate
                                                           # docs/screen_index.md there

The table has one row per screen line that changes, tab-separated:

    old number   new number   title   id

  - old number, new number: "GG-NNNN" (the same for a screen that only moves or is retitled);
  - title: the screen's title (the quoted text of its `s` line); empty keeps the title;
  - id: the screen's id (5616-6304), that is the line of Mmi/screen_numbers.tbl the screen
    takes; empty keeps the line. A screen that takes a line moves the screen of that line to
    the line it leaves.

What it changes, in the files git tracks:
  - Mmi/screen_numbers.tbl: the number of each line (the rest of the line stays), and the
    lines of the screens given an id;
  - Mmi/screens/*.scr: the file names, every number in them (the f/v/s line labels, links,
    next pages) and the title of the `s` line (and of a first line "Screen GG-NNNN: Title.");
  - every other text file and file name: the forms "GG-NNNN" and SCN_GG_NNNN, the screen
    keys written "G * 10000 + N", and the (group, number) pairs given to Screen_shown and
    Refresh_if_shown. Other integer keys (group x 10000 + number as one literal) are not
    recognised: code names screens by their SCN_ names.
Every number is replaced in one pass, so the table may swap numbers. Nothing else in a line
changes. It stops, changing nothing, when the table does not fit the tree: an old number
that is no line of the table, two screens on one number or one line, a file renamed onto
another, a SCN_GG_NNNN that names no screen before or after.

docs/screen_index.md is written by the screen compiler: with --index BUILD the script runs
`cmake --build BUILD --target screen_index` after renumbering (the build must be configured).
Without it the numbers in the index are replaced as in any file, and the index must be
regenerated before the test screen_index passes.
"""

import argparse
import os
import re
import subprocess
import sys

TABLE = "tools/screen_renumbering.tsv"
NUMBERS = "Mmi/screen_numbers.tbl"
SCREENS = "Mmi/screens"
FIRST_ID, LAST_ID = 5616, 6304

NUMBER_RE = re.compile(r"^\d\d-\d{4}$")
DASHED = re.compile(r"(?<![0-9])([0-9]{2})-([0-9]{4})(?![0-9])")
SCN = re.compile(r"\bSCN_([0-9]{2})_([0-9]{4})(?![0-9])")
KEY_SUM = re.compile(r"(?<![0-9])([0-9]{1,2})( \* 10000 \+ )([0-9]{1,4})(?![0-9])")
PAIR_CALLS = ("Screen_shown(", "Refresh_if_shown(")
PAIR = re.compile(r"(\{\s*|Screen_shown\(\s*)([0-9]{1,2})(\s*,\s*)([0-9]{1,4})(?=\s*[})])")


class Refusal(Exception):
    pass


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) != 4:
                raise Refusal(f"{path}:{n}: expected 4 tab-separated cells, found {len(cells)}")
            old, new, title, ident = cells
            if not NUMBER_RE.match(old) or not NUMBER_RE.match(new):
                raise Refusal(f"{path}:{n}: numbers must read GG-NNNN: {old!r} {new!r}")
            if ident and not (ident.isdigit() and FIRST_ID <= int(ident) <= LAST_ID):
                raise Refusal(f"{path}:{n}: id {ident!r} is not within {FIRST_ID}-{LAST_ID}")
            if '"' in title:
                raise Refusal(f"{path}:{n}: a title holds no double quote")
            rows.append((old, new, title, int(ident) if ident else None))
    for k, what in ((0, "old number"), (1, "new number"), (3, "id")):
        seen = {}
        for r in rows:
            if r[k] is None:
                continue
            if r[k] in seen:
                raise Refusal(f"{path}: {what} {r[k]} stands on two rows")
            seen[r[k]] = r
    return rows


def read_numbers(text):
    """The lines of the number table: (line index in the file, number, rest of the line)."""
    lines = text.split("\n")
    entries = []
    for i, line in enumerate(lines):
        if not line.strip() or line.startswith("//"):
            continue
        number, rest = line[:7], line[7:]
        if not NUMBER_RE.match(number) or (rest and not rest[0].isspace()):
            raise Refusal(f"{NUMBERS}:{i + 1}: not a screen line: {line!r}")
        entries.append([i, number, rest])
    if len(entries) != LAST_ID - FIRST_ID + 1:
        raise Refusal(f"{NUMBERS}: {len(entries)} screen lines, expected {LAST_ID - FIRST_ID + 1}")
    return lines, entries


def new_numbers(rows, lines, entries):
    """The number table after renumbering and moving lines."""
    by_number = {e[1]: k for k, e in enumerate(entries)}
    if len(by_number) != len(entries):
        raise Refusal(f"{NUMBERS}: a number stands on two lines")
    for old, _, _, _ in rows:
        if old not in by_number:
            raise Refusal(f"{TABLE}: {old} is no line of {NUMBERS} (is the tree renumbered already?)")
    renumber = {old: new for old, new, _, _ in rows}
    content = [(renumber.get(e[1], e[1]), e[2]) for e in entries]
    # Lines given an id go to that place; the lines they displace take the places they leave.
    target = {}
    for old, _, _, ident in rows:
        if ident is not None and ident - FIRST_ID != by_number[old]:
            target[by_number[old]] = ident - FIRST_ID
    places = list(range(len(entries)))
    vacated = sorted(set(target) - set(target.values()))
    displaced = sorted(set(target.values()) - set(target))
    order = [None] * len(entries)
    for src, dst in target.items():
        order[dst] = src
    for src, dst in zip(displaced, vacated):
        order[dst] = src
    for p in places:
        if order[p] is None:
            order[p] = p
    if sorted(order) != places:
        raise Refusal(f"{TABLE}: the ids do not give every line one place")
    result = [content[order[p]] for p in places]
    numbers = [c[0] for c in result]
    if len(set(numbers)) != len(numbers):
        dup = sorted({n for n in numbers if numbers.count(n) > 1})
        raise Refusal(f"{TABLE}: after renumbering {', '.join(dup)} stand on two lines")
    out = list(lines)
    for e, (number, rest) in zip(entries, result):
        out[e[0]] = number + rest
    return "\n".join(out), set(by_number), set(numbers)


def make_substitute(renumber, before, after, problems, where):
    def dashed(m):
        old = m.group(0)
        return renumber.get(old, old)

    def scn(m):
        old = f"{m.group(1)}-{m.group(2)}"
        if old not in before:
            problems.append(f"{where[0]}: SCN_{m.group(1)}_{m.group(2)} names no screen")
            return m.group(0)
        new = renumber.get(old, old)
        return f"SCN_{new[:2]}_{new[3:]}"

    def pair(m):
        old = f"{int(m.group(2)):02d}-{int(m.group(4)):04d}"
        new = renumber.get(old)
        if new is None:
            return m.group(0)
        return f"{m.group(1)}{int(new[:2])}{m.group(3)}{int(new[3:])}"

    def key_sum(m):
        old = f"{int(m.group(1)):02d}-{int(m.group(3)):04d}"
        new = renumber.get(old)
        if new is None:
            return m.group(0)
        return f"{int(new[:2])}{m.group(2)}{int(new[3:])}"

    def substitute(text):
        text = DASHED.sub(dashed, text)
        text = KEY_SUM.sub(key_sum, text)
        text = SCN.sub(scn, text)
        if any(c in text for c in PAIR_CALLS):
            out = []
            for line in text.split("\n"):
                if any(c in line for c in PAIR_CALLS):
                    line = PAIR.sub(pair, line)
                out.append(line)
            text = "\n".join(out)
        return text

    return substitute


S_LINE = re.compile(r'^(s\d\d-\d{4}\.\d{3} [^"\n]*")([^"\n]*)(")', re.M)


def retitle(text, number, old_title, title):
    text, n = S_LINE.subn(lambda m: m.group(1) + title + m.group(3), text, count=1)
    if n != 1:
        raise Refusal(f"{SCREENS}/{number}.scr: no screen line to retitle")
    head = f"Screen {number}: {old_title}."
    if old_title and text.startswith(head):
        text = f"Screen {number}: {title}." + text[len(head):]
    return text


def screen_title(text):
    m = S_LINE.search(text)
    return m.group(2) if m else None


def tracked_files(root):
    out = subprocess.run(["git", "ls-files", "-z"], cwd=root, check=True, capture_output=True).stdout
    return [p for p in out.decode("utf-8").split("\0") if p]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--table", default=None, help=f"the table (default {TABLE})")
    ap.add_argument("--check", action="store_true", help="change nothing; list what would change")
    ap.add_argument("--index", metavar="BUILD", help="regenerate docs/screen_index.md in this build folder")
    args = ap.parse_args()
    root = args.root
    table = args.table or os.path.join(root, TABLE)
    try:
        rows = read_table(table)
        renumber = {old: new for old, new, _, _ in rows if old != new}
        titles = {old: title for old, _, title, _ in rows if title}
        with open(os.path.join(root, NUMBERS), encoding="utf-8") as f:
            numbers_text = f.read()
        lines, entries = read_numbers(numbers_text)
        numbers_new, before, after = new_numbers(rows, lines, entries)

        problems = []
        where = [""]
        substitute = make_substitute(renumber, before, after, problems, where)
        skip = {os.path.relpath(table, root), "tools/renumber_screens.py", NUMBERS}
        writes = {NUMBERS: numbers_new}
        renames = {}
        files = tracked_files(root)
        for path in files:
            if path in skip or not os.path.isfile(os.path.join(root, path)):
                continue
            with open(os.path.join(root, path), "rb") as f:
                raw = f.read()
            if b"\0" in raw:
                continue
            try:
                text = raw.decode("utf-8")
            except UnicodeDecodeError:
                continue
            where[0] = path
            new = substitute(text)
            base = os.path.basename(path)
            if path.startswith(SCREENS + "/") and base.endswith(".scr"):
                number = base[:-4]
                if number in titles:
                    old_title = screen_title(text)
                    if old_title != titles[number]:
                        new = retitle(new, renumber.get(number, number), old_title, titles[number])
            if new != text:
                writes[path] = new
            new_base = DASHED.sub(lambda m: renumber.get(m.group(0), m.group(0)), base)
            if new_base != base:
                renames[path] = os.path.join(os.path.dirname(path), new_base)
        for old in titles:
            if not os.path.isfile(os.path.join(root, SCREENS, old + ".scr")):
                problems.append(f"{TABLE}: {old} has a title but no screen file")
        targets = set(renames.values())
        if len(targets) != len(renames):
            problems.append("two files would take one name")
        for dst in targets:
            if dst in set(files) - set(renames):
                problems.append(f"{dst} exists and is not renamed")
        if problems:
            raise Refusal("\n".join(problems))
    except Refusal as e:
        print(f"renumber_screens: {e}\nnothing changed", file=sys.stderr)
        return 1

    print(f"{len(writes)} files changed, {len(renames)} renamed, "
          f"{len(renumber)} screens renumbered, {len(titles)} titled")
    if args.check:
        for p in sorted(writes):
            print("change", p)
        for p in sorted(renames):
            print("rename", p, "->", renames[p])
        return 0
    for path, text in writes.items():
        with open(os.path.join(root, path), "w", encoding="utf-8", newline="") as f:
            f.write(text)
    # Two steps, so that numbers may swap.
    staged = {}
    for k, src in enumerate(sorted(renames)):
        tmp = src + f".renumber{k}"
        os.rename(os.path.join(root, src), os.path.join(root, tmp))
        staged[tmp] = renames[src]
    for tmp, dst in staged.items():
        os.rename(os.path.join(root, tmp), os.path.join(root, dst))
    if args.index:
        r = subprocess.run(["cmake", "--build", args.index, "--target", "screen_index"], cwd=root)
        if r.returncode != 0:
            print("renumber_screens: the screen index was not regenerated", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
