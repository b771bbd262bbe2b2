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
                  "..."           lines the page leaves out on purpose (any number, none too)
                  any other line  an output line, blank lines included
                The lines are typed as a person types them: each once the program has gone
                quiet after the one before (and after its start). The block's lines, typed
                and printed, with "..." where lines are left out, must be what the terminal
                shows, in order, from the first line to the last: a line not quoted and not
                covered by "...", or printed before or after the typed line the page places
                it after, fails the block. The run starts in an empty data folder and must
                end with code 0.
  win38-script  a test script (WIN38_SCRIPT), run the same way; it must pass (code 0).
  sh            shell commands for the user: each `make TARGET` must be a target of the
                Makefile, each path of the source tree named must exist. The lines that start
                a controller or a site (`make run`, `make site`, with NAME=VALUE words before
                them) are run: in a copy of the Makefile whose build steps are stubbed, with the
                program under test as build/release/win38. `make run` must start and end with
                code 0 on a QUIT; the `make site` lines of one block run side by side, as in
                their own terminals, from an empty settings folder as a newcomer's: each
                gateway must load its controller's database (as its hub's log shows) and take
                a global write typed on it, and no controller may log an error (the routing
                of such writes between sites is tested by tests/make_site.sh).

After the kind, "copy=PATH" (repeatable) copies a file of the source tree into the data folder
before the run. Besides the blocks, every relative link of a page must name an existing file,
every `make TARGET` and source path quoted in backticks must exist, and the page of the LCD's
keys (docs/lcd.md) must name every key name the script runner knows. Every page, the generated
ones too, must be UTF-8; the `make test` row of docs/building.md states no number of tests
(it goes stale with the next test); the settings page lists no setting the firmware reads afresh
at each use as read at start; and no page speaks of two controllers where the recipe of
`make site` (tools/site.sh) starts one.
"""
import concurrent.futures
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

GENERATED = {"console_reference.md", "screen_index.md", "key_to_screen.md"}
CLOCK = "virtual@2026-12-14T08:00:00"
RUN_SECONDS = 240
ELLIPSIS = "..."
SOURCE_DIRS = ("tests/", "tools/", "docs/", "bench/", "fuzz/", "Mmi/", "Database/", "network/",
               "alarms/", "win/", "diag/", "kernel/", "platform/", "testsupport/")

failures = []
failures_lock = threading.Lock()


def fail(where, why):
    with failures_lock:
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
    """An empty data folder and settings folder, as on a newcomer's first start (the program
    copies its device description library in itself), with the files the block copies."""
    data = work / name
    shutil.rmtree(data, ignore_errors=True)
    data.mkdir(parents=True)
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


QUIET_SECONDS = 0.5
# Every command answers with at least one line; a line is typed before the answer to the one
# before it only when none came for this long (a busy machine can keep SAVERAM quiet for seconds).
ANSWER_SECONDS = 20
READY = "win38: running"
LINE_SECONDS = 120


def typed_run(win38, data, args, env, typed):
    """Runs the program and types each line of typed once it has printed nothing for
    QUIET_SECONDS (a person reads the answer before typing on), the first once it has also
    said that it is running. (code, lines): what the
    terminal shows, the typed lines as "> LINE" where they were typed; code None when the run
    did not end in time."""
    process = subprocess.Popen([win38] + args, cwd=data, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, errors="replace")
    shown = []
    last = [time.monotonic()]
    lock = threading.Lock()

    def read():
        for line in process.stdout:
            with lock:
                shown.append(line.rstrip("\n").rstrip())
                last[0] = time.monotonic()
    reader = threading.Thread(target=read, daemon=True)
    reader.start()

    def settle(first):
        # The first line is typed once the program says it reads its console ("win38: running"),
        # as a person waits for it: a start slowed down by a busy machine can be quiet for a
        # while before it is ready. A later line waits for the answer to the line before it.
        end = time.monotonic() + LINE_SECONDS
        while time.monotonic() < end and process.poll() is None:
            with lock:
                quiet = time.monotonic() - last[0]
                if first:
                    started = any(s.startswith(READY) for s in shown)
                else:
                    started = bool(shown) and (not shown[-1].startswith("> ") or quiet >= ANSWER_SECONDS)
            if started and quiet >= QUIET_SECONDS:
                return
            time.sleep(0.05)

    try:
        for k, line in enumerate(typed):
            settle(k == 0)
            if process.poll() is not None:
                break
            with lock:
                shown.append("> " + line)
                last[0] = time.monotonic()
            try:
                process.stdin.write(line + "\n")
                process.stdin.flush()
            except (BrokenPipeError, OSError):
                break
        try:
            process.stdin.close()
        except (BrokenPipeError, OSError):
            pass
        code = process.wait(timeout=RUN_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        code = None
    reader.join(timeout=10)
    with lock:
        return code, list(shown)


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
            expected.append("> " + line[2:].rstrip())
        elif line.strip() == ELLIPSIS:
            if not expected or expected[-1] != ELLIPSIS:
                expected.append(ELLIPSIS)
        else:
            expected.append(line.rstrip())
    code, out_lines = typed_run(win38, data, args, env, typed)
    if code is None:
        fail(where, f"the session did not end within {RUN_SECONDS} s")
        return
    missing = [t for t in typed if "> " + t.rstrip() not in out_lines]
    if missing:
        fail(where, f"the program ended before {missing[0]!r} was typed")
        return
    while out_lines and out_lines[-1] == "":
        out_lines.pop()
    why = transcript_mismatch(expected, out_lines)
    if why:
        fail(where, why)
        return
    if code != 0:
        fail(where, f"the session ended with code {code}")


def transcript_mismatch(expected, actual):
    """None when the expected lines ("..." among them) are the actual lines, else why not.
    The pieces between the marks must follow each other in order; without a leading or
    trailing mark the first piece starts the output and the last one ends it."""
    pieces = [[]]
    for e in expected:
        if e == ELLIPSIS:
            pieces.append([])
        else:
            pieces[-1].append(e)
    open_start = bool(expected) and expected[0] == ELLIPSIS
    open_end = bool(expected) and expected[-1] == ELLIPSIS

    def at(piece, pos):
        return actual[pos:pos + len(piece)] == piece

    def report(piece, candidates):
        # The first line of the piece that differs from the output where most of it matches.
        best, best_len = 0, -1
        for p in candidates:
            n = 0
            while n < len(piece) and 0 <= p + n < len(actual) and actual[p + n] == piece[n]:
                n += 1
            if n > best_len:
                best, best_len = p, n
        line = piece[min(best_len, len(piece) - 1)]
        got = actual[best + best_len] if 0 <= best + best_len < len(actual) else "(no line: the output ends)"
        shown = "\n    ".join(actual)
        return (f"the transcript has {line!r} where the program printed {got!r} (a line left out "
                f"on purpose needs \"...\" in its place); the program printed:\n    {shown}")

    pos = 0
    last = len(pieces) - 1
    for k, piece in enumerate(pieces):
        if not piece:
            continue
        anchored_start = k == 0 and not open_start
        anchored_end = k == last and not open_end
        if anchored_end:
            start = len(actual) - len(piece)
            if start < pos or not at(piece, start) or (anchored_start and start != 0):
                return report(piece, [0] if anchored_start else [max(start, pos)])
            pos = len(actual)
            continue
        if anchored_start:
            if not at(piece, 0):
                return report(piece, [0])
            pos = len(piece)
            continue
        found = next((p for p in range(pos, len(actual) - len(piece) + 1) if at(piece, p)), None)
        if found is None:
            return report(piece, range(pos, len(actual) + 1))
        pos = found + len(piece)
    if not open_end and pos != len(actual):
        shown = "\n    ".join(actual[pos:])
        return f"the program printed more than the transcript shows (end it with \"...\" if on purpose):\n    {shown}"
    return None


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


RECIPE = re.compile(r"^((?:[A-Z_][A-Z0-9_]*=\S*\s+)*)make (run|site)\b([^#]*)")
SITE_SECONDS = 90


def recipe_lines(body):
    """(environment words, target, arguments) of each line that starts a controller or a site."""
    found = []
    for line in body:
        m = RECIPE.match(line.strip())
        if m:
            env = dict(w.split("=", 1) for w in m.group(1).split())
            found.append((env, m.group(2), m.group(3).strip()))
    return found


def sandbox(root, work, win38, name):
    """A folder with the Makefile and the program where the build puts it; the build steps
    (cmake, the package installer) do nothing, so a recipe runs what it starts, not a build."""
    top = work / name
    shutil.rmtree(top, ignore_errors=True)
    (top / "tools").mkdir(parents=True)
    (top / "stub").mkdir()
    (top / "build/release").mkdir(parents=True)
    shutil.copy(root / "Makefile", top / "Makefile")
    # The scripts the Makefile's recipes run (make site runs tools/site.sh).
    for script in sorted((root / "tools").glob("*.sh")):
        if script.name != "install_deps.sh":
            shutil.copy(script, top / "tools" / script.name)
    for stub in (top / "tools/install_deps.sh", top / "stub/cmake"):
        stub.write_text("#!/bin/sh\nexit 0\n", encoding="utf-8")
        stub.chmod(0o755)
    (top / "CMakeLists.txt").write_text("", encoding="utf-8")
    os.utime(top / "CMakeLists.txt", (0, 0))
    (top / "build/release/build.ninja").write_text("", encoding="utf-8")
    (top / "build/release/win38").symlink_to(win38)
    # An empty settings folder, as on a newcomer's first start: no link traces.
    (top / "config").mkdir()
    env = environment(top)
    env.pop("WIN38_CLOCK")
    env.pop("WIN38_HEADLESS")
    env["PATH"] = f"{top / 'stub'}{os.pathsep}{env.get('PATH', '')}"
    env["WIN38_HUB"] = str(Path(win38).resolve().parent / "win38_hub")
    env["MAKEFLAGS"] = ""
    return top, env


def make_command(target, args):
    return ["make", "--no-print-directory", target] + (shlex.split(args) if args else [])


def run_make_run(win38, root, work, where, env_words, args, n):
    top, env = sandbox(root, work, win38, f"recipe{n}")
    env.update(env_words)
    try:
        done = subprocess.run(make_command("run", args), cwd=top, env=env, input="QUIT\n", capture_output=True,
                              text=True, errors="replace", timeout=RUN_SECONDS)
    except subprocess.TimeoutExpired:
        fail(where, f"`make run` did not end within {RUN_SECONDS} s of a QUIT")
        return
    output = done.stdout + done.stderr
    if done.returncode != 0 or "win38: ended" not in output:
        tail = "\n    ".join(output.split("\n")[-30:])
        fail(where, f"`make run` ended with {done.returncode}:\n    {tail}")


class Gateway:
    """One `make site` started as from its own terminal: the gateway's console is ours."""

    def __init__(self, top, env, env_words, args):
        self.name = env_words.get("WIN38_SITE", "")
        self.lines = []
        env = dict(env, **env_words)
        self.process = subprocess.Popen(make_command("site", args), cwd=top, env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        errors="replace", start_new_session=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.rstrip("\n"))

    def printed(self, text):
        return any(text in line for line in list(self.lines))

    def type(self, line):
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError):
            pass

    def end(self):
        """Ends the console (end of input); the recipe then ends its controllers."""
        try:
            self.process.stdin.close()
        except (BrokenPipeError, ValueError):
            pass
        try:
            return self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait()
            return None


def wait_until(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def site_logs(top, name):
    """The controllers' logs of the site started with WIN38_SITE=name: those with the name
    among their folders (every log when the site has no name)."""
    logs = sorted((top / "build/run/site").rglob("c*.log"))
    return [l for l in logs if not name or name in l.relative_to(top / "build/run/site").parts[:-1]]


def run_sites(win38, root, work, where, starts, n):
    top, env = sandbox(root, work, win38, f"recipe{n}")
    gateways = []
    try:
        for env_words, _, args in starts:
            gateways.append(Gateway(top, env, env_words, args))
        for g in gateways:
            label = f"`make site`{' (WIN38_SITE=' + g.name + ')' if g.name else ''}"
            hub_log = top / "link" / (f"site-{g.name}" if g.name else "") / "hub.log"

            def loaded():
                return hub_log.is_file() and "database load 100% (complete)" in hub_log.read_text(errors="replace")
            if not wait_until(lambda: loaded() or g.process.poll() is not None, SITE_SECONDS) or not loaded():
                shown = "\n    ".join(g.lines[-30:])
                fail(where, f"{label}: the gateway did not load its controller's database:\n    {shown}")
                return
        # Each site's gateway writes an element of its own and takes it.
        for k, g in enumerate(gateways, start=1):
            g.type(f"GLPUTFVAL 1104 {k} = 2{k}.5")
        for k, g in enumerate(gateways, start=1):
            label = f"`make site`{' (WIN38_SITE=' + g.name + ')' if g.name else ''}"
            if not wait_until(lambda: g.printed(f"PGFV(1104,{k}) = 2{k}.5"), 30):
                fail(where, f"{label}: the gateway did not take its GLPUTFVAL")
            for l in site_logs(top, g.name):
                if "ERROR" in l.read_text(errors="replace"):
                    fail(where, f"{label}: {l.relative_to(top)} holds an error")
    finally:
        for g in gateways:
            code = g.end()
            if code is None:
                fail(where, "a `make site` did not end when its gateway's console ended")


def run_recipes(win38, root, work, where, body, n):
    found = recipe_lines(body)
    for k, (env_words, target, args) in enumerate(found):
        if target == "run":
            run_make_run(win38, root, work, where, env_words, args, f"{n}_{k}")
    starts = [f for f in found if f[1] == "site"]
    if starts:
        run_sites(win38, root, work, where, starts, n)
    return len(found)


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


def check_claims(root):
    """Claims of the pages that the program's sources settle without a run."""
    # Every page, the generated ones too, is UTF-8: a byte of another character set shows as
    # a broken character in a browser.
    for page in [root / "README.md"] + sorted((root / "docs").glob("*.md")):
        try:
            page.read_bytes().decode("utf-8")
        except UnicodeDecodeError as e:
            fail(str(page.relative_to(root)), f"not UTF-8 at byte {e.start}")
    # A count of the tests goes stale with the next test: `make test` is described without one.
    building = (root / "docs/building.md").read_text(encoding="utf-8")
    for line in building.split("\n"):
        if line.startswith("| `make test`") and re.search(r"\b\d+ tests\b", line):
            fail("docs/building.md", "the `make test` row states a number of tests")
    # Settings the firmware reads afresh at each use (through the shell's read_setting_int) are
    # not among those the settings page says are read once at start.
    afresh = set()
    for src in root.glob("*/**/*.cpp"):
        if "tests" in src.parts or src.parts[len(root.parts)] in ("win", "build"):
            continue
        afresh.update(re.findall(r'read_setting_int\("Win 38", "(\w+)"\)', src.read_text(encoding="utf-8", errors="replace")))
    settings = (root / "docs/files_settings.md").read_text(encoding="utf-8")
    for line in settings.split("\n"):
        if "(read at start)" in line:
            for name in sorted(afresh):
                if f"`{name}`" in line:
                    fail("docs/files_settings.md", f"`{name}` is read afresh at each use, not at start")
    # Sites: the recipe and the pages agree on what `make site` starts.
    site = (root / "tools/site.sh").read_text(encoding="utf-8")
    controllers = len(re.findall(r"^controller \w+$", site, re.M))
    for rel in ("README.md", "docs/sites.md", "docs/building.md"):
        text = (root / rel).read_text(encoding="utf-8")
        if controllers == 1 and re.search(r"two controllers|controllers in the background", text):
            fail(rel, "speaks of two controllers where `make site` starts one")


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
        check_claims(root)
    n = 0
    ran = 0
    # The console sessions and scripts each run in a data folder of their own on the virtual
    # clock and wait most of their time for the program to go quiet, so a few run side by side;
    # the site recipes, which link instances on the real clock, run one after another once
    # they are done.
    runs = []
    recipes = []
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
                runs.append((session, where, attrs, body, n))
            elif kind == "win38-script":
                runs.append((script, where, attrs, body, n))
            elif kind == "sh":
                check_make_and_paths(where, "\n".join(body), root, targets)
                recipes.append((where, body, n))
            else:
                fail(where, f"a fenced block of kind \"{kind}\": use win38, win38-script or sh")
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        done = [pool.submit(f, win38, root, work, where, attrs, body, k) for f, where, attrs, body, k in runs]
        for d in done:
            d.result()
    ran += len(runs)
    for where, body, k in recipes:
        ran += run_recipes(win38, root, work, where, body, k)
    for f in failures:
        print("FAIL", f)
    print(f"{ran} examples run, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
