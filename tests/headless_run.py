"""One headless run of the program in a data folder with a script, for the tests that start it
more than once in the same folder (a restart is a real second start)."""
import os
import re
import shutil
import subprocess
import sys

READ = re.compile(r'^\S+\s+GE\w*\(([^)]*)\) = (\S+)')


def reads(out):
    """What the console's GETVAL and GETFVAL lines of a run printed, in their order: each as the
    read's arguments ("3027,2") and its value as printed."""
    got = []
    for line in out.splitlines():
        m = READ.match(line.strip())
        if m:
            got.append((m.group(1), m.group(2)))
    return got


def fresh_folder(data_dir):
    """Makes data_dir with its settings and link folders, without what an earlier run of the test
    saved there (the image, its unsaved mark and the history state)."""
    for sub in ('config', 'runtime'):
        os.makedirs(os.path.join(data_dir, sub), exist_ok=True)
    for stale in ('WIN38.RAM', 'histstate.hst', 'WIN38.RAM.unsaved'):
        if os.path.exists(os.path.join(data_dir, stale)):
            os.remove(os.path.join(data_dir, stale))


def new_folder(data_dir):
    """Makes data_dir afresh, empty but for its settings and link folders."""
    shutil.rmtree(data_dir, ignore_errors=True)
    for sub in ('config', 'runtime'):
        os.makedirs(os.path.join(data_dir, sub))


def run(win38, data_dir, clock, script, name, extra_env=None):
    """Writes the script lines to data_dir/name, runs the program on it with the clock (as
    WIN38_CLOCK gives it: 'virtual@...' or 'real') and its own settings and link folders under
    data_dir, with extra_env added to its environment, keeps the output beside the script
    (name.log) and returns it; a run that fails ends the test with its log named."""
    path = os.path.join(data_dir, name)
    with open(path, 'w') as f:
        f.write('\n'.join(script) + '\n')
    env = dict(os.environ, WIN38_HEADLESS='1', WIN38_CLOCK=clock, WIN38_SCRIPT=path,
               WIN38_INI=os.path.join(data_dir, 'config', 'QRA47.INI'),
               XDG_CONFIG_HOME=os.path.join(data_dir, 'config'),
               XDG_RUNTIME_DIR=os.path.join(data_dir, 'runtime'))
    env.update(extra_env or {})
    p = subprocess.run([win38], cwd=data_dir, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       timeout=600)
    out = p.stdout.decode('utf-8', 'replace')
    with open(path + '.log', 'w') as f:
        f.write(out)
    if p.returncode != 0:
        sys.exit(f'FAIL: {name} ended with {p.returncode}; see {path}.log')
    return out


def lcd_rows(data_dir, name):
    """The rows of an LCD text grid that a run dumped into data_dir (dump lcd NAME.txt)."""
    with open(os.path.join(data_dir, name), encoding='utf-8', errors='replace') as f:
        return f.read().split('\n')


def report(subject, failures, passed):
    """Prints the test's verdict on subject: each failure, or what passed; returns the exit code."""
    if failures:
        print(f'FAIL: {subject}:')
        for f in failures:
            print('  ' + f)
        return 1
    print(f'{subject}: {passed}')
    return 0
