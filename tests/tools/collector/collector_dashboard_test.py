#!/usr/bin/env python3
"""The statistics service's reading side: a known week of records sent to a
collector, its dashboard opened in headless Chromium (the totals it shows
checked against the records, a screenshot saved beside the test's output),
the JSON figures, the token that guards both, and the CSV export."""
import csv
import html.parser
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from collector_client import KEY, TOKEN, Collector, report, scrambled

TOOLS = ["磁盘清理", "计算器", "控制面板", "远程桌面"]
MAIN_WINDOW = "工具箱主界面"
# osver codes and what they stand for.
SYSTEMS = [("16", "Windows 11", "64-bit"), ("14", "Windows 10", "64-bit"), ("13", "Windows 10", "32-bit"),
           ("6", "Windows 7", "64-bit")]
CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
OUTPUT = os.environ.get("VIRU_TEST_OUTPUT") or os.getcwd()


def chromium(*args, timeout=90):
    profile = tempfile.mkdtemp(prefix="viru-chromium-")
    try:
        done = subprocess.run([CHROMIUM, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                               "--user-data-dir=" + profile, "--hide-scrollbars", *args],
                              capture_output=True, timeout=timeout, stdin=subprocess.DEVNULL)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return done.stdout.decode("utf-8")


class Figures(html.parser.HTMLParser):
    """The numbers the page shows: the totals by id, the table cells by
    (data-figure, data-name), and the rows of the last records."""

    def __init__(self):
        super().__init__()
        self.totals, self.cells, self.last_rows = {}, {}, 0
        self.target = None
        self.in_last = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if attrs.get("id", "").startswith("total-"):
            self.target = ("total", attrs["id"][len("total-"):])
        elif "data-figure" in attrs:
            self.target = ("cell", (attrs["data-figure"], attrs["data-name"]))
        if tag == "table" and attrs.get("id") == "last-records":
            self.in_last = True
        elif tag == "tr" and self.in_last:
            self.last_rows += 1

    def handle_endtag(self, tag):
        if tag == "table":
            self.in_last = False

    def handle_data(self, data):
        if self.target:
            kind, name = self.target
            (self.totals if kind == "total" else self.cells)[name] = int(data)
            self.target = None


def known_week(now):
    """The records of the last seven UTC days, and what the page must show."""
    today = int(now // 86400) * 86400
    records, expected = [], {"tool": {}, "release": {}, "architecture": {}, "version": {}, "per_day": {}}

    def add(record, release, architecture):
        records.append(record)
        for figure, name in (("release", release), ("architecture", architecture), ("version", record["ver"])):
            expected[figure][name] = expected[figure].get(name, 0) + 1

    for k in range(7):
        day = today - 86400 * k
        day_name = time.strftime("%Y-%m-%d", time.gmtime(day))
        for i, tool in enumerate(TOOLS):
            for n in range((i + k) % 3 + 1):
                code, release, architecture = SYSTEMS[(i + n + k) % len(SYSTEMS)]
                add(report(tool, "2", day + 3600 * (i + 1) + 60 * n, code, "2" if (k + n) % 4 == 0 else "1"),
                    release, architecture)
                expected["tool"][tool] = expected["tool"].get(tool, 0) + 1
                expected["per_day"][day_name] = expected["per_day"].get(day_name, 0) + 1
        add(report(MAIN_WINDOW, "1", day + 60, "16", "1"), "Windows 11", "64-bit")
    # A client whose clock fell back to 2000: counted on the day it arrived.
    add(report(TOOLS[0], "2", 946684800, "14", "1"), "Windows 10", "64-bit")
    expected["tool"][TOOLS[0]] += 1
    today_name = time.strftime("%Y-%m-%d", time.gmtime(now))
    expected["per_day"][today_name] = expected["per_day"].get(today_name, 0) + 1
    return records, expected


class DashboardTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="viru-dashboard-")
        self.db = os.path.join(self.dir.name, "reports.db")
        self.collectors = []

    def tearDown(self):
        for collector in self.collectors:
            collector.stop()
        self.dir.cleanup()

    def start(self, *flags):
        collector = Collector(self.db, self.db + ".log", *flags)
        self.collectors.append(collector)
        return collector

    def fill(self, collector):
        records, expected = known_week(time.time())
        for n, record in enumerate(records):
            self.assertEqual(collector.post([record], headers={"X-Request-Id": "week-%d" % n}), 200)
        # Refused: two with a bad signature, one malformed, one too large.
        self.assertEqual(collector.post([report("x")], key="f" * 32), 401)
        self.assertEqual(collector.post([report("x")], key="e" * 32), 401)
        self.assertEqual(collector.post(body=scrambled({"not": "an array"})), 400)
        self.assertEqual(collector.post([report("x" * 5000)]), 413)
        expected["rejected"] = {"bad signature": 2, "malformed": 1, "too large": 1}
        return records, expected

    @unittest.skipIf(CHROMIUM is None, "the dashboard page test skipped: Debian's chromium is not installed")
    def test_the_page_shows_the_figures_of_a_known_week(self):
        collector = self.start("--dashboard-token", TOKEN, "--max-body", "4096", "--quiet")
        records, expected = self.fill(collector)
        url = collector.base + "/dashboard?days=7&token=" + TOKEN
        page = Figures()
        dom = chromium("--dump-dom", url)
        page.feed(dom)
        days = [time.strftime("%Y-%m-%d", time.gmtime(time.time() - 86400 * k)) for k in (6, 0)]
        self.assertIn('id="window">%s to %s (UTC days)' % tuple(days), dom)
        self.assertEqual(page.totals, {"tool-starts": sum(expected["tool"].values()), "window-opens": 7,
                                       "received": len(records), "rejected": 4})
        for figure in ("tool", "release", "architecture", "version", "rejected"):
            with self.subTest(figure):
                shown = {name: count for (kind, name), count in page.cells.items() if kind == figure}
                self.assertEqual(shown, expected[figure])
        self.assertEqual(page.last_rows, 1 + 20)
        shot = os.path.join(OUTPUT, "dashboard.png")
        if os.path.exists(shot):
            os.remove(shot)
        chromium("--screenshot=" + shot, "--window-size=1280,1500", url)
        self.assertTrue(os.path.getsize(shot) > 10000, "no screenshot in %s" % shot)
        # The JSON figures are the page's, per day too.
        status, data = collector.get("/api/tool-starts?days=7", {"Authorization": "Bearer " + TOKEN})
        self.assertEqual(status, 200)
        starts = json.loads(data)
        self.assertEqual(dict(zip(starts["days"], starts["per_day"])),
                         {day: expected["per_day"].get(day, 0) for day in starts["days"]})
        status, data = collector.get("/api/figures?days=7&token=" + TOKEN)
        self.assertEqual(json.loads(data)["traffic"]["rejected_total"], 4)

    def test_without_the_token_the_page_is_refused(self):
        collector = self.start("--dashboard-token", TOKEN)
        self.assertEqual(collector.post([report("<img src=x onerror=alert(1)>")]), 200)
        cases = [
            ("no token", "/dashboard", {}, 401),
            ("wrong token", "/dashboard?token=" + "x" * len(TOKEN), {}, 401),
            ("token prefix", "/dashboard?token=" + TOKEN[:-1], {}, 401),
            ("wrong bearer", "/dashboard?token=" + TOKEN, {"Authorization": "Bearer nope"}, 401),
            ("figures without token", "/api/figures", {}, 401),
            ("token", "/dashboard?token=" + TOKEN, {}, 200),
            ("bearer", "/api/figures", {"Authorization": "Bearer " + TOKEN}, 200),
            ("days out of range", "/api/figures?days=0&token=" + TOKEN, {}, 400),
            ("no such figure", "/api/nothing?token=" + TOKEN, {}, 404),
        ]
        for name, path, headers, status in cases:
            with self.subTest(name):
                self.assertEqual(collector.get(path, headers)[0], status)
        page = collector.get("/dashboard?token=" + TOKEN)[1].decode("utf-8")
        self.assertNotIn("<img", page)
        self.assertIn("&lt;img src=x onerror=alert(1)&gt;", page)
        # Refusals are printed without the query, so never with a token.
        with open(self.db + ".log", encoding="utf-8") as f:
            self.assertNotIn(TOKEN[:-1], f.read())
        # Without a token there is no dashboard at all.
        collector.stop()
        self.collectors.remove(collector)
        plain = self.start()
        self.assertEqual(plain.get("/dashboard?token=" + TOKEN)[0], 405)

    def test_a_short_token_is_refused_at_start(self):
        with self.assertRaises(RuntimeError):
            self.start("--dashboard-token", "short")

    def test_the_records_export_as_csv(self):
        collector = self.start()
        made = (int(time.time()) // 86400 - 10) * 86400
        self.assertEqual(collector.post([report("磁盘清理", clienttime=made), report("=HYPERLINK(1)")]), 200)
        collector.stop()
        self.collectors.remove(collector)
        done = subprocess.run([sys.executable, os.path.join(os.path.dirname(collector.process.args[1]),
                                                            "collector.py"), "--export", "csv", "--db", self.db],
                              capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        rows = list(csv.reader(io.StringIO(done.stdout.decode("utf-8"))))
        self.assertEqual(rows[0][:5], ["report_id", "request_id", "received", "event_time", "table_name"])
        self.assertEqual(rows[0][5:], sorted(report("a")))
        self.assertEqual(len(rows), 3)
        record = dict(zip(rows[0], rows[1]))
        self.assertEqual((record["funcname"], record["clienttime"], record["event_time"]),
                         ("磁盘清理", str(made), time.strftime("%Y-%m-%dT00:00:00Z", time.gmtime(made))))
        # A cell a spreadsheet would run as a formula is written as text.
        self.assertEqual(dict(zip(rows[0], rows[2]))["funcname"], "'=HYPERLINK(1)")


if __name__ == "__main__":
    unittest.main(verbosity=2)
