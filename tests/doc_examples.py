#!/usr/bin/env python3
"""Runs the examples of the user documentation through the built program and checks the pages'
references, so that what the pages quote cannot drift from what the program does.

    doc_examples.py WIN38 SOURCE_ROOT WORK_DIR [PAGE.md ...]

Pages: README.md and docs/*.md (the generated pages excepted), or the pages named. Every fenced
block of a page must say its kind after the opening fence:

  win38         a console session, run headless on the virtual clock in a fresh data folder:
                  "$ win38 ARGS"  the command line (at most one line, first; NAME=VALUE words
                                  before win38 go into the environment)
                  "> LINE"        a line typed on the console (all of them are its input)
                  "..."           stands for output the page leaves out
                  any other line  an output line: the program must print it, whole, and the
                                  output lines in the order the block gives them
                The run must end with code 0.
  win38-script  a test script (WIN38_SCRIPT), run the same way; it must pass (code 0).
  sh            shell commands for the user, not run: each `make TARGET` must be a target of
                the Makefile, each path of the source tree named must exist.

After the kind, "copy=PATH" (repeatable) copies a file of the source tree into the data folder
before the run. Besides the blocks, every relative link of a page must name an existing file,
every `make TARGET` and source path quoted in backticks must exist, and the page of the LCD's
keys (docs/lcd.md) must name every key name the script runner knows.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

GENERATED = {"console_reference.md", "screen_index.md", "key_to_screen.md"}
CLOCK = "virtual@2026-12-14T08:00:00"
RUN_SECONDS = 240
SOURCE_DIRS = ("tests/", "tools/", "docs/", "bench/", "fuzz/", "Mmi/", "Database/", "network/",
               "alarms/", "win/", "diag/", "kernel/", "platform/", "testsupport/")

failures = []


def fail(where, why):
    failures.append(f"{where}: {why}")


def blocks(text):
    """(first line number, kind, attributes, lines) of each fenced block."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        m = re.match(r"^(```+)(.*)$", lines[i])
        if not m:
            i += 1
            continue
        fence, info, start = m.group(1), m.group(2).strip(), i + 1
        body = []
        i += 1
        while i < len(lines) and not lines[i].startswith(fence):
            body.append(lines[i])
            i += 1
        i += 1
        words = info.split()
        yield start, (words[0] if words else ""), words[1:], body


def makefile_targets(root):
    text = (root / "Makefile").read_text(encoding="utf-8")
    return set(re.findall(r"^([\w./-]+):", text, re.M))


def check_make_and_paths(where, text, root, targets):
    for t in re.findall(r"\bmake ([a-z][\w./-]*)", text):
        if t not in targets:
            fail(where, f"`make {t}`: the Makefile has no target {t}")
    for p in re.findall(r"(?<![\w/.])((?:%s)[\w./-]*[\w])" % "|".join(re.escape(d) for d in SOURCE_DIRS),
                        text):
        # Placeholders (fuzz/corpus/NAME) and patterns name no file.
        if "*" in p or "<" in p or any(re.fullmatch(r"[A-Z_]{3,}", part) for part in p.split("/")):
            continue
        if not (root / p).exists():
            fail(where, f"{p} does not exist")


def data_folder(root, work, name, copies, where):
    data = work / name
    shutil.rmtree(data, ignore_errors=True)
    data.mkdir(parents=True)
    # The shipped device description library, as `make run` installs it.
    for f in (root / "network/devices/files").iterdir():
        shutil.copy(f, data / f.name)
    for c in copies:
        src = root / c
        if not src.is_file():
            fail(where, f"copy={c}: no such file")
            continue
        shutil.copy(src, data / src.name)
    return data


def environment(data):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("WIN38_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(WIN38_HEADLESS="1", WIN38_CLOCK=CLOCK, WIN38_INI=str(data / "config/QRA47.INI"),
               XDG_CONFIG_HOME=str(data / "config"), XDG_RUNTIME_DIR=str(data / "runtime"),
               WIN38_RUNTIME=str(data / "link"), WIN38_HUB="none", TZ="America/New_York")
    return env


def run(win38, data, args, env, stdin):
    try:
        done = subprocess.run([win38] + args, cwd=data, env=env, input=stdin, capture_output=True,
                              text=True, errors="replace", timeout=RUN_SECONDS)
    except subprocess.TimeoutExpired:
        return None, ""
    return done.returncode, done.stdout + done.stderr


def session(win38, root, work, where, attrs, body, n):
    copies = [a[5:] for a in attrs if a.startswith("copy=")]
    data = data_folder(root, work, f"session{n}", copies, where)
    env = environment(data)
    args, typed, expected = [], [], []
    for k, line in enumerate(body):
        if line.startswith("$ "):
            if k != 0:
                fail(where, "the command line must be the block's first line")
            words = shlex.split(line[2:])
            while words and re.match(r"^[A-Z_][A-Z0-9_]*=", words[0]):
                key, _, value = words.pop(0).partition("=")
                env[key] = value
            if not words or words[0] != "win38":
                fail(where, f"the command line must run win38: {line}")
                return
            args = words[1:]
        elif line.startswith("> ") or line == ">":
            typed.append(line[2:])
        elif line.strip() in ("", "..."):
            continue
        else:
            expected.append(line.rstrip())
    code, output = run(win38, data, args, env, "".join(t + "\n" for t in typed))
    if code is None:
        fail(where, f"the session did not end within {RUN_SECONDS} s")
        return
    out_lines = [l.rstrip() for l in output.split("\n")]
    at = 0
    for e in expected:
        try:
            at = out_lines.index(e, at) + 1
        except ValueError:
            shown = "\n    ".join(output.split("\n")[:80])
            fail(where, f"the program did not print (in this order) the line:\n  {e!r}\n"
                        f"  its output began:\n    {shown}")
            return
    if code != 0:
        fail(where, f"the session ended with code {code}")


def script(win38, root, work, where, attrs, body, n):
    copies = [a[5:] for a in attrs if a.startswith("copy=")]
    data = data_folder(root, work, f"script{n}", copies, where)
    path = data / "example_script.txt"
    path.write_text("\n".join(body) + "\n", encoding="utf-8")
    env = environment(data)
    env["WIN38_SCRIPT"] = str(path)
    code, output = run(win38, data, [], env, "")
    if code != 0:
        tail = "\n    ".join(output.split("\n")[-30:])
        fail(where, f"the script ended with {code}:\n    {tail}")


def check_key_names(root):
    """Every key name of the script runner's table appears in backticks on docs/lcd.md."""
    runner = (root / "testsupport/script.cpp").read_text(encoding="utf-8")
    table = runner[runner.index("const key_name key_names[] = {"):]
    table = table[:table.index("\n};")]
    names = re.findall(r'\{"([^"]+)",\s*\d+\}', table)
    if not names:
        fail("testsupport/script.cpp", "no key names found")
    page = (root / "docs/lcd.md").read_text(encoding="utf-8")
    quoted = set(re.findall(r"`([^`\n]+)`", page))
    # A range such as `F5`-`F8` names the keys between.
    for n in names:
        if n not in quoted:
            fail("docs/lcd.md", f"the key name {n} of the script runner is not described")


def pages(root, named):
    if named:
        return [root / p for p in named]
    return [root / "README.md"] + sorted(p for p in (root / "docs").glob("*.md") if p.name not in GENERATED)


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    win38 = str(Path(sys.argv[1]).resolve())
    root, work = Path(sys.argv[2]).resolve(), Path(sys.argv[3]).resolve()
    targets = makefile_targets(root)
    if not sys.argv[4:]:
        check_key_names(root)
    n = 0
    ran = 0
    for page in pages(root, sys.argv[4:]):
        rel = page.relative_to(root)
        text = page.read_text(encoding="utf-8")
        # Relative links must lead somewhere.
        for target in re.findall(r"\]\(([^)#\s]+)(?:#[^)]*)?\)", text):
            if re.match(r"^[a-z]+:", target):
                continue
            if not (page.parent / target).exists():
                fail(str(rel), f"the link {target} leads nowhere")
        prose = re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)
        for code in re.findall(r"`([^`\n]+)`", prose):
            check_make_and_paths(str(rel), code, root, targets)
        for line_no, kind, attrs, body in blocks(text):
            where = f"{rel}:{line_no}"
            n += 1
            if kind == "win38":
                session(win38, root, work, where, attrs, body, n)
                ran += 1
            elif kind == "win38-script":
                script(win38, root, work, where, attrs, body, n)
                ran += 1
            elif kind == "sh":
                check_make_and_paths(where, "\n".join(body), root, targets)
            else:
                fail(where, f"a fenced block of kind \"{kind}\": use win38, win38-script or sh")
    for f in failures:
        print("FAIL", f)
    print(f"{ran} examples run, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
