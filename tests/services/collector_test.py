#!/usr/bin/env python3
"""The statistics collector's own checks, driven with plain HTTP requests:
what it accepts and stores, and what it refuses with which status."""
import hashlib
import hmac
import json
import os
import secrets
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from collector_process import collector_command, query  # noqa: E402

MASK = 0x5A


class CollectorTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="viru-collector-")
        self.db = os.path.join(self.dir.name, "reports.db")
        self.key = secrets.token_hex(16)
        self.processes = []

    def tearDown(self):
        for process in self.processes:
            process.terminate()
            process.wait(10)
            process.stdout.close()
        self.dir.cleanup()

    def start(self, *flags):
        # The key on the command line and the port printed: the collector's own
        # ways, which the shared fixture does not take.
        process = subprocess.Popen(
            collector_command("--port", "0", "--key", self.key, "--mask", hex(MASK), "--db", self.db, *flags),
            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, encoding="utf-8")
        self.processes.append(process)
        first = process.stdout.readline()
        # --port 0 prints the port it chose.
        self.assertRegex(first, r"^collector listening on http://127\.0\.0\.1:\d+/u/v0$")
        self.base = first.split()[-1].rsplit("/u/v0", 1)[0]
        return process

    def post(self, objects=None, path="/u/v0", body=None, headers=None, key=None):
        if body is None:
            body = bytes(b ^ MASK for b in json.dumps(objects, ensure_ascii=False).encode("utf-8"))
        sent = {"Content-Type": "application/json", "X-FC-Pid": "1", "X-FC-IndexCode": "tool_funcuse",
                "X-FC-Authorization": hmac.new((key or self.key).encode(), body, hashlib.md5).hexdigest()}
        sent.update(headers or {})
        sent = {k: v for k, v in sent.items() if v is not None}
        request = urllib.request.Request(self.base + path, data=body, headers=sent, method="POST")
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status
        except urllib.error.HTTPError as error:
            return error.code

    def stored(self):
        return query(self.db, "SELECT r.table_name, f.key, f.value FROM reports r JOIN fields f ON f.report_id = r.id"
                              " ORDER BY r.id, f.position")

    def test_a_signed_report_is_stored_and_printed(self):
        process = self.start()
        self.assertEqual(self.post([{"funcname": "磁盘清理", "ver": "1"}]), 200)
        self.assertEqual(self.stored(), [("tool_funcuse", "funcname", "磁盘清理"), ("tool_funcuse", "ver", "1")])
        self.assertEqual(process.stdout.readline().strip(), "report 1: tool_funcuse")
        self.assertEqual(process.stdout.readline().strip(), "funcname = 磁盘清理")

    def test_refusals(self):
        self.start()
        cases = [
            ("wrong signature", dict(objects=[{"a": "1"}], key=secrets.token_hex(16)), 401),
            ("no signature", dict(objects=[{"a": "1"}], headers={"X-FC-Authorization": None}), 401),
            ("wrong path", dict(objects=[{"a": "1"}], path="/u/v1"), 404),
            ("no index code", dict(objects=[{"a": "1"}], headers={"X-FC-IndexCode": None}), 400),
            ("no pid", dict(objects=[{"a": "1"}], headers={"X-FC-Pid": None}), 400),
            ("not json", dict(objects=[{"a": "1"}], headers={"Content-Type": "text/plain"}), 400),
            ("not an array", dict(objects={"a": "1"}), 400),
            ("number values", dict(objects=[{"a": 1}]), 400),
            ("unscrambled body", dict(body=b'[{"a":"1"}]'), 400),
        ]
        for name, request, status in cases:
            with self.subTest(name):
                self.assertEqual(self.post(**request), status)
        self.assertEqual(self.stored(), [])
        self.assertEqual(query(self.db, "SELECT COUNT(*) FROM requests"), [(len(cases),)])

    def test_failing_first_requests(self):
        self.start("--fail-first", "2", "--status", "503")
        self.assertEqual([self.post([{"n": str(i)}]) for i in range(3)], [503, 503, 200])
        self.assertEqual(self.stored(), [("tool_funcuse", "n", "2")])

    def test_failing_every_request(self):
        self.start("--status", "500")
        self.assertEqual([self.post([{"n": "1"}]) for _ in range(4)], [500] * 4)

    def test_a_malformed_key_is_refused_at_start(self):
        done = subprocess.run(collector_command("--key", "short", "--mask", "1", "--db", self.db),
                              capture_output=True, text=True, timeout=30)
        self.assertNotEqual(done.returncode, 0)
        self.assertNotIn("short", done.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
