#!/usr/bin/env python3
"""bkpreview --png with image files that name huge pictures (small on disk):
a skin file beside the program and a storage image of 12000 x 12000 and
20000 x 20000 pixels. Each is refused before it is decoded: the skin draws
its embedded image instead, the storage image draws nothing, and the
program stays within a memory figure far below what one decode costs
(12000 x 12000: 576 MB at four bytes a pixel)."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.environ["VIRU_SOURCE_DIR"], "tests", "support"))
from testimages import uniform_png  # noqa: E402
from wineprocess import find_program_pid, peak_memory_kb  # noqa: E402

PREVIEW = os.path.join(os.environ["VIRU_BUILD_DIR"], "app", "bkpreview.exe")
MEMORY_LIMIT_KB = 300 * 1024
BLUE = (0, 0, 255, 255)

LAYOUT = """<?xml version="1.0" encoding="utf-8"?>
<layer title="hostile" width="140" height="40">
  <body crbg="FFFFFF">
    <img pos="0,0,60,20" skin="picture"/>
    <storageimage pos="80,0,140,40" filepath="%s"/>
  </body>
</layer>
"""
SKINS = """<?xml version="1.0" encoding="utf-8"?>
<skins><skinpng name="picture" src="201"%s/></skins>
"""


def pixel(png, x, y):
    done = subprocess.run(["convert", png, "-depth", "8", "-crop", "1x1+%d+%d" % (x, y), "+repage", "txt:-"],
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    for word in done.stdout.decode().split():
        if word.startswith("#") and len(word) == 9:
            return word[1:]
    return None


class HostileImagesTest(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="bkpreview-hostile-")
        self.addCleanup(shutil.rmtree, self.workdir, True)
        shutil.copy(PREVIEW, self.workdir)

    def render(self, skin_file, storage_file):
        """Renders the layout; returns (exit code, peak KB, seconds, path of the PNG)."""
        with open(os.path.join(self.workdir, "layout.xml"), "w") as f:
            f.write(LAYOUT % storage_file)
        with open(os.path.join(self.workdir, "skins.xml"), "w") as f:
            f.write(SKINS % (' file="%s"' % skin_file if skin_file else ""))
        out = "out-%s.png" % (skin_file or "none")
        started = time.monotonic()
        exe = os.path.join(self.workdir, "bkpreview.exe")
        process = subprocess.Popen(["wine", exe, "--skins", "skins.xml", "--png", out, "layout.xml"],
                                   cwd=self.workdir, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        peak = 0
        program = None
        try:
            # Sampled until the program ends: its peak is read while it lives.
            while process.poll() is None and time.monotonic() - started < 120:
                program = program or find_program_pid(exe)
                peak = max(peak, peak_memory_kb(program))
                time.sleep(0.02)
            code = process.wait(30)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait(10)
        return code, peak, time.monotonic() - started, os.path.join(self.workdir, out)

    def test_huge_image_files_are_not_decoded(self):
        code, _, _, plain = self.render(None, "")
        self.assertEqual(code, 0)
        for side in (12000, 20000):
            with self.subTest(side=side):
                name = "huge%d.png" % side
                uniform_png(os.path.join(self.workdir, name), side, side, BLUE)
                self.assertLess(os.path.getsize(os.path.join(self.workdir, name)), 2 * 1024 * 1024)
                code, peak, seconds, png = self.render(name, name)
                print("%d x %d skin file and storage image: peak %d MB, %.1f s" % (side, side, peak // 1024, seconds))
                self.assertEqual(code, 0)
                self.assertGreater(peak, 0)
                self.assertLess(peak, MEMORY_LIMIT_KB, "bkpreview took %d MB" % (peak // 1024))
                # The skin's embedded image, as without the file; no storage image.
                for x, y in ((10, 10), (30, 10), (50, 10)):
                    self.assertEqual(pixel(png, x, y), pixel(plain, x, y), "skin at %d,%d" % (x, y))
                self.assertEqual(pixel(png, 110, 20), "FFFFFFFF")


if __name__ == "__main__":
    unittest.main(verbosity=2)
