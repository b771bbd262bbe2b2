#!/usr/bin/env python3
"""The layering of the sources, checked over every #include.

- The firmware (and the test support that the firmware tests link) includes no Qt header, no
  header of the host system (POSIX and Linux: the host is reached through platform/) and nothing
  of the shell (win/). The unit tests beside the firmware may use the host to set up their
  files, but never Qt or the shell.
- platform/ includes no firmware, no test support and nothing of the shell.
- The windows (win/qt/) reach the firmware only through the shell's port in win/.
- Inside the firmware a part includes only parts below it, in the order of LAYERS (low to high);
  the parts of one rank (the control of refrigeration, HVAC, lighting and the site) include none
  of each other, and share what they have in common through control/ below them. A lower part
  that must cause an effect above it installs a small table of calls instead (kernel/start_ui.h).
  The includes that break the order today are listed in tests/layering_allowed.txt; the list may
  only shrink: an upward include not in it fails, and so does an entry that no longer happens.
- A folder above alarms/, network/, hooks/ or hvac/ includes only its door (alarms/alarms.h,
  network/network.h, hooks/hooks.h, hvac/hvac_task.h), the one header whose opening comment says
  what the subsystem offers; tests/layering_doors.txt lists today's exceptions and only shrinks.
- The user interface is built whole: no stand-in folder (least/) lies under Mmi/.
- No source outside the generated files declares a screen id: code names a screen by the
  SCN_ name the build makes from Mmi/screen_numbers.tbl, never by a constant of its own that
  holds a screen id (5616-6304), a screen's group x 10000 + number, or another SCN_ name; nor
  names a screen by its group and number in a call (showing(2, 131), Find_screen(990002),
  11 * 10000 + 600). Today's places of the second kind are listed in
  tests/layering_screen_numbers.txt, a list that only shrinks.

Usage: layering.py REPOSITORY [--allowed | --screen-numbers]. With --allowed the upward includes of
today are printed in the form of the allow-list, to rewrite it after some were removed; with
--screen-numbers the places that name a screen by group and number, in the form of their list. Every breach is printed with its file, line and include; the
exit code is 1 when there is any.
"""
import pathlib
import re
import sys

FIRMWARE = ["kernel", "flash", "Database", "hooks", "Mmi", "network", "site", "history", "diag", "control",
            "refrigeration", "alarms", "hvac", "lighting", "text"]
FIRMWARE_SIDE = FIRMWARE + ["testsupport"]

# Headers of the host system: C library headers that exist only on POSIX hosts, and the
# system folders.
HOST = re.compile(
    r"^<((unistd|fcntl|dirent|pthread|dlfcn|poll|signal|spawn|termios|syslog|pwd|grp|sched|"
    r"semaphore|netdb|ifaddrs|libgen|glob|fnmatch|wordexp|utime|strings|ucontext|aio|mqueue|"
    r"regex|err|execinfo|link|elf|features|alloca|malloc|endian|byteswap|error|getopt|paths|"
    r"sysexits|utmp)\.h|(sys|arpa|netinet|net|linux|asm|bits|gnu)/.*)>$")
QT = re.compile(r"^<(Q|qt|Qt)")
SHELL = re.compile(r'^"win/')
FIRMWARE_INCLUDE = re.compile(r'^"(%s)/' % "|".join(FIRMWARE_SIDE))
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"][^>"]*[>"])')


def sources(root, folder, recursive=True):
    base = root / folder
    if not base.is_dir():
        return []
    pattern = "**/*" if recursive else "*"
    return sorted(p for p in base.glob(pattern) if p.suffix in (".cpp", ".h") and p.is_file())


def includes(path):
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            yield number, m.group(1)


# ---- The layer order of the firmware ------------------------------------------------------
# Low to high; a part is a folder with its subfolders, except the subfolders named as parts of
# their own. The parts of one rank are siblings that include none of each other.
LAYERS = [["text"], ["kernel"], ["flash"], ["Database"], ["history"], ["alarms"], ["control"],
          ["refrigeration", "hvac", "lighting", "site"], ["network"], ["hooks"],
          ["Mmi"], ["Mmi/menus"], ["Mmi/get"], ["Mmi/put"], ["diag"]]
ALLOWED = "tests/layering_allowed.txt"
LOCAL_INCLUDE = re.compile(r'^"([^"]+)"$')


def layer_of(rel):
    """The (rank, part) of a path below the repository root, or None outside the firmware."""
    parts = rel.split("/")
    best = None
    for rank, group in enumerate(LAYERS):
        for name in group:
            prefix = name.split("/")
            if parts[:len(prefix)] == prefix and (best is None or len(prefix) > len(best[1].split("/"))):
                best = (rank, name)
    return best


# The parameter numbers of the catalogue (generated, as the ids/ headers of the build are):
# names every part may use, whatever its rank.
ID_HEADERS = {"Database/pnum.h"}


def part_includes(root):
    """Each local include of a firmware source (its tests aside): (file, its (rank, part), line,
    included path)."""
    for group in LAYERS:
        for name in group:
            for path in sources(root, name):
                rel = path.relative_to(root).as_posix()
                here = layer_of(rel)
                if "tests" in rel.split("/") or here[1] != name:
                    continue
                for number, target in includes(path):
                    m = LOCAL_INCLUDE.match(target)
                    if m:
                        yield rel, here, number, m.group(1)


def upward_includes(root):
    """Every include of a firmware source (its tests aside) that reaches a part above it or a
    sibling of its rank: (file, line, included path, reason)."""
    found = []
    for rel, here, number, header in part_includes(root):
        there = layer_of(header) if header not in ID_HEADERS else None
        if there is None or there[1] == here[1]:
            continue
        if there[0] > here[0]:
            found.append((rel, number, header, f"{here[1]}/ is below {there[1]}/"))
        elif there[0] == here[0]:
            found.append((rel, number, header,
                          f"{here[1]}/ and {there[1]}/ share a rank: move what both use to a part below"))
    return found


# The doors: a folder above one of these subsystems includes only its door, the one header
# whose opening comment says what the subsystem offers. Includes that break the rule today are
# listed in tests/layering_doors.txt ("file -> included path"), a list that only shrinks.
DOORS = {"alarms": "alarms/alarms.h", "network": "network/network.h", "hooks": "hooks/hooks.h",
         "hvac": "hvac/hvac_task.h"}
DOORS_ALLOWED = "tests/layering_doors.txt"


def door_breaches(root):
    found = []
    for rel, here, number, header in part_includes(root):
        sub = header.split("/")[0]
        door = DOORS.get(sub)
        if not door or header == door or rel.startswith(sub + "/"):
            continue
        if here[0] > layer_of(door)[0]:
            found.append((rel, number, header, door))
    allowed = listed_pairs(root, DOORS_ALLOWED, " -> ")
    breaches = [f"{rel}:{number}: includes \"{header}\": outside {header.split('/')[0]}/ include its door {door}"
                for rel, number, header, door in found if (rel, header) not in allowed]
    seen = {(rel, header) for rel, _, header, _ in found}
    breaches += [f"{DOORS_ALLOWED}: \"{source} -> {target}\" no longer happens: remove it from the list"
                 for source, target in sorted(allowed - seen)]
    return breaches


def allowed_includes(root):
    """The allow-list: a set of (file, included path)."""
    return listed_pairs(root, ALLOWED, " -> ")


def listed_pairs(root, name, separator):
    """The entries of a list of exceptions: a set of (file, text) from lines "file SEPARATOR
    text"; none when the list does not exist."""
    path = root / name
    if not path.is_file():
        return set()
    entries = set()
    for line in path.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            source, _, target = line.partition(separator)
            entries.add((source, target))
    return entries


def layer_order_breaches(root):
    """The upward includes not in the allow-list, and the allow-list entries that no longer
    happen (the list only shrinks)."""
    found = upward_includes(root)
    allowed = allowed_includes(root)
    breaches = [f"{rel}:{number}: includes \"{target}\": {why}"
                for rel, number, target, why in found if (rel, target) not in allowed]
    seen = {(rel, target) for rel, _, target, _ in found}
    breaches += [f"{ALLOWED}: \"{source} -> {target}\" no longer happens: remove it from the list"
                 for source, target in sorted(allowed - seen)]
    return breaches


def print_allowed(root):
    pairs = sorted({(rel, target) for rel, _, target, _ in upward_includes(root)})
    for rel, target in pairs:
        print(f"{rel} -> {target}")
    return 0


# A constant declaration: "constexpr/const TYPE NAME = VALUE" (several per line), "#define NAME
# VALUE", or an enumerator "NAME = VALUE,".
CONSTANT = re.compile(r"\b([A-Z_][A-Z0-9_]*)\s*=\s*(SCN_[A-Z0-9_]+|\d+)\s*[,;}]")
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Z_][A-Z0-9_]*)\s+(SCN_[A-Z0-9_]+|\d+)\s*$")
DECLARES = re.compile(r"\b(constexpr|const|enum)\b|^\s+[A-Z_][A-Z0-9_]*\s*=")
# Names that say a constant holds a screen (an id or a group x 10000 + number key).
SCREENISH = re.compile(r"SCN|SCREEN|SCRN|SCR\b|DIALOG|MENU|PAGE|GRID|WARNING|_KEY\b|CONFIG|CNFG|STATUS|"
                       r"SETTINGS|SERVICE|SCHED|EVAPS|OVERVIEW|SELECTOR|DETAIL|VIEW")
# The bounds of the id range that the screen engine and the object ids keep.
ENGINE_NAMES = {"SCN_FIRST", "SCN_LAST", "SCN_COUNT", "FIRST_SCN"}
FIRST_SCREEN_ID, LAST_SCREEN_ID = 5616, 6304


def screen_keys(root):
    keys = set()
    for line in (root / "Mmi" / "screen_numbers.tbl").read_text(encoding="utf-8").splitlines():
        m = re.match(r"^(\d\d)-(\d{4})\b", line)
        if m:
            keys.add(int(m.group(1)) * 10000 + int(m.group(2)))
    return keys


def firmware_code_lines(root):
    """Each line of the firmware's sources (not its tests), without its // comment: (path
    below the root, line number, code)."""
    for folder in FIRMWARE:
        for path in sources(root, folder):
            rel = path.relative_to(root)
            if "tests" in rel.parts:
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                yield rel, number, line.split("//", 1)[0]


def screen_id_constants(root):
    """Each hand-declared screen id of the firmware's sources (not its tests), as a breach."""
    keys = screen_keys(root)
    found = []
    for rel, number, code in firmware_code_lines(root):
        pairs = DEFINE.findall(code) or (CONSTANT.findall(code) if DECLARES.search(code) else [])
        for name, value in pairs:
            if name in ENGINE_NAMES:
                continue
            if value.startswith("SCN_"):
                held = value not in ENGINE_NAMES
            else:
                v = int(value)
                held = bool(SCREENISH.search(name)) and (
                    FIRST_SCREEN_ID <= v <= LAST_SCREEN_ID or (v >= 10000 and v in keys))
            if held:
                found.append(f"{rel}:{number}: {name} = {value}: declares a screen id; name the screen in "
                             "Mmi/screen_numbers.tbl and use its SCN_ name")
    return found


# A screen named by its group and number in code: a call with a literal group and number, a
# literal key (group x 10000 + number) given to Find_screen, or a key computed from a literal
# group. Today's places are listed in tests/layering_screen_numbers.txt, as "file: text"; the
# list only shrinks.
SCREEN_NUMBERED = re.compile(r"\b(?:Refresh_if_shown(?:_numbered)?|showing|Screen_shown|Is_current_screen)\(\s*(?:\w+,\s*)?\{?\{?\s*\d+\s*,\s*\d+"
                             r"|\bFind_screen\(\s*\d+\s*\)"
                             r"|\b\d+\s*\*\s*10000\s*\+\s*\d+"
                             r"|\b[A-Z_]*GROUP\s*\*\s*10000\s*\+")
SCREEN_NUMBERED_ALLOWED = "tests/layering_screen_numbers.txt"


def screen_numbered(root):
    """Each place of the firmware's sources (not its tests) that names a screen by group and
    number, as (file, line number, matched text)."""
    found = []
    for rel, number, code in firmware_code_lines(root):
        for m in SCREEN_NUMBERED.finditer(code):
            found.append((rel.as_posix(), number, m.group(0)))
    return found


def screen_numbered_breaches(root):
    allowed = listed_pairs(root, SCREEN_NUMBERED_ALLOWED, ": ")
    found = screen_numbered(root)
    breaches = [f"{rel}:{number}: {text}: names a screen by group and number; use its SCN_ name "
                "(Mmi/screen_numbers.tbl)" for rel, number, text in found if (rel, text) not in allowed]
    seen = {(rel, text) for rel, _, text in found}
    breaches += [f"{SCREEN_NUMBERED_ALLOWED}: \"{source}: {text}\" no longer happens: remove it from the list"
                 for source, text in sorted(allowed - seen)]
    return breaches


def ui_standin_folders(root):
    """The stand-in folders (least/) under Mmi/, each as a breach."""
    base = root / "Mmi"
    if not base.is_dir():
        return []
    return [f"{p.relative_to(root)}/: the user interface keeps no stand-in folder"
            for p in sorted(base.glob("**/least")) if p.is_dir()]


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("--") else ".").resolve()
    if "--allowed" in sys.argv[1:]:
        return print_allowed(root)
    if "--screen-numbers" in sys.argv[1:]:
        for rel, text in sorted({(rel, text) for rel, _, text in screen_numbered(root)}):
            print(f"{rel}: {text}")
        return 0
    breaches = []

    def check(path, rules):
        rel = path.relative_to(root)
        for number, target in includes(path):
            for pattern, why in rules:
                if pattern.search(target):
                    breaches.append(f"{rel}:{number}: includes {target}: {why}")

    for folder in FIRMWARE_SIDE:
        for path in sources(root, folder):
            rules = [(QT, "the firmware includes no Qt header"),
                     (SHELL, "the firmware includes nothing of the shell (win/)")]
            if "tests" not in path.relative_to(root).parts:
                rules.append((HOST, "the firmware reaches the host only through platform/"))
            check(path, rules)
    for path in sources(root, "platform"):
        check(path, [(FIRMWARE_INCLUDE, "platform/ includes no firmware or test support"),
                     (SHELL, "platform/ includes nothing of the shell (win/)")])
    for path in sources(root, "win/qt", recursive=False):
        check(path, [(FIRMWARE_INCLUDE, "the windows reach the firmware only through the shell's port (win/)")])

    breaches += layer_order_breaches(root)
    breaches += door_breaches(root)
    breaches += ui_standin_folders(root)

    for line in breaches:
        print(line)
    declared = screen_id_constants(root) + screen_numbered_breaches(root)
    for line in declared:
        print(line)
    if declared:
        print(f"layering: {len(declared)} screen id(s) declared by hand")
    if breaches:
        print(f"layering: {len(breaches)} include(s) across the layers")
    if breaches or declared:
        return 1
    print("layering: every include keeps to its layer; no screen id is declared by hand")
    return 0


if __name__ == "__main__":
    sys.exit(main())
