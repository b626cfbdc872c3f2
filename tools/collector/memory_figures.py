#!/usr/bin/env python3
"""What unauthenticated clients can make the collector hold: starts a
collector on 127.0.0.1 and prints its resident memory (VmRSS now, VmHWM the
peak) while many connections each send a body of the largest size taken, and
while a few clients send such a body but for its last bytes, which then
trickle in one byte every 7 s. Sends only to
127.0.0.1; every phase is bounded in count and time.

    memory_figures.py [--collector PATH] [--connections 100,250] [--slow 20] [--slow-seconds 40]
"""
import argparse
import os
import socket
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
KEY = "0123456789abcdef0123456789abcdef"
BODY = 8 * 1024 * 1024


def memory(pid):
    """(VmRSS, VmHWM) of the process in MB."""
    values = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            name, _, rest = line.partition(":")
            if name in ("VmRSS", "VmHWM"):
                values[name] = int(rest.split()[0]) / 1024
    return values["VmRSS"], values["VmHWM"]


def start(collector):
    process = subprocess.Popen([sys.executable, collector, "--port", "0", "--key", KEY, "--mask", "0x5A"],
                               stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, encoding="utf-8")
    port = int(process.stdout.readline().rsplit(":", 1)[1].split("/")[0])
    # The collector prints a line per refusal: keep its pipe from filling.
    threading.Thread(target=lambda: [None for _ in process.stdout], daemon=True).start()
    return process, port


def head(length):
    return ("POST /u/v0 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nX-FC-Pid: 1\r\n"
            "X-FC-IndexCode: t\r\nX-FC-Authorization: %s\r\nContent-Length: %d\r\n\r\n" % ("0" * 32, length)).encode()


def send_whole(port, connections, hold):
    """Each connection sends a head and a whole body of the largest size and
    stays open; returns the sockets that are still open."""
    opened = []
    payload = head(BODY) + b"x" * BODY
    for _ in range(connections):
        try:
            opened.append(socket.create_connection(("127.0.0.1", port), timeout=5))
        except OSError:
            pass

    def push(connection):
        try:
            connection.sendall(payload)
        except OSError:
            pass  # refused and closed: what the bounds are for

    senders = [threading.Thread(target=push, args=(c,), daemon=True) for c in opened]
    for sender in senders:
        sender.start()
    deadline = time.monotonic() + hold
    for sender in senders:
        sender.join(max(0.0, deadline - time.monotonic()))
    return opened


def trickle(port, clients, seconds, process):
    """Clients that send a head and all of a body of the largest size but its
    last bytes, and then one byte every 7 s; the peak memory while they run
    and how many are still connected at the end."""
    opened = []
    for _ in range(clients):
        try:
            connection = socket.create_connection(("127.0.0.1", port), timeout=5)
            connection.sendall(head(BODY))
            opened.append(connection)
        except OSError:
            pass

    def push(connection):
        try:
            connection.sendall(b"x" * (BODY - 10))
        except OSError:
            pass  # refused and closed

    senders = [threading.Thread(target=push, args=(c,), daemon=True) for c in opened]
    for sender in senders:
        sender.start()
    for sender in senders:
        sender.join(10)
    end = time.monotonic() + seconds
    next_byte = time.monotonic()
    peak = 0.0
    while time.monotonic() < end:
        if time.monotonic() >= next_byte:
            for connection in opened:
                try:
                    connection.send(b"x")
                except OSError:
                    pass
            next_byte += 7
        peak = max(peak, memory(process.pid)[0])
        time.sleep(0.5)
    # Still connected: no end of the stream (an answer may have come first).
    alive = 0
    for connection in opened:
        connection.settimeout(0.2)
        try:
            while connection.recv(65536):
                pass
        except socket.timeout:
            alive += 1
        except OSError:
            pass
        connection.close()
    return peak, alive


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--collector", default=os.path.join(HERE, "collector.py"))
    parser.add_argument("--connections", default="100,250")
    parser.add_argument("--slow", type=int, default=20)
    parser.add_argument("--slow-seconds", type=float, default=40)
    args = parser.parse_args()

    for count in [int(n) for n in args.connections.split(",") if n]:
        process, port = start(args.collector)
        try:
            idle = memory(process.pid)[0]
            opened = send_whole(port, count, 20)
            time.sleep(1)
            rss, peak = memory(process.pid)
            print("%d connections sending 8 MB bodies: %.0f MB resident (%.0f MB idle), peak %.0f MB"
                  % (count, rss, idle, peak), flush=True)
            for connection in opened:
                connection.close()
        finally:
            process.terminate()
            process.wait(10)

    if args.slow:
        process, port = start(args.collector)
        try:
            idle = memory(process.pid)[0]
            peak, alive = trickle(port, args.slow, args.slow_seconds, process)
            print("%d clients sending a byte every 7 s for %.0f s: peak %.0f MB resident (%.0f MB idle), "
                  "%d of them still connected at the end" % (args.slow, args.slow_seconds, peak, idle, alive),
                  flush=True)
        finally:
            process.terminate()
            process.wait(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
