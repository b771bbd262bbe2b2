#!/usr/bin/env python3
"""The layering of the sources, checked over every #include.

- The firmware (and the test support that the firmware tests link) includes no Qt header, no
  header of the host system (POSIX and Linux: the host is reached through platform/) and nothing
  of the shell (win/). The unit tests beside the firmware may use the host to set up their
  files, but never Qt or the shell.
- platform/ includes no firmware, no test support and nothing of the shell.
- The windows (win/qt/) reach the firmware only through the shell's port in win/.

Usage: layering.py REPOSITORY. Every breach is printed with its file, line and include; the
exit code is 1 when there is any.
"""
import pathlib
import re
import sys

FIRMWARE = ["kernel", "flash", "Database", "Mmi", "network", "site", "history", "diag",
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


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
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

    for line in breaches:
        print(line)
    if breaches:
        print(f"layering: {len(breaches)} include(s) across the layers")
        return 1
    print("layering: every include keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
