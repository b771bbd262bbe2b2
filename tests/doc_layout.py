#!/usr/bin/env python3
"""The documentation's view of the sources, checked against the tree.

- docs/building.md's source layout names every top folder of the repository (hidden folders,
  build folders and CTest's Testing/ aside), and every folder it names exists.
- docs/key_to_screen.md names files that exist (a name with * must match one), and its worked
  example names a screen as Mmi/screen_numbers.tbl has it: group and number, name and id.

Usage: doc_layout.py REPOSITORY. Every fault is printed; the exit code is 1 when there is any.
"""
import pathlib
import re
import sys

FIRST_SCREEN_ID = 5616
SKIPPED_TOP = {"Testing"}


def layout_rows(text):
    """The folder paths of the first column of the source layout's table."""
    section = text.split("## The source layout", 1)
    if len(section) < 2:
        return None
    body = section[1].split("\n## ", 1)[0]
    paths = []
    for line in body.splitlines():
        if not line.startswith("| `"):
            continue
        first = line.split("|")[1]
        paths += re.findall(r"`([^`]+)`", first)
    return paths


def check_layout(root):
    faults = []
    paths = layout_rows((root / "docs" / "building.md").read_text(encoding="utf-8"))
    if paths is None:
        return ["docs/building.md: no section \"The source layout\""]
    named = set()
    for path in paths:
        if path.startswith("<"):
            continue
        if not path.endswith("/"):
            faults.append(f"docs/building.md: layout row `{path}` is not a folder (a folder ends in /)")
            continue
        if not (root / path).is_dir():
            faults.append(f"docs/building.md: layout names `{path}`, which does not exist")
        named.add(path.split("/")[0])
    for entry in sorted(root.iterdir()):
        name = entry.name
        if not entry.is_dir() or name.startswith(".") or name.startswith("build") or name in SKIPPED_TOP:
            continue
        if name not in named:
            faults.append(f"docs/building.md: the source layout does not name the folder `{name}/`")
    return faults


def screen_table(root):
    """(group-number, name) -> id, from Mmi/screen_numbers.tbl."""
    rows = {}
    number = FIRST_SCREEN_ID
    for line in (root / "Mmi" / "screen_numbers.tbl").read_text(encoding="utf-8").splitlines():
        m = re.match(r"^(\d\d-\d{4})\b\s*([A-Z0-9_]*)", line)
        if m:
            rows[m.group(1)] = (m.group(2), number)
            number += 1
    return rows


PATH = re.compile(r"`((?:[A-Za-z_]+/)+[A-Za-z0-9_.*]+)`")
PLACEHOLDER = re.compile(r"GG-NNNN|NAME")


def check_key_to_screen(root):
    faults = []
    doc = root / "docs" / "key_to_screen.md"
    text = doc.read_text(encoding="utf-8")
    for path in sorted(set(PATH.findall(text))):
        if PLACEHOLDER.search(path) or path.startswith("ids/"):
            continue
        if "*" in path:
            if not any(root.glob(path)):
                faults.append(f"docs/key_to_screen.md: `{path}` matches no file")
        elif not (root / path).exists():
            faults.append(f"docs/key_to_screen.md: `{path}` does not exist")
    screens = screen_table(root)
    m = re.search(r"\(`(\d\d-\d{4})`\), the name code uses \(`([A-Z0-9_]+)`.*?the id \((\d+)\)", text, re.S)
    if not m:
        faults.append("docs/key_to_screen.md: the example names no screen by group and number, name and id")
    else:
        key, name, ident = m.group(1), m.group(2), int(m.group(3))
        if screens.get(key) != (name, ident):
            have = screens.get(key)
            faults.append(f"docs/key_to_screen.md: the example's screen {key} {name} (id {ident}) is "
                          f"{have[0] + ' (id ' + str(have[1]) + ')' if have else 'no line'} in Mmi/screen_numbers.tbl")
    # The question and the worked example name one screen, by its title.
    titles = {}
    for scr in (root / "Mmi" / "screens").glob("*.scr"):
        first = scr.read_text(encoding="utf-8", errors="replace").split("\n", 1)[0]
        t = re.match(r"^Screen (\d\d-\d{4}): (.*)\.$", first)
        if t:
            titles.setdefault(t.group(2), t.group(1))
    asked = set(re.findall(r"line \d+ of \"?([A-Z][^\"?]*?)\"?[?.]", text))
    if len(asked) != 1:
        faults.append(f"docs/key_to_screen.md: the question and the example name {len(asked)} screens "
                      f"({', '.join(sorted(asked))}), not one")
    for title in sorted(asked):
        if title not in titles:
            faults.append(f"docs/key_to_screen.md: no screen has the title \"{title}\"")
        elif m and titles[title] != m.group(1):
            faults.append(f"docs/key_to_screen.md: \"{title}\" is screen {titles[title]}, not {m.group(1)}")
    for key, name in re.findall(r"`(\d\d-\d{4}) ([A-Z0-9_]+)`", text):
        if screens.get(key, ("",))[0] != name:
            faults.append(f"docs/key_to_screen.md: `{key} {name}` is not a line of Mmi/screen_numbers.tbl")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = check_layout(root) + check_key_to_screen(root)
    for line in faults:
        print(line)
    if faults:
        print(f"doc_layout: {len(faults)} fault(s)")
        return 1
    print("doc_layout: the source layout and the key-to-screen page match the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
