#!/usr/bin/env python3
"""Writes the console and script reference (docs/console_reference.md) from the program's own
tables: the console's command table and HELP texts (diag/console.cpp), the words that end a
session (win/program.cpp), and the script runner's steps and key names (testsupport/script.cpp).

    gen_console_reference.py SOURCE_ROOT OUTPUT

A script step the runner knows but this file does not describe, or a described step the runner
no longer knows, stops the generator with an error: the page cannot fall behind the program.
"""
import re
import sys
from pathlib import Path

# What each script step does. The step words themselves come from the runner.
STEP_TEXTS = {
    "key": ("key NAME", "presses a keypad key: a key name below, or one printable character"),
    "text": ("text CHARS", "types the characters one by one"),
    "click": ("click ROW COL", "a left click on the LCD cell (row 0-23, column 0-39)"),
    "command": ("command LINE", "runs a console line; a failing command fails the step"),
    "advance": ("advance SECONDS", "moves the loop's clock on (0 to 3000000 s, up to three decimals)"),
    "answer": ("answer BUTTON [| FIELD ...]",
               "queues the answer for the next message box or dialog; the fields fill the dialog's "
               "text boxes in order (`answer OK | site1 | Store one`)"),
    "dump": ("dump lcd FILE.txt\\|FILE.png, dump window FILE.png, dump map FILE.png",
             "writes the LCD as a text grid or a device picture, the LCD window's client area, or "
             "the defrost map, inside the data folder"),
    "menu": ("menu ID", "runs the window menu command of that phrase id (with the LCD window only)"),
    "expect": ("expect lcd ROW TEXT, expect window, expect client W H, expect kept CORNER",
               "fails the run unless LCD row ROW holds TEXT (`\"...\"` keeps blanks), unless the "
               "window shows the firmware's device image pixel for pixel, unless the LCD window's "
               "client area is W x H pixels, or unless the window's corner CORNER is where it was "
               "when the last drag began"),
    "drag": ("drag BORDER DX DY",
             "drags the LCD window's sizing border (left, right, top, bottom, top-left, top-right, "
             "bottom-left, bottom-right) by DX, DY pixels (-5000 to 5000) with the left button"),
    "set": ("set NAME[i][j] = VALUE", "writes a parameter by its catalogue name"),
    "show": ("show GG-NNNN, show NAME",
             "opens a screen by group and number or by its name in `Mmi/screen_numbers.tbl`, as a "
             "link opens it"),
    "select": ("select \"TEXT\", select row ROW [COL]",
               "presses Down (or Up) until the cursor's line holds TEXT, or stands on row ROW (and, "
               "by Right or Left along the row, on the line that covers column COL)"),
    "exit": ("exit", "File > Exit, with its exit warning (answered by `answer`)"),
    "quit": ("quit", "ends the run at once"),
}

UNITS = {"0": "both", "38": "controller", "47": "gateway"}
MODES = {"MODE_BOTH": "both", "MODE_38": "controller", "MODE_47": "gateway"}


def c_string(literal_parts):
    """The value of adjacent C string literals (the escapes the tables use)."""
    text = "".join(literal_parts)
    out, i = [], 0
    escapes = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'"}
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            nxt = text[i + 1]
            if nxt not in escapes:
                raise SystemExit(f"unknown escape \\{nxt} in a table text")
            out.append(escapes[nxt])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


STRING = r'"((?:[^"\\]|\\.)*)"'


def table_body(source, start_marker):
    at = source.find(start_marker)
    if at < 0:
        raise SystemExit(f"no table \"{start_marker}\" found")
    end = source.find("\n};", at)
    return source[at:end]


def help_texts(console):
    body = table_body(console, "const help_text help_texts[] = {")
    rows = []
    for m in re.finditer(r"\{(\d+),\s*((?:" + STRING + r"\s*)+)\}", body):
        parts = re.findall(STRING, m.group(2))
        text = c_string(parts).replace("%d", "22")
        rows.append((UNITS[m.group(1)], text))
    return rows


def help_notes(console):
    m = re.search(r"const char\* const help_notes =\s*((?:" + STRING + r"\s*)+);", console)
    if not m:
        raise SystemExit("no help_notes in diag/console.cpp")
    return c_string(re.findall(STRING, m.group(1))).strip("\n")


def commands(console):
    body = table_body(console, "const console_command console_commands[] = {")
    return [(m.group(1), MODES[m.group(2)])
            for m in re.finditer(r'\{"([^"]+)",\s*(MODE_\w+),', body)]


def end_words(program):
    m = re.search(r"bool Is_end_word\(.*?\n\}", program, re.S)
    if not m:
        raise SystemExit("no Is_end_word in win/program.cpp")
    return re.findall(r'word == "([A-Z]+)"', m.group(0))


def script_steps(script):
    m = re.search(r"bool Parse_script_line\(.*?\n\}", script, re.S)
    if not m:
        raise SystemExit("no Parse_script_line in testsupport/script.cpp")
    verbs = []
    for v in re.findall(r'verb == "([a-z]+)"', m.group(0)):
        if v not in verbs:
            verbs.append(v)
    return verbs


def key_names(script):
    body = table_body(script, "const key_name key_names[] = {")
    return [(c_string([m.group(1)]), int(m.group(2)))
            for m in re.finditer(r"\{" + STRING + r",\s*(\d+)\}", body)]


def cell(text):
    """A table cell of code spans, one a line."""
    lines = [l.rstrip() for l in text.rstrip("\n").split("\n")]
    spans = []
    for l in lines:
        l = re.sub(r"\s+", " ", l.strip()).replace("|", "\\|")
        if l:
            spans.append("`" + l + "`" if "`" not in l else l)
    return "<br>".join(spans)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    root, output = Path(sys.argv[1]), Path(sys.argv[2])
    console = (root / "diag/console.cpp").read_text(encoding="utf-8")
    program = (root / "win/program.cpp").read_text(encoding="utf-8")
    script = (root / "testsupport/script.cpp").read_text(encoding="utf-8")
    link_commands = (root / "diag/link_commands.cpp").read_text(encoding="utf-8")

    helps = help_texts(console)
    cmds = commands(console)
    steps = script_steps(script)
    unknown = [s for s in steps if s not in STEP_TEXTS]
    stale = [s for s in STEP_TEXTS if s not in steps]
    if unknown or stale:
        raise SystemExit(f"script steps without a description: {unknown}; described but gone: {stale} "
                         "(tools/gen_console_reference.py, STEP_TEXTS)")

    # Each help text belongs to the command its first word names; the parameter families
    # (GET..., PUT...) have patterns of their own.
    def first_word(text):
        return text.split()[0]
    by_name = {}
    families = []
    help_units = {}
    for unit, text in helps:
        word = first_word(text)
        if any(word == name for name, _ in cmds):
            by_name.setdefault(word, []).append(text)
            help_units.setdefault(word, set()).add(unit)
        else:
            families.append((unit, text))

    # A command the table takes on both units but whose usage belongs to one runs on that one
    # only: on the other it answers with its refusal, quoted from the source that prints it.
    def unit_cell(name, unit):
        narrower = help_units.get(name, set()) - {"both"}
        if unit != "both" or len(narrower) != 1:
            return unit
        only = narrower.pop()
        other = "controller" if only == "gateway" else "gateway"
        m = re.search(r'"(' + re.escape(name) + r' may only be run from [^"\\]*)', link_commands)
        refusal = f' with "{m.group(1)}"' if m else ""
        if "QRA 47" in refusal:
            refusal += ", the QRA 47 being the gateway"
        return f"{only} (a {other} refuses it{refusal})"

    out = []
    out.append("# Console and script reference\n")
    out.append("<!-- Written by tools/gen_console_reference.py from diag/console.cpp, win/program.cpp and\n"
               "     testsupport/script.cpp; `cmake --build build/asan --target console_reference` rewrites\n"
               "     it, and the test console_reference fails while the committed page differs. -->\n")
    out.append("Every word the console takes, from the program's command table, with the usage text `HELP`\n"
               "prints for it; then the steps and key names of a test script. How to use them: "
               "[the console and scripts](console.md).\n")
    out.append("## Ending a session\n")
    words = ", ".join(f"`{w}`" for w in end_words(program))
    out.append(f"{words} (or the end of the console's input) end a headless session; with unsaved "
               "changes the first asks whether to save them (`YES`, `NO`, `CANCEL`).\n")
    out.append("## Parameter commands\n")
    out.append("Read and write parameters by number with the element's indexes (see "
               "[configuring equipment](configuring.md)):\n")
    out.append("| pattern | unit | usage |\n|---|---|---|")
    for unit, text in families:
        out.append(f"| {cell(first_word(text))} | {unit} | {cell(text)} |")
    out.append("")
    notes = help_notes(console).split("\n")
    out.append(f"`HELP` ends with these {notes[0].rstrip(':').lower()} on the values the `PUT` commands "
               "take, which hold for every type letter:\n")
    out.append("```\n" + "\n".join(notes[1:]) + "\n```\n")
    out.append("## Commands\n")
    out.append("\"unit\" says where a command exists: on a controller (mode 38), on a gateway "
               "(`47.a.b.L`), or on both; elsewhere it is an unknown command.\n")
    out.append("The usage texts are the program's own, which name files and folders the way of the "
               "controller's original Windows host: `.\\` is the data folder (`.\\pval.txt` is "
               "`pval.txt` in it) and `..\\` the folder above it. A name typed here takes `/` or `\\` "
               "alike.\n")
    out.append("| command | unit | usage |\n|---|---|---|")
    for name, unit in sorted(cmds, key=lambda c: c[0]):
        texts = by_name.get(name) or by_name.get("HELP" if name == "?" else "", [])
        usage = "<br>".join(cell(t) for t in texts) if texts else "(no HELP text)"
        out.append(f"| {cell(name)} | {unit_cell(name, unit)} | {usage} |")
    out.append("")
    out.append("## Script steps\n")
    out.append("A test script (`WIN38_SCRIPT=path`) holds one step a line; lines starting with `#` are "
               "comments. The run exits 0 when every step passed and 1 at the first failing one.\n")
    out.append("| step | what it does |\n|---|---|")
    for v in steps:
        form, what = STEP_TEXTS[v]
        forms = ", ".join(f"`{f.strip()}`" for f in form.split(", "))
        out.append(f"| {forms} | {what} |")
    out.append("")
    out.append("## Key names\n")
    out.append("The names `key` takes (any letter case), with the keypad code each sends. "
               "`+/-` opens the choice list of a line; `F5` to `F8` are the shifted `F1` to `F4`.\n")
    out.append("| key | code |\n|---|---|")
    for name, code in key_names(script):
        out.append(f"| {cell(name)} | {code} |")
    out.append("")
    output.parent.mkdir(parents=True, exist_ok=True)
    text = "\n".join(out)
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
