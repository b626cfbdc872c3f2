#!/usr/bin/env python3
"""The report queue end to end: report_probe.exe under Wine pushes records
through the real queue, worker and HTTP request to the real collector on
127.0.0.1, which checks and stores what arrives.

Each case runs the probe from a directory of its own (its settings file and
product file live beside the program) against a collector of its own."""
import json
import os
import secrets
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from collector_process import CollectorProcess, program_directory  # noqa: E402

BUILD = os.environ["VIRU_BUILD_DIR"]
SOURCE = os.environ["VIRU_SOURCE_DIR"]
PROBE = os.path.join(BUILD, "tests", "services", "report_probe.exe")
VARIANT = os.path.join(SOURCE, "scripts", "lib", "wine-variant")
MASK = 0x5A

REPORT_KEYS = ["clienttime", "eid1", "eid2", "funcname", "iid", "installtime", "opertype", "osver",
               "productid", "userid", "ver"]
HEADER_ORDER = ["User-Agent", "Accept", "Content-Type", "X-FC-Pid", "X-FC-IndexCode", "X-FC-Authorization"]


class Collector(CollectorProcess):
    def __init__(self, workdir, key, *flags):
        super().__init__(os.path.join(workdir, "reports-%s.db" % secrets.token_hex(4)), key, MASK, *flags)


class ReportQueueTest(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="viru-report-")
        self.key = secrets.token_hex(16)
        self.collectors = []

    def tearDown(self):
        for collector in self.collectors:
            collector.stop()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def collector(self, *flags, key=None):
        collector = Collector(self.workdir, key or self.key, *flags)
        self.collectors.append(collector)
        return collector

    def settings(self, url, mask=hex(MASK), key=None):
        lines = ["[report]"]
        if url is not None:
            lines.append("url=" + url)
        if mask is not None:
            lines.append("mask=" + mask)
        key = self.key if key is None else key
        if key is not False:
            lines.append("key=" + key)
        return "\r\n".join(lines) + "\r\n"

    def run_probe(self, items, settings=None, product=None, registry=()):
        """Runs the probe from a fresh program directory; returns its output lines."""
        appdir = program_directory(self.workdir, PROBE, settings, product, prefix="probe-")
        exe = os.path.join(appdir, "report_probe.exe")
        command = ["wine", exe, *items]
        if registry:
            variant = [VARIANT]
            for entry in registry:
                variant += ["--reg", *entry]
            command = variant + ["--"] + command
        done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=240)
        self.assertEqual(done.returncode, 0)
        return done.stdout.decode("utf-8", "replace").replace("\r", "").splitlines()

    def test_a_report_arrives_signed_scrambled_and_complete(self):
        collector = self.collector()
        before = int(time.time())
        output = self.run_probe(["report:2"], self.settings(collector.url))
        after = int(time.time())
        self.assertIn("push 1 ok", output)

        (request,) = collector.requests()
        plain = collector.plain_body(self, request)
        self.assertNotEqual(request["body"][:1], b"[")

        headers = json.loads(request["headers"])
        names = [name for name, _ in headers]
        self.assertEqual([n for n in names if n in HEADER_ORDER], HEADER_ORDER)
        values = dict(headers)
        self.assertEqual(values["User-Agent"], "Mozilla/4.0")
        self.assertEqual(values["Accept"], "*/*")
        self.assertEqual(values["Content-Type"], "application/json")
        self.assertEqual(values["X-FC-Pid"], "1")

        (report,) = collector.reports()
        table, fields = report
        self.assertEqual(table, "tool_funcuse")
        self.assertEqual([k for k, _ in fields], REPORT_KEYS)
        values = dict(fields)
        # No "software\vantor" keys and no product file in this prefix: the defaults.
        expected = {"eid1": "200", "eid2": "1", "installtime": "0", "userid": "", "iid": "200",
                    "productid": "2", "funcname": "磁盘清理", "opertype": "2", "ver": "1", "osver": "14"}
        self.assertEqual({k: values[k] for k in expected}, expected)
        self.assertTrue(before - 5 <= int(values["clienttime"]) <= after + 5, values["clienttime"])

    def test_a_failing_collector_gets_three_identical_attempts(self):
        collector = self.collector("--status", "500")
        self.run_probe(["rec:t:k=v"], self.settings(collector.url))
        requests = collector.requests()
        self.assertEqual([r["status"] for r in requests], [500, 500, 500])
        self.assertEqual(len({(r["body"], r["signature"]) for r in requests}), 1)
        self.assertEqual(collector.reports(), [])

    def test_a_second_attempt_resends_the_same_body(self):
        collector = self.collector("--fail-first", "1")
        self.run_probe(["rec:t:k=v"], self.settings(collector.url))
        requests = collector.requests()
        self.assertEqual([r["status"] for r in requests], [500, 200])
        self.assertEqual(requests[0]["body"], requests[1]["body"])
        self.assertEqual(requests[0]["signature"], requests[1]["signature"])
        self.assertEqual(len(collector.reports()), 1)

    def test_records_go_in_push_order_and_their_fields_win(self):
        collector = self.collector()
        output = self.run_probe(["rec:first:n=1", "rec:second:n=2:iid=own:n=3", "rec:third"],
                                self.settings(collector.url))
        self.assertEqual(output[:3], ["push 1 ok", "push 2 ok", "push 3 ok"])
        reports = collector.reports()
        self.assertEqual([table for table, _ in reports], ["first", "second", "third"])
        second = dict(reports[1][1])
        self.assertEqual(second["iid"], "own")
        self.assertEqual(second["n"], "3")  # the later of two equal keys

    def test_registry_values_and_the_product_file_come_through(self):
        collector = self.collector()
        registry = [
            ("HKCU\\Software\\Vantor", "userid", "REG_SZ", "user-42"),
            ("HKCU\\Software\\Vantor\\Setup", "eid1", "REG_DWORD", "7"),
            ("HKCU\\Software\\Vantor\\Setup", "eid2", "REG_SZ", "9"),  # wrong type: the default stays
            ("HKCU\\Software\\Vantor\\Setup", "installtime", "REG_DWORD", "1700000000"),
        ]
        self.run_probe(["report:1"], self.settings(collector.url), product="[common]\r\niid=345\r\n",
                       registry=registry)
        (report,) = collector.reports()
        values = dict(report[1])
        self.assertEqual({k: values[k] for k in ("userid", "eid1", "eid2", "installtime", "iid")},
                         {"userid": "user-42", "eid1": "7", "eid2": "1", "installtime": "1700000000", "iid": "345"})

    def test_without_the_events_nothing_is_queued(self):
        collector = self.collector()
        output = self.run_probe(["--no-events", "rec:a", "report:2"], self.settings(collector.url))
        self.assertEqual(output[0], "push 1 refused")
        self.assertEqual(collector.requests(), [])

    def test_stop_waits_until_the_queue_is_sent(self):
        collector = self.collector("--delay", "0.5")
        output = self.run_probe(["rec:a", "rec:b", "rec:c"], self.settings(collector.url))
        stop_ms = int(next(line for line in output if line.startswith("stop-ms")).split()[1])
        # Three answers of half a second each are sent before Stop returns.
        self.assertGreaterEqual(stop_ms, 1300)
        self.assertEqual([table for table, _ in collector.reports()], ["a", "b", "c"])
        self.assertIn("after-stop refused", output)

    def test_a_wrong_signature_is_refused(self):
        collector = self.collector(key=secrets.token_hex(16))
        self.run_probe(["rec:t"], self.settings(collector.url))
        self.assertEqual(collector.refusals(), [401, 401, 401])
        self.assertEqual(collector.requests(), [])
        self.assertEqual(collector.reports(), [])

    def test_nothing_is_sent_without_complete_settings(self):
        collector = self.collector()
        cases = {
            "no settings file": None,
            "no url": self.settings(None),
            "no key": self.settings(collector.url, key=False),
            "short key": self.settings(collector.url, key=self.key[:31]),
            "long key": self.settings(collector.url, key=self.key + "x"),
            "key with a space": self.settings(collector.url, key=self.key[:15] + " " + self.key[16:]),
            "no mask": self.settings(collector.url, mask=None),
            "mask above a byte": self.settings(collector.url, mask="256"),
            "mask not a number": self.settings(collector.url, mask="0xZZ"),
            "not an http url": self.settings("ftp://127.0.0.1:%d/u/v0" % collector.port),
        }
        for name, settings in cases.items():
            with self.subTest(name):
                output = self.run_probe(["rec:t"], settings)
                self.assertIn("push 1 ok", output)
                self.assertEqual(collector.requests(), [])
        # The same probe with complete settings does send.
        self.run_probe(["rec:t"], self.settings(collector.url, mask="90"))
        self.assertEqual(len(collector.reports()), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
