#!/usr/bin/env python3
"""The report queue end to end: report_probe.exe under Wine pushes records
through the real queue, worker and HTTP request to the real collector on
127.0.0.1, which checks and stores what arrives.

Each case runs the probe from a directory of its own (its settings file and
product file live beside the program) against a collector of its own."""
import glob
import json
import os
import secrets
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from collector_process import CollectorProcess, program_directory  # noqa: E402
from loopback_listener import LoopbackListener  # noqa: E402

BUILD = os.environ["VIRU_BUILD_DIR"]
SOURCE = os.environ["VIRU_SOURCE_DIR"]
PROBE = os.path.join(BUILD, "tests", "services", "report_probe.exe")
VARIANT = os.path.join(SOURCE, "scripts", "lib", "wine-variant")
MASK = 0x5A

REPORT_KEYS = ["clienttime", "eid1", "eid2", "funcname", "iid", "installtime", "opertype", "osver",
               "productid", "userid", "ver"]
HEADER_ORDER = ["User-Agent", "Accept", "Content-Type", "X-FC-Pid", "X-FC-IndexCode", "X-FC-Authorization"]


class Collector(CollectorProcess):
    def __init__(self, workdir, key, *flags, db=None):
        db = db or os.path.join(workdir, "reports-%s.db" % secrets.token_hex(4))
        # The port file of an earlier collector on the same database would be
        # taken for this one's.
        if os.path.exists(db + ".port"):
            os.remove(db + ".port")
        super().__init__(db, key, MASK, *flags)


def spool_path():
    """The report spool of the prefix's user."""
    users = os.path.join(os.environ["WINEPREFIX"], "drive_c", "users")
    local = [path for path in glob.glob(os.path.join(users, "*", "AppData", "Local"))
             if os.path.basename(os.path.dirname(os.path.dirname(path))) != "Public"]
    return os.path.join(local[0], "viru", "reports.spool")


def remove_spool():
    path = spool_path()
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)


def write_spool(records, version=1, dropped=0):
    """A spool file as a run of the program leaves it: records are
    (table, [(key, value)], extra members) of a version 1 or 2 file."""
    document = {"format": "viru-report-spool", "version": version,
                "records": [dict(table=table, fields=[list(pair) for pair in fields], **extra)
                            for table, fields, extra in records]}
    if version == 2:
        document["dropped"] = dropped
    os.makedirs(os.path.dirname(spool_path()), exist_ok=True)
    with open(spool_path(), "w", encoding="utf-8") as f:
        json.dump(document, f)


class ListeningEndpoint(LoopbackListener):
    """A loopback port that reads every request that comes and never
    answers: an endpoint whose answers are always lost."""

    def __init__(self):
        self.received = []
        self.lock = threading.Lock()
        super().__init__()
        self.url = "http://127.0.0.1:%d/u/v0" % self.port

    def take(self, connection):
        threading.Thread(target=self.read, args=(connection,), daemon=True).start()

    def read(self, connection):
        data = b""
        with connection:
            while True:
                try:
                    piece = connection.recv(65536)
                except OSError:
                    piece = b""
                if not piece:
                    break
                data += piece
                head, _, body = data.partition(b"\r\n\r\n")
                headers = dict(line.split(": ", 1) if ": " in line else line.split(":", 1)
                               for line in head.decode("latin-1").split("\r\n")[1:] if ":" in line)
                if len(body) >= int(headers.get("Content-Length", "-1")) >= 0:
                    with self.lock:
                        self.received.append((headers, body))
                    # and then no answer, until the client gives up
                    while connection.recv(65536):
                        pass
                    break

    def requests(self):
        with self.lock:
            return list(self.received)


class ReportQueueTest(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="viru-report-")
        self.key = secrets.token_hex(16)
        self.collectors = []
        remove_spool()

    def tearDown(self):
        for collector in self.collectors:
            collector.stop()
        remove_spool()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def collector(self, *flags, key=None, db=None):
        collector = Collector(self.workdir, key or self.key, *flags, db=db)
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
        self.assertEqual([line for line in output if line.startswith("push")], ["push 1 ok", "push 2 ok", "push 3 ok"])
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


    # A request that reached the collector but whose answer was lost (cut by
    # the exit budget) is sent again by the next start: the same id and the
    # same body, so the collector stores its report once.
    def test_a_request_whose_answer_was_cut_is_stored_once(self):
        db = os.path.join(self.workdir, "shared.db")
        slow = self.collector("--delay", "8", db=db)
        before = int(time.time())
        self.run_probe(["rec:t:k=v"], self.settings(slow.url))
        self.assertEqual(len(slow.reports()), 1)
        self.assertTrue(os.path.exists(spool_path()), "the cut report was not kept")
        slow.stop()

        collector = self.collector(db=db)
        self.run_probe([], self.settings(collector.url))
        first, again = collector.requests()
        self.assertEqual(first["body"], again["body"])
        ids = [dict(json.loads(r["headers"])).get("X-Request-Id") for r in (first, again)]
        self.assertRegex(ids[0] or "", r"^[0-9a-f]{32}$")
        self.assertEqual(ids[0], ids[1])
        (report,) = collector.reports()
        self.assertLessEqual(abs(int(dict(report[1])["clienttime"]) - before), 5)
        self.assertFalse(os.path.exists(spool_path()))

    # An endpoint that never answers gets the same request from every start,
    # with the time the record was made; a working one then stores it once.
    def test_an_endpoint_that_never_answers_gets_the_same_request_in_every_run(self):
        silent = ListeningEndpoint()
        self.addCleanup(silent.close)
        before = int(time.time())
        self.run_probe(["rec:t:k=v"], self.settings(silent.url))
        for _ in range(2):
            time.sleep(1.1)  # a later second for a later clienttime
            self.run_probe([], self.settings(silent.url))
        requests = silent.requests()
        self.assertEqual(len(requests), 3)
        self.assertEqual(len({headers.get("X-Request-Id") for headers, _ in requests}), 1)
        self.assertIsNotNone(requests[0][0].get("X-Request-Id"))
        self.assertEqual(len({body for _, body in requests}), 1)

        collector = self.collector()
        self.run_probe([], self.settings(collector.url))
        (report,) = collector.reports()
        self.assertLessEqual(abs(int(dict(report[1])["clienttime"]) - before), 2)
        (request,) = collector.requests()
        self.assertEqual(request["body"], requests[0][1])

    # A start that cannot send (no valid settings) leaves the spool alone.
    def test_a_start_without_valid_settings_leaves_the_spool(self):
        write_spool([("kept", [("k", "v")], {})])
        for settings in (None, self.settings("http://127.0.0.1:1/u/v0", key=self.key[:31])):
            self.run_probe([], settings)
            self.assertTrue(os.path.exists(spool_path()), "the spool was taken by a start that cannot send")
        collector = self.collector()
        self.run_probe([], self.settings(collector.url))
        self.assertEqual([table for table, _ in collector.reports()], ["kept"])
        self.assertFalse(os.path.exists(spool_path()))

    # A table name from the spool goes into the index-code header: one with
    # a line break would add a header of its own, and is never sent.
    def test_a_line_break_in_a_spooled_table_name_never_reaches_a_header(self):
        write_spool([("t\r\nX-Injected: 1", [("k", "v")], {}), ("ok", [("k", "v")], {})])
        collector = self.collector()
        self.run_probe([], self.settings(collector.url))
        for request in collector.requests():
            self.assertNotIn("X-Injected", [name for name, _ in json.loads(request["headers"])])
        self.assertEqual(collector.refusals(), [])
        self.assertEqual([table for table, _ in collector.reports()], ["ok"])

    # A spooled record keeps its time and its id (one that is not an id of
    # ours is replaced: it would go into a header too).
    def test_spooled_records_keep_their_time_and_id(self):
        write_spool([("ok", [("k", "v")], dict(id="b" * 32, queued=1700000100)),
                     ("ok2", [], dict(id="c\r\nX-Injected: 2", queued=1700000200))], version=2)
        collector = self.collector()
        self.run_probe([], self.settings(collector.url))
        requests = collector.requests()
        reports = collector.reports()
        self.assertEqual([table for table, _ in reports], ["ok", "ok2"])
        self.assertEqual([dict(fields)["clienttime"] for _, fields in reports], ["1700000100", "1700000200"])
        ids = [dict(json.loads(r["headers"]))["X-Request-Id"] for r in requests]
        self.assertEqual(ids[0], "b" * 32)
        self.assertRegex(ids[1], r"^[0-9a-f]{32}$")

    # A link in place of the spool is never followed: taking the spool
    # removes the link and leaves what it points to; writing the spool
    # replaces the link with a file of its own.
    def test_a_link_in_place_of_the_spool_is_removed_and_its_target_kept(self):
        precious = os.path.join(self.workdir, "precious.txt")
        with open(precious, "w") as f:
            f.write("precious")
        os.makedirs(os.path.dirname(spool_path()), exist_ok=True)
        os.symlink(precious, spool_path())
        collector = self.collector()
        self.run_probe([], self.settings(collector.url))
        self.assertFalse(os.path.lexists(spool_path()), "the link is still there")
        with open(precious) as f:
            self.assertEqual(f.read(), "precious")

        os.symlink(precious, spool_path())
        silent = ListeningEndpoint()
        self.addCleanup(silent.close)
        output = self.run_probe(["rec:cut"], self.settings(silent.url))
        self.assertEqual([line for line in output if line.startswith("debug:")], [])
        with open(precious) as f:
            self.assertEqual(f.read(), "precious")
        self.assertFalse(os.path.islink(spool_path()))
        with open(spool_path(), encoding="utf-8") as f:
            self.assertEqual([r["table"] for r in json.load(f)["records"]], ["cut"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
