#!/usr/bin/env python3
"""viru.exe against hostile files in its own directory: scaled images that
name huge sizes, many scaled images within the bound, DPI settings with absurd rates, report settings longer than
their reader. Each case starts the real program from a directory of its own
and checks that its window comes up at its normal size, in normal time and
memory, and that it closes with exit code 0."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.join(os.environ["VIRU_SOURCE_DIR"], "tests", "support"))
from collector_process import program_directory  # noqa: E402
from wineprocess import find_program_pid, peak_memory_kb  # noqa: E402

BUILD = os.environ["VIRU_BUILD_DIR"]
VIRU = os.path.join(BUILD, "app", "viru.exe")
CLOSER = os.path.join(BUILD, "tools", "close-window", "close-window.exe")
IMAGE_IDS = [100, 101, 103, 104] + list(range(201, 212))
# Far above what the program needs (it peaks well under 100 MB here) and far
# below what one decoded 12000 by 12000 image costs (576 MB).
MEMORY_LIMIT_KB = 300 * 1024
START_LIMIT_S = 10


def huge_png(path, width, height):
    """A valid, fully transparent RGBA PNG of that size, small on disk: the
    rows are compressed as they are made."""
    compressor = zlib.compressobj(9)
    row = b"\0" * (1 + 4 * width)
    parts = [compressor.compress(row) for _ in range(height)]
    data = b"".join(parts) + compressor.flush()

    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def windows_of(pid):
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^viru$"], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return done.stdout.decode().split()


def size_of(window):
    done = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    geometry = dict(line.split("=", 1) for line in done.stdout.decode().split())
    return int(geometry["WIDTH"]), int(geometry["HEIGHT"])


class HostileFilesTest(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="viru-hostile-")
        self.addCleanup(shutil.rmtree, self.workdir, True)

    def run_program(self, files):
        """Starts viru.exe from a directory holding `files` (relative path ->
        bytes or a writer function); returns (window size, seconds to the
        window, peak memory in KB) and closes the program again."""
        appdir = program_directory(self.workdir, VIRU)
        for name, content in files.items():
            path = os.path.join(appdir, *name.split("\\"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if callable(content):
                content(path)
            else:
                with open(path, "wb") as f:
                    f.write(content)
        started = time.monotonic()
        exe = os.path.join(appdir, "viru.exe")
        process = subprocess.Popen(["wine", exe], cwd=appdir,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = None
            peak = 0
            program = None
            while time.monotonic() - started < 60 and process.poll() is None:
                program = program or find_program_pid(exe)
                peak = max(peak, peak_memory_kb(program))
                found = windows_of(process.pid)
                if found:
                    window = found[0]
                    break
                time.sleep(0.05)
            shown = time.monotonic() - started
            self.assertIsNotNone(window, "the tool box window did not appear")
            time.sleep(1)  # the first paint draws every image
            peak = max(peak, peak_memory_kb(program or find_program_pid(exe)))
            size = size_of(window)
            subprocess.run(["wine", CLOSER, "viru"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
            self.assertEqual(process.wait(30), 0)
            return size, shown, peak
        finally:
            if process.poll() is None:
                process.kill()
                process.wait(10)

    def check_normal_start(self, result, size):
        window, shown, peak = result
        self.assertEqual(window, size)
        self.assertLess(shown, START_LIMIT_S, "the window took %.1f s" % shown)
        self.assertGreater(peak, 0)
        self.assertLess(peak, MEMORY_LIMIT_KB, "the program took %d MB" % (peak // 1024))

    def test_scaled_images_of_huge_sizes_are_refused(self):
        dpi = b"[basesetting]\r\nswitch=1\r\ndebug=1\r\ndebugdpi=144\r\nsupportprocess=viru\r\n"
        huge = os.path.join(self.workdir, "huge.png")
        huge_png(huge, 12000, 12000)
        self.assertLess(os.path.getsize(huge), 1024 * 1024)
        files = {"data\\dpiconfig.ini": dpi}
        for image in IMAGE_IDS:
            files["data\\dpiimg\\1.5\\viru\\%d_1.5.png" % image] = lambda path: shutil.copy(huge, path)
        # The unscaled images stand in, scaled by the skins: the window still
        # has its 1.5 size.
        result = self.run_program(files)
        print("15 scaled images of 12000 x 12000: peak %d MB" % (result[2] // 1024))
        self.check_normal_start(result, (1275, 870))

    def test_scaled_images_within_the_bound_stop_at_the_pools_total(self):
        # Each 4000 x 3900 image is within the bound (62 MB decoded); the
        # fifteen together would be 936 MB. Past the pools' total the
        # unscaled images stand in.
        dpi = b"[basesetting]\r\nswitch=1\r\ndebug=1\r\ndebugdpi=144\r\nsupportprocess=viru\r\n"
        big = os.path.join(self.workdir, "big.png")
        huge_png(big, 4000, 3900)
        files = {"data\\dpiconfig.ini": dpi}
        for image in IMAGE_IDS:
            files["data\\dpiimg\\1.5\\viru\\%d_1.5.png" % image] = lambda path: shutil.copy(big, path)
        result = self.run_program(files)
        print("15 scaled images of 4000 x 3900: peak %d MB, window after %.1f s" % (result[2] // 1024, result[1]))
        self.check_normal_start(result, (1275, 870))

    def test_absurd_scale_rates_are_ignored(self):
        for rates in (b"1.0|100", b"1.0|40000000", b"1.0|inf|nan|-3"):
            with self.subTest(rates.decode()):
                dpi = b"[basesetting]\r\nswitch=1\r\ndebug=1\r\ndebugdpi=9600\r\nsupportprocess=viru\r\nsupportrate=" \
                    + rates + b"\r\n"
                self.check_normal_start(self.run_program({"data\\dpiconfig.ini": dpi}), (850, 580))

    def test_report_settings_longer_than_their_reader_turn_reporting_off(self):
        settings = (b"[report]\r\nurl=http://127.0.0.1:9/u/v0" + b"a" * (10 * 1024 * 1024)
                    + b"\r\nmask=0x" + b"0" * 2100 + b"5A\r\nkey=" + b"k" * 32 + b"\r\n")
        self.check_normal_start(self.run_program({"data\\report.ini": settings}), (850, 580))


if __name__ == "__main__":
    unittest.main(verbosity=2)
