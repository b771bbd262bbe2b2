#!/usr/bin/env python3
"""Which one-line changes of a rule does no test catch?

Applies the changes of one or more lists (tools/mutants/*.txt), one at a time, to a copy of the
source tree, rebuilds the test program the list names in a build folder of that copy, runs it
and reports each change as caught (the program failed), survived (it passed), or broken (the
change does not build; the list needs mending). The working tree is never written: the copy is
build/mutants/tree, refreshed from the working tree (tracked and new files) at every run, and
each change is undone in the copy after its run whatever happens.

A developer's tool, not part of `make test`. The copy's build folder is build/mutants/tree/build/
asan, configured as `make test` configures build/asan, so with ccache the first build of a list is
mostly cache hits; each change then rebuilds one source file and the test program (-j 3).

List format, one directive a line ('#' starts a comment line):
    target NAME        the test program (ninja target) of the changes that follow
    filter PATTERN     its --gtest_filter for the changes that follow (default: all tests)
    [NAME]             a change: a short name saying which rule it breaks
    file PATH          ... in this file (relative to the tree)
    find TEXT          ... this text, which must occur exactly once in the file
    replace TEXT       ... becomes this text
    note TEXT          why a change that survives does not alter behaviour (reported beside it)

Usage: tools/mutants.py [--only WORD] [--copy NAME] LIST...

--copy names the copy's folder under build/ (default mutants), so that two lists can run side
by side, each in its own copy.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORK = os.path.join(ROOT, 'build', 'mutants')
TREE = os.path.join(WORK, 'tree')
BUILD = os.path.join(TREE, 'build', 'asan')
JOBS = '3'
RUN_SECONDS = 600


class Mutant:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.target = None
        self.filter = None
        self.file = None
        self.find = None
        self.replace = None
        self.note = None


def Parse(path):
    """The changes of one list; raises ValueError naming the line of a fault."""
    mutants = []
    target = None
    gfilter = None
    current = None
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip('\n')
            where = '%s:%d' % (path, number)
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            if line.startswith('[') and line.rstrip().endswith(']'):
                current = Mutant(line.strip()[1:-1], where)
                current.target = target
                current.filter = gfilter
                mutants.append(current)
                continue
            word, _, rest = line.partition(' ')
            if word == 'target':
                target = rest.strip()
            elif word == 'filter':
                gfilter = rest.strip()
            elif word in ('file', 'find', 'replace', 'note'):
                if current is None:
                    raise ValueError('%s: "%s" before the first [change]' % (where, word))
                setattr(current, word, rest.strip() if word in ('file', 'note') else rest)
            else:
                raise ValueError('%s: unknown directive "%s"' % (where, word))
    for m in mutants:
        if not m.target or not m.file or m.find is None or m.replace is None:
            raise ValueError('%s: [%s] needs a target, a file, a find and a replace' % (m.where, m.name))
        if m.find == m.replace:
            raise ValueError('%s: [%s] changes nothing' % (m.where, m.name))
    return mutants


def Tree_files():
    """The files of the working tree a build reads: tracked ones and new ones not ignored."""
    out = subprocess.run(['git', 'ls-files', '-z', '--cached', '--others', '--exclude-standard'],
                         cwd=ROOT, check=True, stdout=subprocess.PIPE).stdout
    return [p for p in out.decode().split('\0') if p and os.path.isfile(os.path.join(ROOT, p))]


def Refresh_copy():
    """Makes the copy hold the working tree; unchanged files are left alone (no rebuild)."""
    names = Tree_files()
    for name in names:
        source = os.path.join(ROOT, name)
        copy = os.path.join(TREE, name)
        if os.path.isfile(copy) and os.path.getsize(copy) == os.path.getsize(source):
            with open(source, 'rb') as a, open(copy, 'rb') as b:
                if a.read() == b.read():
                    continue
        os.makedirs(os.path.dirname(copy), exist_ok=True)
        # A fresh time, so that the build sees the file changed.
        shutil.copyfile(source, copy)
        shutil.copymode(source, copy)
    # Files gone from the working tree go from the copy (test sources are globbed).
    keep = set(names)
    for folder, dirs, files in os.walk(TREE):
        if folder == TREE:
            dirs[:] = [d for d in dirs if d != 'build']
        for f in files:
            name = os.path.relpath(os.path.join(folder, f), TREE)
            if name not in keep:
                os.remove(os.path.join(folder, f))


def Environment():
    env = dict(os.environ)
    env['CCACHE_BASEDIR'] = TREE
    env['CCACHE_NOHASHDIR'] = '1'
    env['TZ'] = 'America/New_York'
    return env


def Configure():
    if os.path.exists(os.path.join(BUILD, 'build.ninja')):
        return
    subprocess.run(['cmake', '-S', TREE, '-B', BUILD, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Debug',
                    '-DWIN38_SANITIZE=ON', '-DWIN38_BENCH=OFF'], check=True, env=Environment(),
                   stdout=subprocess.DEVNULL)


def Build(target, log):
    r = subprocess.run(['cmake', '--build', BUILD, '-j', JOBS, '--target', target], env=Environment(),
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    with open(log, 'wb') as f:
        f.write(r.stdout)
    return r.returncode == 0


def Run(target, gfilter, log):
    """True when the test program passes."""
    args = [os.path.join(BUILD, target)]
    if gfilter:
        args.append('--gtest_filter=' + gfilter)
    try:
        r = subprocess.run(args, cwd=BUILD, env=Environment(), stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=RUN_SECONDS)
    except subprocess.TimeoutExpired as e:
        with open(log, 'wb') as f:
            f.write(e.stdout or b'')
            f.write(b'\n(time-out)\n')
        return False
    with open(log, 'wb') as f:
        f.write(r.stdout)
    return r.returncode == 0


def Apply(m):
    """Writes the change into the copy; returns the file's former text (None: the text to find is
    not there exactly once)."""
    path = os.path.join(TREE, m.file)
    with open(path, encoding='utf-8') as f:
        text = f.read()
    if text.count(m.find) != 1:
        return None
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text.replace(m.find, m.replace))
    return text


def Restore(m, text):
    with open(os.path.join(TREE, m.file), 'w', encoding='utf-8') as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('lists', nargs='+')
    parser.add_argument('--only', help='only the changes whose name holds this word')
    parser.add_argument('--copy', default='mutants', help='the folder of the copy under build/')
    args = parser.parse_args()
    global WORK, TREE, BUILD
    WORK = os.path.join(ROOT, 'build', os.path.basename(args.copy))
    TREE = os.path.join(WORK, 'tree')
    BUILD = os.path.join(TREE, 'build', 'asan')
    try:
        mutants = [m for path in args.lists for m in Parse(path)]
    except (OSError, ValueError) as e:
        print('mutants: %s' % e, file=sys.stderr)
        return 2
    if args.only:
        mutants = [m for m in mutants if args.only.lower() in m.name.lower()]
    Refresh_copy()
    Configure()
    logs = os.path.join(WORK, 'logs')
    os.makedirs(logs, exist_ok=True)

    # Each test program must pass unchanged first, or no change could be told caught.
    for target, gfilter in sorted({(m.target, m.filter or '') for m in mutants}):
        log = os.path.join(logs, 'baseline_%s.log' % target)
        if not Build(target, log) or not Run(target, gfilter, log):
            print('mutants: %s (filter "%s") does not pass unchanged; see %s' % (target, gfilter, log))
            return 1

    results = []
    for n, m in enumerate(mutants, 1):
        start = time.time()
        log = os.path.join(logs, '%03d.log' % n)
        text = Apply(m)
        if text is None:
            outcome = 'not found'
        else:
            try:
                if not Build(m.target, log):
                    outcome = 'broken'
                else:
                    outcome = 'survived' if Run(m.target, m.filter, log) else 'caught'
            finally:
                Restore(m, text)
        results.append((m, outcome))
        print('%-9s %-60s %s (%.0f s)' % (outcome, m.name[:60], m.where, time.time() - start), flush=True)

    # The copy is left as the working tree is; its program is rebuilt unchanged for the next run.
    for target in sorted({m.target for m in mutants}):
        Build(target, os.path.join(logs, 'after_%s.log' % target))

    print()
    for word in ('survived', 'broken', 'not found'):
        listed = [(m, o) for m, o in results if o == word]
        if listed:
            print('%s:' % word)
            for m, _ in listed:
                print('  %s  [%s]%s' % (m.where, m.name, ('  -- ' + m.note) if m.note else ''))
    caught = sum(1 for _, o in results if o == 'caught')
    print('%d of %d changes caught' % (caught, len(results)))
    return 0 if caught == len(results) else 1


if __name__ == '__main__':
    sys.exit(main())
