"""The statistics collector as a test fixture: its own database, key file and
free loopback port, and what it stored. Shared by the Python test drivers."""

import hashlib
import hmac
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

COLLECTOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "collector", "collector.py")


def collector_command(*args):
    """The command line that runs the collector with these arguments."""
    return [sys.executable, COLLECTOR, *args]


def query(db, sql, *args):
    """The rows of a query on a collector's database; none before it exists."""
    if not os.path.exists(db):
        return []
    with sqlite3.connect(db) as connection:
        return connection.execute(sql, args).fetchall()


def program_directory(workdir, program, settings=None, product=None, prefix="app-"):
    """A fresh directory below workdir holding a copy of the program and,
    where given, its data\\report.ini and data\\product.dat; returns its path."""
    appdir = tempfile.mkdtemp(dir=workdir, prefix=prefix)
    shutil.copy(program, appdir)
    os.mkdir(os.path.join(appdir, "data"))
    for name, text in (("report.ini", settings), ("product.dat", product)):
        if text is not None:
            with open(os.path.join(appdir, "data", name), "w", newline="") as f:
                f.write(text)
    return appdir


class CollectorProcess:
    """Runs the collector; the database path names its port, key and log files."""

    REQUEST_COLUMNS = ("received", "headers", "body", "signature", "index_code", "status")

    def __init__(self, db, key, mask, *flags):
        self.db = db
        self.key = key
        self.mask = mask
        port_file = db + ".port"
        key_file = db + ".key"
        with open(key_file, "w") as f:
            f.write(key)
        self.log = open(db + ".log", "w")
        self.process = subprocess.Popen(
            collector_command("--host", "127.0.0.1", "--port", "0", "--port-file", port_file,
                              "--key-file", key_file, "--mask", hex(mask), "--db", db, *flags),
            stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.exists(port_file):
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.stop()
                raise RuntimeError("the collector did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.read())
        self.url = "http://127.0.0.1:%d/u/v0" % self.port

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(10)
        self.log.close()

    def query(self, sql, *args):
        return query(self.db, sql, *args)

    def requests(self):
        """Every request that arrived, in order, as a dict of REQUEST_COLUMNS."""
        return [dict(zip(self.REQUEST_COLUMNS, row)) for row in
                self.query("SELECT %s FROM requests ORDER BY id" % ", ".join(self.REQUEST_COLUMNS))]

    def refusals(self):
        """The statuses of the requests refused without being stored (the
        signature failed, or worse), in order, from the collector's output."""
        with open(self.db + ".log", encoding="utf-8", errors="replace") as f:
            return [int(line.split(": ", 1)[1].split()[0]) for line in f if line.startswith("refused ")]

    def reports(self):
        """Each stored report as (table name, ordered list of (key, value))."""
        result = []
        for report_id, table in self.query("SELECT id, table_name FROM reports ORDER BY id"):
            fields = self.query("SELECT key, value FROM fields WHERE report_id = ? ORDER BY position", report_id)
            result.append((table, fields))
        return result

    def plain_body(self, test, request):
        """Checks that the request was taken as a report post, signed over its
        scrambled bytes (computed here independently); returns the body unscrambled."""
        test.assertEqual(request["status"], 200)
        test.assertEqual(request["index_code"], "tool_funcuse")
        body = request["body"]
        test.assertEqual(request["signature"], hmac.new(self.key.encode(), body, hashlib.md5).hexdigest())
        plain = bytes(b ^ self.mask for b in body)
        test.assertTrue(plain.startswith(b'[{"clienttime":"'), plain[:32])
        return plain
