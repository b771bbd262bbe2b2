#!/usr/bin/env python3
"""A real controller and a real front end of its remote data interface on the desktop link.

    rlm_front_end.py WIN38 DATA_DIR

The controller runs with SIMRLM=1: at its start it opens its conversation to the front end's
service "RLM" (topic "RLM Topic"), on which it pokes its replies under "RLM Item". This script
is that front end, a second process: it serves "RLM" in the link folder, connects to the
controller's own service "QRC 38" (topic "MsgTopic") and pokes its requests there. Frames are
those of the link sockets: u16le body length, kind, format, name length, name, data.

On the controller's console: sensor input 5 is wired at board 7, channel 2 (point number
2 x 100 + 7 + 200 = 407) and its failure alarm is set to be reported, user slot 1 (Supervisor)
has the access code 11111 and the account 41, and the system alarm 71 (a sensor's failure, its
first index the sensor) is raised for sensor 5: the first entry of a fresh ring, slot 0. Worked by hand from the point alarm state:
  - before any acknowledgement the point's state is 1 (active, not acknowledged);
  - the front end logs in ("auth:0102": user slot 1, account slot 2) and acknowledges ring slot 0 with
    the value 0x0312; the controller holds 786 in alog_acknowledge of slot 1 (element 1);
  - the point's state is then 5 (active and acknowledged: 1 + 4), as the front end reads it
    with the information request 11 and the value request 4;
  - the alarm cleared on the controller's console: the state is 0;
  - racks A, B and C made on the console and rack B deleted: the object directory (20) lists the
    racks that exist, A and C, each with its suction group.
"""

import os
import select
import signal
import socket
import struct
import subprocess
import sys
import time

WAIT = 30
RLM_VALUES, RLM_ALARM_ACK, RLM_LOGIN, RLM_INFO, RLM_OBJECTS = 4, 5, 9, 11, 20
FRAME_CONNECT, FRAME_CONNECT_REPLY, FRAME_POKE, FRAME_POKE_REPLY = 1, 2, 3, 4
CF_TEXT = 1
RECORD = 528
UNIT = 0          # a controller started without a unit number
SENSOR = 5        # its board-point index
ITEM = [2, 7, 0, 2]  # sensor input, board 7, module 0, channel 2


def fail(why):
    sys.exit('FAIL: ' + why)


def frame(kind, name=b'', data=b'', fmt=0):
    body = 3 + len(name) + len(data)
    return struct.pack('<HBBB', body, kind, fmt, len(name)) + name + data


class Stream:
    """One socket's frames."""

    def __init__(self, sock):
        self.sock = sock
        self.buf = b''

    def send(self, data):
        self.sock.sendall(data)

    def next(self, kind):
        deadline = time.time() + WAIT
        while True:
            if len(self.buf) >= 2:
                body = struct.unpack('<H', self.buf[:2])[0]
                if len(self.buf) >= 2 + body:
                    k, fmt, n = self.buf[2], self.buf[3], self.buf[4]
                    name = self.buf[5:5 + n]
                    data = self.buf[5 + n:2 + body]
                    self.buf = self.buf[2 + body:]
                    if k != kind:
                        fail('a frame of kind %d where %d was due' % (k, kind))
                    return fmt, name, data
            left = deadline - time.time()
            if left <= 0 or not select.select([self.sock], [], [], left)[0]:
                fail('no frame of kind %d' % kind)
            chunk = self.sock.recv(4096)
            if not chunk:
                fail('the controller closed the link')
            self.buf += chunk


def connect_record(topic):
    t = topic.encode()
    return bytes([len(t)]) + t + bytes([0, 0, 0, 0, 0, 0])


def main():
    win38, data_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    link = os.path.join(data_dir, 'link')
    run = os.path.join(data_dir, 'run')
    config = os.path.join(data_dir, 'config')
    for d in (link, run, config):
        os.makedirs(d, exist_ok=True)
    os.chmod(link, 0o700)
    ini = os.path.join(config, 'QRA47.INI')
    with open(ini, 'w') as f:
        f.write('[Win 38]\nSIMRLM=1\n')

    # The front end's own service, before the controller looks for it.
    service = os.path.join(link, 'RLM')
    if os.path.exists(service):
        os.unlink(service)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(service)
    listener.listen(1)

    env = dict(os.environ, TZ='America/New_York', WIN38_INI=ini, WIN38_RUNTIME=link,
               WIN38_HEADLESS='1', WIN38_HUB='none')
    for name in ('WIN38_SCRIPT', 'WIN38_CLOCK', 'DISPLAY', 'WAYLAND_DISPLAY', 'WIN38_SITE'):
        env.pop(name, None)
    log_path = os.path.join(data_dir, 'controller.log')
    log = open(log_path, 'wb')
    controller = subprocess.Popen([win38], cwd=run, env=env, stdin=subprocess.PIPE, stdout=log,
                                  stderr=subprocess.STDOUT)
    try:
        check(controller, listener, link, log_path)
    finally:
        if controller.poll() is None:
            controller.send_signal(signal.SIGTERM)
            try:
                controller.wait(WAIT)
            except subprocess.TimeoutExpired:
                controller.kill()
        log.close()
        listener.close()
        os.unlink(service)
    print('PASS')


def wait_for(log_path, text):
    deadline = time.time() + WAIT
    while time.time() < deadline:
        with open(log_path, 'rb') as f:
            if text.encode() in f.read():
                return
        time.sleep(0.1)
    fail('the controller never wrote "%s"; see %s' % (text, log_path))


def check(controller, listener, link, log_path):
    def console(line):
        controller.stdin.write((line + '\n').encode())
        controller.stdin.flush()

    def until(line, text):
        """Runs a console line again every half second until the log shows text."""
        deadline = time.time() + WAIT
        while time.time() < deadline:
            console(line)
            time.sleep(0.5)
            with open(log_path, 'rb') as f:
                if text.encode() in f.read():
                    return
        fail('"%s" never showed "%s"; see %s' % (line, text, log_path))

    # The controller's conversation to the front end: its connect request, accepted.
    # (A look whether the service is alive connects and closes without a word: skipped.)
    listener.settimeout(WAIT)
    while True:
        try:
            back_sock, _ = listener.accept()
        except socket.timeout:
            fail('the controller did not connect to the front end; see ' + log_path)
        back_sock.settimeout(WAIT)
        first = back_sock.recv(4096)
        if first:
            break
        back_sock.close()
    back = Stream(back_sock)
    back.buf = first
    _, name, data = back.next(FRAME_CONNECT)
    if name != b'RLM' or data[1:1 + data[0]] != b'RLM Topic':
        fail('a connect request to %r, topic %r' % (name, data[1:1 + data[0]]))
    back.send(frame(FRAME_CONNECT_REPLY, fmt=1))

    # The front end's conversation to the controller's service.
    own = os.path.join(link, 'QRC_38.%d' % controller.pid)
    deadline = time.time() + WAIT
    while not os.path.exists(own) and time.time() < deadline:
        time.sleep(0.1)
    out_sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    out_sock.connect(own)
    out = Stream(out_sock)
    out.send(frame(FRAME_CONNECT, b'QRC 38', connect_record('MsgTopic')))
    fmt, _, _ = out.next(FRAME_CONNECT_REPLY)
    if fmt != 1:
        fail('the controller refused the front end')

    def ask(sub, data):
        record = struct.pack('<BBHHH', UNIT, 0, 8 + len(data), sub, len(data)) + bytes(data)
        out.send(frame(FRAME_POKE, b'RLM Item', record.ljust(RECORD, b'\0'), CF_TEXT))
        _, item, reply = back.next(FRAME_POKE)
        back.send(frame(FRAME_POKE_REPLY, data=struct.pack('<H', 0x8000)))
        out.next(FRAME_POKE_REPLY)
        if item != b'RLM Item':
            fail('a reply under %r' % item)
        n = struct.unpack('<H', reply[6:8])[0]
        return reply[8:8 + n]

    def state():
        # 11: unit, the point's item, selector 0; the reply repeats the request and adds the
        # point's index, its state and its value.
        info = ask(RLM_INFO, [1, 2, UNIT] + ITEM + [0])
        if len(info) < 10 or info[8] != SENSOR:
            fail('information reply %s' % info.hex())
        # 4: tag, item, selector 0; the reply is the tag, the value word and the state.
        values = ask(RLM_VALUES, [0xA1] + ITEM + [0])
        if len(values) != 4 or values[0] != 0xA1:
            fail('value reply %s' % values.hex())
        if info[9] != values[3]:
            fail('the two requests disagree: %d and %d' % (info[9], values[3]))
        return info[9]

    console('PUTVAL 4703 BPINDEX %d = 0' % SENSOR)
    console('PUTVAL 4703 BPINDEX %d = 407' % SENSOR)
    console('PUTVAL 4826 1 = 11111')
    console('PUTVAL 4827 1 2 = 41')
    console('PUTVAL 7501 BPINDEX %d = 2' % SENSOR)  # almm_anlg_sensor_fail: the alarm reported
    console('GETVAL 4703 BPINDEX %d' % SENSOR)
    wait_for(log_path, 'GEIV(4703,BPINDEX,%d) = 407' % SENSOR)
    if state() != 0:
        fail('a state before any alarm')
    console('ALARMS 71 %d 0 0 1' % SENSOR)
    until('GETVAL 7004 1', 'GEIV(7004,1) = 71')
    got = state()
    if got != 1:
        fail('state %d of an alarm not acknowledged, 1 expected' % got)

    login = ask(RLM_LOGIN, list(b'11111041'))
    if login.rstrip(b'\0') != b'auth:0102':
        fail('login answered %r' % login)
    ask(RLM_ALARM_ACK, [0x03, 0x12, 0])
    until('GETVAL 7009 1', 'GEIV(7009,1) = 786')
    got = state()
    if got != 5:
        fail('state %d of an acknowledged alarm, 5 expected' % got)

    console('ALARMS 71 %d 0 0 0' % SENSOR)
    until('GETVAL 7008 1', 'GEIV(7008,1) = 0')
    got = state()
    if got != 0:
        fail('state %d of a cleared alarm, 0 expected' % got)

    # Racks A, B and C in slots 1 to 3, one suction group each; rack B deleted (its group count
    # set to 0): the site has two racks, and the object directory's first page (20) lists racks
    # A and C with their groups, not B.
    for rack, name in ((1, 'A'), (2, 'B'), (3, 'C')):
        console('PUTS 1009 %d = %s' % (rack, name))
        console('PUTVAL 1010 %d = 1' % rack)
    console('PUTVAL 1010 2 = 0')
    until('GETVAL 1008', 'GEIV(1008) = 2')
    page = bytes(ask(RLM_OBJECTS, [1, 0]))
    text = page[2:].decode('latin-1')
    if page[:2] != bytes([1, 0]) or not text.startswith('ZZ00$All$ $RK01$Rack$Rack A$RK01SG'):
        fail('object page 1 reads %r' % text)
    if 'RK03$Rack$Rack C$RK03SG' not in text or 'Rack B' in text or 'RK02' in text:
        fail('object page 1 lists %r where racks A and C are due' % text)


if __name__ == '__main__':
    main()
