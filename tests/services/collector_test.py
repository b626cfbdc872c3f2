#!/usr/bin/env python3
"""The statistics collector's own checks, driven with plain HTTP requests:
what it accepts and stores, and what it refuses with which status."""
import hashlib
import hmac
import json
import os
import secrets
import socket
import subprocess
import sys
import tempfile
import threading
import time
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

    def post(self, objects=None, path="/u/v0", body=None, headers=None, key=None, timeout=10):
        if body is None:
            body = bytes(b ^ MASK for b in json.dumps(objects, ensure_ascii=False).encode("utf-8"))
        sent = {"Content-Type": "application/json", "X-FC-Pid": "1", "X-FC-IndexCode": "tool_funcuse",
                "X-FC-Authorization": hmac.new((key or self.key).encode(), body, hashlib.md5).hexdigest()}
        sent.update(headers or {})
        sent = {k: v for k, v in sent.items() if v is not None}
        request = urllib.request.Request(self.base + path, data=body, headers=sent, method="POST")
        try:
            with urllib.request.urlopen(request, timeout=timeout) as answer:
                return answer.status
        except urllib.error.HTTPError as error:
            return error.code

    def raw(self, head, body=b"", timeout=10):
        """Sends a request as raw bytes on a socket of its own; the status of
        the answer, or None when the connection closed without one."""
        host, port = self.base.rsplit("//", 1)[1].split(":")
        with socket.create_connection((host, int(port)), timeout=timeout) as connection:
            connection.sendall(head + body)
            answer = b""
            while len(answer) < 12:
                piece = connection.recv(100)
                if not piece:
                    break
                answer += piece
        return int(answer.split()[1]) if answer.startswith(b"HTTP/") else None

    def signed_head(self, body, length=None):
        signature = hmac.new(self.key.encode(), body, hashlib.md5).hexdigest()
        return ("POST /u/v0 HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nX-FC-Pid: 1\r\n"
                "X-FC-IndexCode: t\r\nX-FC-Authorization: %s\r\nContent-Length: %s\r\n\r\n"
                % (signature, len(body) if length is None else length)).encode()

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
        process = self.start()
        # Requests that fail the signature are not stored at all, only printed;
        # signed ones are stored with their answer, but give no report.
        cases = [
            ("wrong signature", dict(objects=[{"a": "1"}], key=secrets.token_hex(16)), 401, False),
            ("no signature", dict(objects=[{"a": "1"}], headers={"X-FC-Authorization": None}), 401, False),
            ("wrong path", dict(objects=[{"a": "1"}], path="/u/v1"), 404, False),
            ("no index code", dict(objects=[{"a": "1"}], headers={"X-FC-IndexCode": None}), 400, True),
            ("no pid", dict(objects=[{"a": "1"}], headers={"X-FC-Pid": None}), 400, True),
            ("not json", dict(objects=[{"a": "1"}], headers={"Content-Type": "text/plain"}), 400, True),
            ("not an array", dict(objects={"a": "1"}), 400, True),
            ("number values", dict(objects=[{"a": 1}]), 400, True),
            ("unscrambled body", dict(body=b'[{"a":"1"}]'), 400, True),
        ]
        for name, request, status, _ in cases:
            with self.subTest(name):
                self.assertEqual(self.post(**request), status)
        self.assertEqual(self.stored(), [])
        self.assertEqual(query(self.db, "SELECT status FROM requests ORDER BY id"),
                         [(status,) for _, _, status, kept in cases if kept])
        refused = [process.stdout.readline().split(": ", 1)[1].split()[0] for _ in range(3)]
        self.assertEqual(refused, ["401", "401", "404"])

    def test_an_idle_connection_does_not_block_others(self):
        self.start("--timeout", "1")
        with socket.create_connection(self.base.rsplit("//", 1)[1].split(":")) as idle:
            idle.sendall(b"POST /u/v0 HTTP/1.1\r\n")  # and then nothing
            self.assertEqual(self.post([{"a": "1"}]), 200)
            # The silent connection is closed after its time-out.
            idle.settimeout(10)
            self.assertEqual(idle.recv(100), b"")
        self.assertEqual(self.stored(), [("tool_funcuse", "a", "1")])

    def test_an_oversized_body_is_refused_before_it_is_read(self):
        self.start()
        # Nothing of the 300 MB follows the head: the answer comes anyway.
        self.assertEqual(self.raw(self.signed_head(b"", 300 * 1024 * 1024)), 413)
        self.assertEqual(self.raw(self.signed_head(b"[]", 8 * 1024 * 1024 + 1), b"[]"), 413)
        self.assertEqual(query(self.db, "SELECT COUNT(*) FROM requests"), [(0,)])

    def test_malformed_requests_are_answered_400_and_store_no_report(self):
        self.start()

        def signed(text):
            return bytes(b ^ MASK for b in text.encode("utf-8"))

        bodies = {
            "lone surrogate": signed('[{"a":"1"},{"b":"\\ud800"}]'),
            "lone surrogate key": signed('[{"a":"1"},{"\\udc00":"x"}]'),
            "deep nesting": signed('[{"a":"1"},' + "[" * 100000 + "]" * 100000 + "]"),
            "not utf-8": bytes(b ^ MASK for b in b'[{"a":"\xff"}]'),
        }
        for name, body in bodies.items():
            with self.subTest(name):
                self.assertEqual(self.raw(self.signed_head(body), body), 400)
        for name, length in (("not a number", "ten"), ("negative", "-5"), ("fraction", "1.5")):
            with self.subTest(name):
                self.assertEqual(self.raw(self.signed_head(b"x", length), b"x"), 400)
        self.assertEqual(self.stored(), [])
        # Still serving.
        self.assertEqual(self.post([{"a": "1"}]), 200)
        self.assertEqual(len(self.stored()), 1)

    def test_a_large_report_is_stored_whole(self):
        process = self.start()
        threading.Thread(target=lambda: [None for _ in process.stdout], daemon=True).start()
        objects = [{"n": str(i)} for i in range(200000)]
        # 200,000 rows take seconds to store on a busy machine.
        self.assertEqual(self.post(objects, timeout=60), 200)
        self.assertEqual(query(self.db, "SELECT COUNT(*), COUNT(DISTINCT request_id) FROM reports"), [(200000, 1)])

    def test_printed_values_are_escaped(self):
        process = self.start()
        self.assertEqual(self.post([{"funcname": "\x1b[2J\x1b]0;title\x07", "k\x1b": "a\\b\u202e\n磁盘"}]), 200)
        printed = [process.stdout.readline() for _ in range(3)]
        self.assertEqual(printed[1].strip(), "funcname = \\x1b[2J\\x1b]0;title\\x07")
        self.assertEqual(printed[2].strip(), "k\\x1b    = a\\\\b\\u202e\\x0a磁盘")
        self.assertNotIn("\x1b", "".join(printed))

    def test_failing_first_requests(self):
        self.start("--fail-first", "2", "--status", "503")
        self.assertEqual([self.post([{"n": str(i)}]) for i in range(3)], [503, 503, 200])
        self.assertEqual(self.stored(), [("tool_funcuse", "n", "2")])

    def test_failing_every_request(self):
        self.start("--status", "500")
        self.assertEqual([self.post([{"n": "1"}]) for _ in range(4)], [500] * 4)

    def test_a_request_id_stores_its_reports_once(self):
        process = self.start()
        threading.Thread(target=lambda: [None for _ in process.stdout], daemon=True).start()
        first = {"X-Request-Id": "0123456789abcdef0123456789abcdef"}
        # Sent again after a lost answer: the same id and body, stored once.
        self.assertEqual(self.post([{"n": "1"}], headers=first), 200)
        self.assertEqual(self.post([{"n": "1"}], headers=first), 200)
        self.assertEqual(self.post([{"n": "1"}], headers=first, key=None), 200)
        # The same id for another body is a fault of the sender.
        self.assertEqual(self.post([{"n": "2"}], headers=first), 409)
        for bad in ("", "x" * 65, "a b", "a/b", "\u00e9"):
            with self.subTest(bad):
                self.assertEqual(self.post([{"n": "3"}], headers={"X-Request-Id": bad}), 400)
        # Without an id every request stores its reports, as before.
        self.assertEqual(self.post([{"n": "4"}]), 200)
        self.assertEqual(self.post([{"n": "4"}]), 200)
        self.assertEqual(self.stored(), [("tool_funcuse", "n", "1"), ("tool_funcuse", "n", "4"),
                                         ("tool_funcuse", "n", "4")])
        self.assertEqual(query(self.db, "SELECT status FROM requests ORDER BY id"),
                         [(200,), (200,), (200,), (409,), (400,), (400,), (400,), (400,), (400,), (200,), (200,)])
        # Kept across restarts: the database remembers the id.
        self.tearDown_processes()
        self.start()
        self.assertEqual(self.post([{"n": "1"}], headers=first), 200)
        self.assertEqual(len(self.stored()), 3)

    def tearDown_processes(self):
        for process in self.processes:
            process.terminate()
            process.wait(10)
            process.stdout.close()
        self.processes = []

    def address(self):
        host, port = self.base.rsplit("//", 1)[1].split(":")
        return host, int(port)

    def test_connections_are_bounded(self):
        self.start("--max-connections", "3")
        idle = [socket.create_connection(self.address(), timeout=10) for _ in range(3)]
        try:
            # One more is answered at once, without a thread of its own.
            self.assertEqual(self.raw(b""), 503)
            idle.pop().close()
            deadline = time.monotonic() + 10
            status = None
            while status != 200 and time.monotonic() < deadline:
                status = self.post([{"a": "1"}])
                time.sleep(0.1)
            self.assertEqual(status, 200)
        finally:
            for connection in idle:
                connection.close()

    def test_bodies_in_flight_are_bounded_across_connections(self):
        self.start("--max-in-flight", "1000", "--max-body", "1000")
        body = bytes(b ^ MASK for b in json.dumps([{"a": "x" * 700}]).encode())
        other = bytes(b ^ MASK for b in json.dumps([{"b": "y" * 350}]).encode())
        with socket.create_connection(self.address(), timeout=10) as slow:
            # The first body takes most of the bytes while it trickles in ...
            slow.sendall(self.signed_head(body) + body[:10])
            time.sleep(0.5)
            # ... so a second one that does not fit is refused before it is read.
            self.assertEqual(self.raw(self.signed_head(other), other), 503)
            slow.sendall(body[10:])
            self.assertEqual(int(slow.recv(100).split()[1]), 200)
        self.assertEqual(self.raw(self.signed_head(other), other), 200)
        self.assertEqual(len(self.stored()), 2)

    def test_a_trickling_request_is_cut_at_its_deadline(self):
        process = self.start("--request-time", "2", "--timeout", "10")
        threading.Thread(target=lambda: [None for _ in process.stdout], daemon=True).start()
        body = bytes(b ^ MASK for b in json.dumps([{"a": "1"}]).encode())
        started = time.monotonic()
        closed = None
        with socket.create_connection(self.address(), timeout=10) as slow:
            # One byte every half second: each within the 10 s a read may
            # wait, the whole far beyond the request's 2 s.
            for byte in self.signed_head(body) + body:
                try:
                    slow.sendall(bytes([byte]))
                    slow.settimeout(0.5)
                    if slow.recv(100) == b"":
                        closed = time.monotonic() - started
                        break
                except socket.timeout:
                    pass
                except OSError:
                    closed = time.monotonic() - started
                    break
                if time.monotonic() - started > 10:
                    break
        self.assertIsNotNone(closed, "the trickling connection was never cut")
        self.assertLess(closed, 6)
        # Others are still served.
        self.assertEqual(self.post([{"a": "1"}]), 200)

    def test_the_request_head_is_bounded(self):
        self.start()
        head = b"POST /u/v0 HTTP/1.1\r\nHost: x\r\n" + b"".join(
            b"X-Filler-%d: %s\r\n" % (i, b"f" * 60000) for i in range(3))
        self.assertEqual(self.raw(head + b"Content-Length: 0\r\n\r\n"), 431)
        self.assertEqual(self.post([{"a": "1"}]), 200)

    def test_a_malformed_key_is_refused_at_start(self):
        done = subprocess.run(collector_command("--key", "short", "--mask", "1", "--db", self.db),
                              capture_output=True, text=True, timeout=30)
        self.assertNotEqual(done.returncode, 0)
        self.assertNotIn("short", done.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
