#!/usr/bin/env python3
"""The console's answers through the program itself: a table of lines and the output each gives,
typed on the console of a headless controller and run as the command steps of a test script.

    console_answers.py WIN38 WORK_DIR

Typed, every line gives exactly its rows' output (nothing else between one typed line and the
next). In the script every line of the table that succeeds is a `command` step, after an `answer OK`
for each box it shows: the script goes on after each and passes, and the run prints the same
answers in the same order. A line that fails ends a script, so the lines of the table that fail
are typed only.
"""
import os
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, str(Path(__file__).resolve().parent))
import doc_examples  # noqa: E402  (the typed session and the environment of the docs' runs)


def name(n):
    """"%-32.32s " of a parameter name, as the access lines begin."""
    return f"{n:<32.32} "


# (line, succeeds, message boxes shown, output lines); a box's text is also one of the lines. rfsg_float_on_bdpt (1137): a word per suction group (5);
# refr_oil_type (1007): a text of 16 bytes per rack; syst_acct_codes (4827): an access code per
# user (7) and account (66). The rows run in this order: later ones read what earlier ones wrote.
ROWS = [
    ("PUTW 1137 ALL = 1 2", True, 0, [name("rfsg_float_on_bdpt") + "PUTW(1137,ALL) = 1 2 2 2 2"]),
    ("PUTW 1137 1 = 9 8 7", True, 1, [name("rfsg_float_on_bdpt") + "PUTW(1137,1) = 9",
                                   "Input list too long:  extra value(s) ignored."]),
    ("PUTB 1137 2 = 300", True, 1, [name("rfsg_float_on_bdpt") + "PUTB(1137,2) = 44",
                                 "1 value(s) lost precision due to data-type conversion."]),
    ("GETW 1137 ALL", True, 0, [name("rfsg_float_on_bdpt") + "GETW(1137,ALL) = 9 44 2 2 2"]),
    ("GETW 1137 1 2", True, 0, [name("rfsg_float_on_bdpt") + "GETW(1137,1) = 9",
                             "    (parameter 1137 has 1 dimension: the indexes after index 1 are not used)"]),
    ("PUTS 1007 1 = abcdefghijklmnopqrst", True, 0,
     [name("refr_oil_type") + "PUTS(1007,1) = abcdefghijklmno\\0",
      '    ("abcdefghijklmnopqrst" has 20 characters: cut to the element\'s 15)']),
    ("PUTS 1007 RANGE 1 3 = abc\\0def", True, 0, [name("refr_oil_type") + "PUTS(1007,RANGE(1,3)) = abc\\0 def\\0 def\\0"]),
    ("PUTS 1007 1 = ab\\0cd", True, 1, [name("refr_oil_type") + "PUTS(1007,1) = ab\\0",
                                     "Input list too long:  extra string(s) ignored."]),
    ('PUTS 1007 2 = \\0', True, 0, [name("refr_oil_type") + "PUTS(1007,2) = \\0"]),
    ("GETB 4827 1", True, 0, ["ERROR(DIM): " + name("syst_acct_codes") + "GETB(4827,1,0) = ****",
                           "    (index 2 (ACCTC) is 0 or missing: syst_acct_codes takes AUTHC 1 to 7, ACCTC 1 to 66)"]),
    ("PUTF 1104 1 = 2575", True, 0, ["ERROR(VAL): " + name("rfsg_target_psi") + "PUTF(1104,1) = 2575.0",
                                  "    (above its maximum 500.0; nothing written)"]),
    ("PDESC 99999", True, 0, ["99999(0,0,0):", "    (no parameter 99999)"]),
    ("GETSECONDS 2 30 2026 25 61 61", True, 0,
     ["Seconds since 1970  : 0", "mm/dd/ccyy hh:mm:sec: 02/30/2026 25:61:61", "Day of Week         : *** (0)",
      "    (02/30/2026 25:61:61 is no date and time of the calendar (01/01/1970 00:00:00 to 12/31/2099 23:59:59))"]),
    ("GETTIME 4102444800", True, 0,
     ["ERROR:", "Seconds since 1970  : 4102444800", "mm/dd/ccyy hh:mm:sec: 00/00/0000 00:00:00",
      "Day of Week         : *** (0)", "Within fallback hour: NO",
      "    (4102444800 seconds since 1970 lie after the end of the calendar (4102444799, 12/31/2099 23:59:59): "
      "no date to show)"]),
    ("ALARMS 100 0 0 0 1", True, 0,
     ["ERROR: System alarm event 100 (0,0,0) value 1 not sent: alarm type 100 has no status (a configurable type, "
      "reported with a value)"]),
    ("ALARM52 1 1 1", True, 1, ["ERROR: ALARM52 fcode address status",
                             "    (fcode 1 is no case controller alarm code (100 to 118): nothing sent)"]),
    # Lines that fail: typed only.
    ("DIMLIST RK 9", False, 1, ["ERROR: Syntax:  DIMLIST  dimension_name  new_dimension_index",
                             "         or   DIMLIST  PRINT  [dimension_name]", "    (RK is 1 to 5)"]),
    ("GETTIME 5 6", False, 1, ["ERROR: Syntax:  GETTIME  [seconds-since-1970]",
                            "   (if seconds not requested, uses current time)"]),
    ("PUT 1137 1 = 2.5", False, 1, ["ERROR: Invalid integer value:  2.5 (nothing written)."]),
]


def answers_typed(win38, work):
    data = doc_examples.data_folder(Path("/"), work, "typed", [], "typed")
    env = doc_examples.environment(data)
    code, shown = doc_examples.typed_run(win38, data, [], env, [line for line, _, _, _ in ROWS] + ["QUIT", "NO"])
    faults = []
    if code is None:
        return ["typed: the session did not end in time"]
    for line, _, _, out in ROWS:
        at = shown.index("> " + line) if "> " + line in shown else -1
        if at < 0:
            faults.append(f"typed: {line!r} was never typed")
            continue
        got = shown[at + 1:at + 1 + len(out) + 1]
        if got[:len(out)] != out or (len(got) > len(out) and not got[-1].startswith("> ")):
            faults.append(f"typed: {line!r} answered {got!r}, expected {out!r}")
    return faults


def answers_scripted(win38, work):
    data = doc_examples.data_folder(Path("/"), work, "scripted", [], "scripted")
    env = doc_examples.environment(data)
    # A box waits for its answer: the script gives one before each command that shows one.
    steps = []
    for line, done, boxes, _ in ROWS:
        if done:
            steps += ["answer OK"] * boxes + [f"command {line}"]
    steps.append("quit")
    (data / "answers.txt").write_text("\n".join(steps) + "\n")
    env["WIN38_SCRIPT"] = str(data / "answers.txt")
    run = subprocess.run([win38], cwd=data, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                         errors="replace", timeout=doc_examples.RUN_SECONDS)
    shown = [l.rstrip() for l in (run.stdout + run.stderr).splitlines()]
    faults = []
    if run.returncode != 0:
        faults.append(f"scripted: the script failed (code {run.returncode}):\n" + "\n".join(shown[-20:]))
    at = 0
    for line, done, _, out in ROWS:
        if not done:
            continue
        # The answers follow each other in the order of the steps.
        for k in range(at, len(shown)):
            if shown[k:k + len(out)] == out:
                at = k + len(out)
                break
        else:
            faults.append(f"scripted: no answer {out!r} to {line!r} after the answers before it")
    return faults


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    win38, work = os.path.abspath(sys.argv[1]), Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    faults = answers_typed(win38, work) + answers_scripted(win38, work)
    for f in faults:
        print(f)
    print(f"{len(ROWS)} lines, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
