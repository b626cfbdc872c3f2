#!/usr/bin/env python3
"""Usage reports of the real viru.exe, driven like a user under Xvfb.

Each case copies the program into a directory of its own with its own
data\\report.ini (pointing at a collector of its own on 127.0.0.1) and, where
needed, data\\product.dat; recorders stand in for the system tools, so a tile
click launches nothing real but leaves a line in the launch log. Run through
usage_reports.sh: in a throw-away prefix, because the recorders replace files
of its system directory, and on a display of its own, because the tests move
the real pointer and read the screen."""
import glob
import json
import os
import secrets
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.environ["VIRU_SOURCE_DIR"], "tests", "support"))
from collector_process import CollectorProcess, program_directory  # noqa: E402
from loopback_listener import LoopbackListener  # noqa: E402

BUILD = os.environ["VIRU_BUILD_DIR"]
SOURCE = os.environ["VIRU_SOURCE_DIR"]
VIRU = os.path.join(BUILD, "app", "viru.exe")
RECORDER_LIB = os.path.join(SOURCE, "tests", "app", "recorder-lib.sh")
MASK = 0x5A
# The registry value usage_reports.sh puts into the prefix.
USER_ID = os.environ.get("USAGE_REPORTS_USER_ID", "")

REPORT_KEYS = ["clienttime", "eid1", "eid2", "funcname", "iid", "installtime", "opertype", "osver",
               "productid", "userid", "ver"]
MAIN_WINDOW = "工具箱主界面"

# Client rectangles of the tiles (the layout's positions moved by the content
# area at y 40 and the tile panel at 10,10) and their names.
TILES = {
    322: ((40, 80, 275, 160), "软件卸载"),
    323: ((305, 80, 540, 160), "磁盘清理"),
    324: ((575, 80, 810, 160), "远程桌面"),
    325: ((40, 190, 275, 270), "桌面图标设置"),
    326: ((305, 190, 540, 270), "控制面板"),
    327: ((575, 190, 810, 270), "计算器"),
    328: ((40, 300, 275, 380), "磁盘检测"),
    329: ((305, 300, 540, 380), "磁盘管理"),
    330: ((575, 300, 810, 380), "流氓软件清理"),
    331: ((40, 410, 275, 490), "设置文件关联"),
}
TILE_HOVER = "E3EBF4"
CLOSE_BUTTON = (830, 20)


def wait_until(predicate, timeout, step=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(step)


def xdotool(*args):
    done = subprocess.run(["xdotool", *map(str, args)], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return done.stdout.decode().split()


def unused_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class SilentEndpoint(LoopbackListener):
    """A loopback port that accepts every connection and then neither reads
    nor answers: the statistics endpoint at its worst."""

    def __init__(self):
        self.connections = []
        super().__init__()

    def take(self, connection):
        self.connections.append(connection)

    def close(self):
        super().close()
        for connection in self.connections:
            connection.close()


def spool_files():
    """The report spool in the prefix's local application data, if any."""
    users = os.path.join(os.environ["WINEPREFIX"], "drive_c", "users")
    return glob.glob(os.path.join(users, "*", "AppData", "Local", "viru", "reports.spool"))


def visible_windows():
    return xdotool("search", "--onlyvisible", "--name", "^viru$")


class Collector(CollectorProcess):
    """The statistics collector on a free loopback port, with a key of its own."""

    def __init__(self, workdir, *flags):
        base = tempfile.mkdtemp(dir=workdir, prefix="collector-")
        super().__init__(os.path.join(base, "reports.db"), secrets.token_hex(16), MASK, *flags)
        self.delay = float(flags[flags.index("--delay") + 1]) if "--delay" in flags else 0.0

    def settings(self, key=None, mask=None):
        return "[report]\r\nurl=%s\r\nmask=%s\r\nkey=%s\r\n" % (
            self.url, hex(MASK) if mask is None else mask, self.key if key is None else key)

    def events(self):
        """(funcname, opertype) of every report stored, in arrival order."""
        return [(dict(fields).get("funcname"), dict(fields).get("opertype")) for _, fields in self.reports()]


class Viru:
    """One run of viru.exe from a program directory of its own."""

    def __init__(self, appdir, env):
        self.appdir = appdir
        self.launch_log = os.path.join(appdir, "launches.log")
        self.process = subprocess.Popen(["wine", os.path.join(appdir, "viru.exe")], cwd=appdir, env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = None
        self.origin = (0, 0)

    def find_window(self):
        found = wait_until(visible_windows, 15)
        if not found:
            return False
        self.window = found[0]
        geometry = dict(line.split("=", 1) for line in
                        subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode().split())
        self.origin = (int(geometry["X"]), int(geometry["Y"]))
        return True

    def point(self, x, y):
        xdotool("mousemove", self.origin[0] + x, self.origin[1] + y)

    def pixel(self, x, y):
        done = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (self.origin[0] + x, self.origin[1] + y),
                               "-depth", "8", "txt:-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        text = done.stdout.decode()
        at = text.find("#")
        return text[at + 1:at + 7] if at >= 0 else ""

    def launches(self):
        if not os.path.exists(self.launch_log):
            return []
        with open(self.launch_log, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\r\n") for line in f if line.strip()]

    def click_tile(self, tile_id):
        """Clicks the tile with the real pointer once it shows its hover colour
        (the window listens); waits for its tool's launch. True when launched."""
        (left, top, right, bottom), _ = TILES[tile_id]
        before = len(self.launches())
        self.point((left + right) // 2, (top + bottom) // 2)
        wait_until(lambda: self.pixel(left + 6, (top + bottom) // 2) == TILE_HOVER, 5, 0.1)
        xdotool("click", 1)
        return bool(wait_until(lambda: len(self.launches()) > before, 10))

    def click_close(self):
        self.point(*CLOSE_BUTTON)
        xdotool("click", 1)

    def press_alt_f4(self):
        # A click on an empty spot of the panel gives the window the keyboard.
        self.point(20, 545)
        xdotool("click", 1)
        time.sleep(0.2)
        xdotool("key", "alt+F4")

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait(10)


class UsageReportsTest(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="viru-usage-")
        self.collectors = []
        self.runs = []
        self.addCleanup(shutil.rmtree, self.workdir, True)

    def tearDown(self):
        for run in self.runs:
            run.kill()
        for collector in self.collectors:
            collector.stop()
        # Park the pointer where no later window will be.
        xdotool("mousemove", 1270, 1010)

    def collector(self, *flags):
        collector = Collector(self.workdir, *flags)
        self.collectors.append(collector)
        return collector

    def program(self, settings=None, product=None):
        """A program directory with viru.exe, the recorders and the given files;
        returns (directory, environment)."""
        appdir = program_directory(self.workdir, VIRU, settings, product)
        # The recorders' own installer: it also says where they log and which
        # overrides make Wine load them.
        done = subprocess.run(
            ["bash", "-c", 'source "$1"; recorders_install "$2" >/dev/null 2>&1; '
                           'printf "%s\\n%s\\n" "$VIRU_LAUNCH_LOG" "$WINEDLLOVERRIDES"', "_", RECORDER_LIB, appdir],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, check=True)
        launch_log, overrides = done.stdout.decode().splitlines()[:2]
        env = dict(os.environ, VIRU_LAUNCH_LOG=launch_log, WINEDLLOVERRIDES=overrides)
        return appdir, env

    def start(self, appdir, env):
        run = Viru(appdir, env)
        self.runs.append(run)
        self.assertTrue(run.find_window(), "the tool box window did not appear")
        return run

    def close(self, run, timeout=30):
        run.click_close()
        self.assertEqual(run.wait(timeout), 0, "the program did not end with exit code 0")

    def check_request(self, collector, request, funcname, opertype, iid="200"):
        """One POST carrying one report of the given event, signed and scrambled."""
        plain = collector.plain_body(self, request)
        members = json.loads(plain.decode("utf-8"), object_pairs_hook=lambda pairs: pairs)
        self.assertEqual(len(members), 1, "a report body is a one-element array")
        (report,) = members
        self.assertEqual([key for key, _ in report], REPORT_KEYS)
        for key, value in report:
            self.assertIsInstance(value, str, key)
        values = dict(report)
        self.assertEqual({k: values[k] for k in ("funcname", "opertype", "ver", "productid", "iid", "userid",
                                                 "eid1", "eid2", "installtime")},
                         {"funcname": funcname, "opertype": opertype, "ver": "1", "productid": "2", "iid": iid,
                          "userid": USER_ID, "eid1": "200", "eid2": "1", "installtime": "0"})
        self.assertTrue(values["osver"].isdigit(), values["osver"])
        self.assertLessEqual(abs(int(values["clienttime"]) - request["received"]), 60, values["clienttime"])

    def test_opening_and_reported_tiles_send_one_report_each(self):
        collector = self.collector()
        run = self.start(*self.program(collector.settings(), product="[common]\r\niid=345\r\n"))
        self.assertTrue(wait_until(lambda: len(collector.requests()) >= 1, 15), "no report for the opened window")
        # The unreported tiles sit between two reported ones: a report of
        # theirs would arrive before the last one, which is sent in order.
        for tile_id in (323, 326, 327, 322):
            self.assertTrue(run.click_tile(tile_id), "tile %d launched nothing" % tile_id)
        self.assertTrue(wait_until(lambda: len(collector.requests()) >= 3, 15))
        self.close(run)

        expected = [(MAIN_WINDOW, "1"), (TILES[323][1], "2"), (TILES[322][1], "2")]
        self.assertEqual(collector.events(), expected)
        requests = collector.requests()
        self.assertEqual(len(requests), len(expected), "one POST per report")
        for request, (funcname, opertype) in zip(requests, expected):
            with self.subTest(funcname):
                self.check_request(collector, request, funcname, opertype, iid="345")
        self.assertEqual(len(run.launches()), 4)

    def test_closing_while_a_report_is_in_flight_waits_for_the_queue(self):
        for how in ("close button", "Alt+F4"):
            with self.subTest(how):
                collector = self.collector("--delay", "1.5")
                run = self.start(*self.program(collector.settings()))
                try:
                    self.close_during_send(collector, run, how)
                finally:
                    run.kill()

    def close_during_send(self, collector, run, how):
        # The opening report is at the collector, which holds its answer back.
        self.assertTrue(wait_until(lambda: len(collector.requests()) >= 1, 15))
        self.assertTrue(run.click_tile(323))
        if how == "Alt+F4":
            run.press_alt_f4()
        else:
            run.click_close()
        self.assertTrue(wait_until(lambda: not visible_windows(), collector.delay, 0.02),
                        "the window stayed on screen while the queue was sent")
        hidden = time.time()
        self.assertTrue(run.running(), "the program ended before its queue was sent")

        self.assertEqual(run.wait(60), 0)
        ended = time.time()
        requests = collector.requests()
        self.assertEqual(collector.events(), [(MAIN_WINDOW, "1"), (TILES[323][1], "2")])
        # The last report is received only once the first is answered, and
        # answered after the delay: the window went before it, the process after.
        last_answer = requests[-1]["received"] + collector.delay
        self.assertLess(hidden, last_answer, "the window disappeared only after the queue was sent")
        self.assertGreaterEqual(ended, last_answer - 0.3, "the program ended before the last answer")
        self.check_request(collector, requests[-1], TILES[323][1], "2")

    def test_a_silent_endpoint_delays_the_exit_only_briefly_and_the_report_waits_for_the_next_start(self):
        silent = SilentEndpoint()
        self.addCleanup(silent.close)
        for spool in spool_files():
            os.remove(spool)
        # The collector's key and settings, but the silent port.
        collector = self.collector()
        settings = collector.settings().replace(":%d/" % collector.port, ":%d/" % silent.port)
        run = self.start(*self.program(settings))
        # The opening report is on its way and will never be answered.
        self.assertTrue(wait_until(lambda: silent.connections, 15), "the opening report was not sent")
        closed = time.monotonic()
        run.click_close()
        self.assertEqual(run.wait(20), 0)
        self.assertLess(time.monotonic() - closed, 10, "the program lingered after its window closed")
        self.assertEqual(len(spool_files()), 1, "the unsent report was not kept")

        # The next start sends it (and its own opening report) to a working
        # endpoint, once, and leaves no spool behind.
        run = self.start(*self.program(collector.settings()))
        self.assertTrue(wait_until(lambda: len(collector.reports()) >= 2, 15))
        self.close(run)
        self.assertEqual(collector.events(), [(MAIN_WINDOW, "1"), (MAIN_WINDOW, "1")])
        self.assertEqual(spool_files(), [])
        run = self.start(*self.program(collector.settings()))
        self.assertTrue(wait_until(lambda: len(collector.reports()) >= 3, 15))
        self.close(run)
        self.assertEqual(len(collector.reports()), 3, "a spooled report was sent twice")

    def test_a_second_instance_sends_nothing(self):
        first_collector = self.collector()
        first = self.start(*self.program(first_collector.settings()))
        self.assertTrue(wait_until(lambda: len(first_collector.requests()) >= 1, 15))

        # A second copy with settings of its own: anything it sent would reach
        # its own collector. It waits for its queue before it ends. What an
        # earlier run spooled is left for the next first instance.
        self.addCleanup(lambda: [os.remove(spool) for spool in spool_files()])
        local = [path for path in glob.glob(os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", "*",
                                                         "AppData", "Local"))
                 if os.path.basename(os.path.dirname(os.path.dirname(path))) != "Public"][0]
        os.makedirs(os.path.join(local, "viru"), exist_ok=True)
        with open(os.path.join(local, "viru", "reports.spool"), "w", encoding="utf-8") as f:
            json.dump({"format": "viru-report-spool", "version": 1,
                       "records": [{"table": "tool_funcuse", "fields": [["funcname", "spooled"]]}]}, f)
        second_collector = self.collector()
        appdir, env = self.program(second_collector.settings())
        second = Viru(appdir, env)
        self.runs.append(second)
        self.assertEqual(second.wait(60), 0)
        self.assertEqual(second_collector.requests(), [])
        self.assertEqual(len(visible_windows()), 1, "the second start showed a window")
        self.assertEqual(len(spool_files()), 1, "the second start took the spool")

        self.assertTrue(first.running())
        self.close(first)
        self.assertEqual(first_collector.events(), [(MAIN_WINDOW, "1")])
        self.assertEqual(len(spool_files()), 1)

    def test_without_valid_settings_or_endpoint_nothing_is_sent_and_the_tool_box_works(self):
        collector = self.collector()
        cases = {
            "no settings file": None,
            "key one character short": collector.settings(key=collector.key[:31]),
            "mask above a byte": collector.settings(mask="300"),
            "empty settings file": "",
            # Complete settings, but nothing listens there: the three
            # attempts fail at once and the program still ends.
            "endpoint refusing connections": collector.settings().replace(
                ":%d/" % collector.port, ":%d/" % unused_port()),
        }
        for name, settings in cases.items():
            with self.subTest(name):
                run = self.start(*self.program(settings))
                try:
                    self.assertTrue(run.click_tile(323), "the tile launched nothing")
                    self.close(run)
                finally:
                    run.kill()
                self.assertEqual(collector.requests(), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
