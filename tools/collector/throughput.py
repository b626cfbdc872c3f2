#!/usr/bin/env python3
"""How many report rows per second the collector stores: starts collectors
on 127.0.0.1 over SQLite (a temporary file) and over PostgreSQL (a throw-away
cluster, see throwaway_cluster.py), and sends signed report bodies of the
tool box's shape (one record, its eleven text fields, a request id each)
from 1, 4 and 16 concurrent senders for a fixed time each; prints the rows
stored per second. Sends only to 127.0.0.1; every run is bounded in time.

    throughput.py [--seconds 5] [--senders 1,4,16] [--databases sqlite,postgresql]
                  [--collectors 1,4] [--json]

--collectors N,... measures PostgreSQL with each number of collectors on the
one database, the senders spread over them as a load balancer would (one
collector process is one Python interpreter: its threads share one core).
SQLite is measured with one collector: one file takes one writer at a time.
"""
import argparse
import hashlib
import hmac
import json
import multiprocessing
import os
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import throwaway_cluster  # noqa: E402

KEY = "0123456789abcdef0123456789abcdef"
MASK = 0x5A
TOOLS = ["软件卸载", "磁盘清理", "远程桌面", "桌面图标设置", "控制面板", "计算器", "磁盘检测", "磁盘管理",
         "流氓软件清理", "设置文件关联"]


def request_bytes(sender, n):
    record = {"clienttime": str(int(time.time()) - n % 86400), "eid1": "200", "eid2": "1",
              "funcname": TOOLS[n % len(TOOLS)], "iid": "200", "installtime": "0", "opertype": "2",
              "osver": str(13 + n % 4), "productid": "2", "userid": "", "ver": "1"}
    body = bytes(b ^ MASK for b in json.dumps([record], ensure_ascii=False, sort_keys=True,
                                              separators=(",", ":")).encode("utf-8"))
    signature = hmac.new(KEY.encode(), body, hashlib.md5).hexdigest()
    head = ("POST /u/v0 HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Mozilla/4.0\r\nAccept: */*\r\n"
            "Content-Type: application/json\r\nX-FC-Pid:1\r\nX-FC-IndexCode:tool_funcuse\r\n"
            "X-FC-Authorization:%s\r\nX-Request-Id:load-%d-%d-%d\r\nContent-Length: %d\r\n\r\n"
            % (signature, os.getpid(), sender, n, len(body)))
    return head.encode("ascii") + body


def send_for(port, sender, seconds, results):
    """One sender: posts one request after another until the time is up;
    puts (answered 200, other answers) on results."""
    ok = failed = 0
    deadline = time.monotonic() + seconds
    n = 0
    while time.monotonic() < deadline:
        data = request_bytes(sender, n)
        n += 1
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
                connection.sendall(data)
                answer = b""
                while len(answer) < 12:
                    piece = connection.recv(64)
                    if not piece:
                        break
                    answer += piece
            if answer.startswith(b"HTTP/1.1 200") or answer.startswith(b"HTTP/1.0 200"):
                ok += 1
            else:
                failed += 1
        except OSError:
            failed += 1
    results.put((ok, failed))


def start_collector(python, db, env):
    process = subprocess.Popen([python, os.path.join(HERE, "collector.py"), "--port", "0", "--key", KEY, "--mask",
                                hex(MASK), "--db", db, "--quiet", "--max-connections", "256"],
                               stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, encoding="utf-8", env=env)
    first = process.stdout.readline()
    if not first.startswith("collector listening on "):
        process.kill()
        raise SystemExit("throughput: the collector did not start")
    threading.Thread(target=lambda: [None for _ in process.stdout], daemon=True).start()
    return process, int(first.rsplit(":", 1)[1].split("/")[0])


def run(ports, senders, seconds, count_rows):
    before = count_rows()
    results = multiprocessing.Queue()
    workers = [multiprocessing.Process(target=send_for, args=(ports[n % len(ports)], n, seconds, results))
               for n in range(senders)]
    started = time.monotonic()
    for worker in workers:
        worker.start()
    totals = [results.get(timeout=seconds + 60) for _ in workers]
    for worker in workers:
        worker.join(30)
    elapsed = time.monotonic() - started
    rows = count_rows() - before
    return {"senders": senders, "rows": rows, "seconds": round(elapsed, 2), "rows_per_second": round(rows / elapsed),
            "answered": sum(ok for ok, _ in totals), "failed": sum(failed for _, failed in totals)}


def measure(kind, counts, seconds, collectors):
    figures = []
    with tempfile.TemporaryDirectory(prefix="viru-throughput-") as folder:
        cluster = None
        try:
            if kind == "sqlite":
                db = os.path.join(folder, "reports.db")
                python, env = sys.executable, None

                def count_rows():
                    with sqlite3.connect(db, timeout=30) as connection:
                        return connection.execute("SELECT COUNT(*) FROM reports").fetchone()[0]
            else:
                missing = throwaway_cluster.missing()
                if missing:
                    print("postgresql: skipped: %s" % missing, file=sys.stderr)
                    return []
                cluster = throwaway_cluster.Cluster()
                db, python, env = cluster.url, throwaway_cluster.python_with_psycopg2(), cluster.environment()

                def count_rows():
                    return int(cluster.psql("SELECT COUNT(*) FROM reports")[0])
            processes = [start_collector(python, db, env) for _ in range(collectors)]
            try:
                for senders in counts:
                    figure = run([port for _, port in processes], senders, seconds, count_rows)
                    figure.update(database=kind, collectors=collectors)
                    figures.append(figure)
            finally:
                for process, _ in processes:
                    process.terminate()
                    process.wait(10)
        finally:
            if cluster:
                cluster.stop()
    return figures


def main():
    parser = argparse.ArgumentParser(description="Rows per second stored by the collector.")
    parser.add_argument("--seconds", type=float, default=5.0, help="time each run sends for (at most 60)")
    parser.add_argument("--senders", default="1,4,16", help="concurrent senders of each run")
    parser.add_argument("--databases", default="sqlite,postgresql")
    parser.add_argument("--collectors", default="1,4", help="collectors on the PostgreSQL database, each run")
    parser.add_argument("--json", action="store_true", help="one JSON object a line")
    args = parser.parse_args()
    seconds = min(max(args.seconds, 0.5), 60.0)
    counts = [int(n) for n in args.senders.split(",")]
    collector_counts = [int(n) for n in args.collectors.split(",")]
    if not all(1 <= n <= 64 for n in counts) or not all(1 <= n <= 16 for n in collector_counts):
        raise SystemExit("throughput: 1 to 64 senders, 1 to 16 collectors")
    if not args.json:
        print("%-11s %10s %8s %10s %8s %7s" % ("database", "collectors", "senders", "rows/s", "rows", "failed"))
    for kind in args.databases.split(","):
        for collectors in [1] if kind == "sqlite" else collector_counts:
            for figure in measure(kind, counts, seconds, collectors):
                if args.json:
                    print(json.dumps(figure), flush=True)
                else:
                    print("%-11s %10d %8d %10d %8d %7d" % (figure["database"], figure["collectors"],
                                                           figure["senders"], figure["rows_per_second"],
                                                           figure["rows"], figure["failed"]), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
