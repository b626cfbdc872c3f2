"""The statistics collector as a test fixture: its own database, key file and
free loopback port. Shared by the report-queue and the tool-box report tests."""

import os
import sqlite3
import subprocess
import sys
import time

COLLECTOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "collector", "collector.py")


class CollectorProcess:
    """Runs the collector; the database path names its port, key and log files."""

    def __init__(self, db, key, mask, *flags):
        self.db = db
        self.key = key
        port_file = db + ".port"
        key_file = db + ".key"
        with open(key_file, "w") as f:
            f.write(key)
        self.log = open(db + ".log", "w")
        self.process = subprocess.Popen(
            [sys.executable, COLLECTOR, "--host", "127.0.0.1", "--port", "0", "--port-file", port_file,
             "--key-file", key_file, "--mask", hex(mask), "--db", db, *flags],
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
        if not os.path.exists(self.db):
            return []
        with sqlite3.connect(self.db) as db:
            return db.execute(sql, args).fetchall()
