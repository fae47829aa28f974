#!/usr/bin/env python3
"""Hostile peers of the browser for the end-to-end runs.

  hostile-peer.py trickle          a master that sends its listing one byte a second
  hostile-peer.py endless MB       a master that sends MB megabytes without a message end
  hostile-peer.py storm COUNT      COUNT datagrams at the ping port from many addresses and ports
  hostile-peer.py monitor COUNT    a debug monitor that answers the hello, then floods the
                                   browser with COUNT datagrams; prints the traces it gets

As another user (root only: STRANGER's uid), at the browser's instance socket:
  hostile-peer.py squat            listens on its name and keeps the backlog full
  hostile-peer.py silent COUNT     keeps COUNT connections to it open that say nothing, and
                                   opens another for each it closes; counts them once a second
  hostile-peer.py show             asks it to show its window; prints what came back
The same as this user: silent COUNT --own.
"""
import os
import random
import select
import socket
import sys
import time

# The browser's ports as it takes them from VANDREL_PORTS (TCP,UDP,MASTER,PROBE,MONITOR).
PORTS = [int(p) for p in
         (os.environ.get("VANDREL_PORTS") or "22001,22002,10003,10003,2666").split(",")]
PING_PORT = PORTS[1]
MASTER = ("127.0.0.1", PORTS[2])
MONITOR = ("127.0.0.1", PORTS[4])
# The browser's instance socket, named for its user (this one's, before a change of user) and
# its TCP port: an abstract name.
INSTANCE = b"\0vandrel-%d-%d" % (os.getuid(), PORTS[0])
STRANGER = 12345  # a uid that no account has


def say(text):
    print(text, flush=True)


def serve_master(on_list):
    server = socket.create_server(MASTER, reuse_port=False)
    say("ready")
    conn, _ = server.accept()
    buf = b""
    while True:
        data = conn.recv(4096)
        if not data:
            return
        buf += data
        while b"\r\n" in buf:
            line, buf = buf.split(b"\r\n", 1)
            if line == b"?V":
                conn.sendall(b"V076\n\0")
            elif line == b"?G":
                on_list(conn)
            elif line == b"?K":
                conn.sendall(b"K\n\0")


def trickle(conn):
    record = b"L127.0.4.1\rslow\rdm2\r0\r1\r8\r\n\0E\n\0"
    for byte in record * 100:
        conn.sendall(bytes([byte]))
        say("sent")
        time.sleep(1)


def endless(megabytes):
    def send(conn):
        piece = b"x" * (1 << 20)
        conn.sendall(b"L")
        for _ in range(megabytes):
            conn.sendall(piece)
        conn.sendall(b"\n\0L127.0.4.2\rafter\rdm2\r0\r1\r8\r\n\0E\n\0")
        say("sent %d MB" % megabytes)

    return send


def storm(count):
    sockets = []
    for i in range(200):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.bind(("127.5.%d.%d" % (i // 250, i % 250 + 1), 0))
        sockets.append(s)
    payload = b"\x00\x01\x05\x01\x48pong"
    for n in range(count):
        try:
            random.choice(sockets).sendto(payload[: n % 10], ("127.0.0.1", PING_PORT))
        except OSError:
            pass
    say("stormed %d" % count)


def monitor(count):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(MONITOR)
    say("ready")
    flooded = False
    while True:
        data, sender = s.recvfrom(65536)
        if data == b"\x01":
            s.sendto(b"\x02", sender)
            say("hello from %s:%d" % sender)
            if not flooded:
                flooded = True
                s.setblocking(False)
                sent = 0
                for n in range(count):
                    try:
                        s.sendto(bytes([n % 256]) * (1 + n % 512), sender)
                        sent += 1
                    except OSError:
                        time.sleep(0.001)
                s.setblocking(True)
                say("flooded %d" % sent)
        else:
            say("%.3f %s" % (time.time(), data.decode("cp1251", "replace")))


def become_stranger():
    os.setgroups([])
    os.setgid(STRANGER)
    os.setuid(STRANGER)


def instance_socket():
    return socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)


def squat():
    become_stranger()
    server = instance_socket()
    server.bind(INSTANCE)
    server.listen(0)
    held = []
    # Connections that nobody accepts, until the next one would wait.
    while len(held) < 100:
        s = instance_socket()
        s.setblocking(False)
        try:
            s.connect(INSTANCE)
        except BlockingIOError:
            break
        held.append(s)
    say("ready")
    say("backlog full with %d" % len(held))
    time.sleep(600)


def silent(count):
    open_ = set()
    opened = closed = answered = 0
    next_report = time.monotonic() + 1
    while True:
        while len(open_) < count:
            s = instance_socket()
            s.setblocking(False)
            try:
                s.connect(INSTANCE)
            except OSError:  # a full backlog: again later
                s.close()
                break
            open_.add(s)
            opened += 1
        ready = select.select(list(open_), [], [], 0.01)[0]
        for s in ready:
            try:
                data = s.recv(16)
            except OSError:
                data = b""
            answered += bool(data)
            open_.remove(s)
            s.close()
            closed += 1
        if time.monotonic() >= next_report:
            next_report += 1
            say("open %d, opened %d, closed by the browser %d (%d with an answer)"
                % (len(open_), opened, closed, answered))


def show():
    become_stranger()
    s = instance_socket()
    s.connect(INSTANCE)
    s.settimeout(5)
    try:
        s.sendall(b"show\n")
        answer = s.recv(16)
    except (BrokenPipeError, ConnectionResetError):  # closed, the request unread
        answer = b""
    except TimeoutError:
        say("no answer")
        return
    say("answered %r" % answer if answer else "closed without an answer")


def main():
    mode = sys.argv[1]
    if mode == "trickle":
        serve_master(trickle)
    elif mode == "endless":
        serve_master(endless(int(sys.argv[2])))
    elif mode == "storm":
        storm(int(sys.argv[2]))
    elif mode == "monitor":
        monitor(int(sys.argv[2]))
    elif mode == "squat":
        squat()
    elif mode == "silent":
        if sys.argv[3:] != ["--own"]:
            become_stranger()
        silent(int(sys.argv[2]))
    elif mode == "show":
        show()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
