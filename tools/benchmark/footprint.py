#!/usr/bin/env python3
"""The tool box as a user gets it, measured from outside beside a bare program
with the same window in its own executable, both stripped, under the same
Wine session:
- start to visible window: from starting `wine PROGRAM` to X showing its
  window, the programs alternating, each run a fresh process; with
  BARE-GDIPLUS.exe (the bare program after loading GDI+ and the image codecs)
  also that one, without a target: how much of the gap is the system's cost
  of the libraries that drawing pictures with GDI+ needs;
- memory 5 s after start: the private dirty pages the kernel counts for the
  program's own Linux process (summed over /proc/PID/smaps) and its peak
  resident size, with where the difference goes.
  footprint.py [--json] [--runs N] VIRU.exe BARE.exe CLOSE-WINDOW.exe [BARE-GDIPLUS.exe]
Every process it starts it ends again."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "support"))
from figure_sheet import FigureSheet  # noqa: E402
from wineprocess import find_program_pid  # noqa: E402

WINDOW_WAIT_S = 30
SETTLE_S = 5
# The tool box's window and its shadow window, 32-bit pixels each.
BACK_BUFFER_KB = 850 * 580 * 4 / 1024
SHADOW_KB = 874 * 604 * 4 / 1024

# Mapped files by what they are; the rest of a process is anonymous memory.
GROUPS = [
    ("GDI+", ("gdiplus",)),
    ("HTTP/TLS libraries", ("ws2_32", "crypt32", "bcrypt", "secur32", "schannel", "gnutls", "nettle", "hogweed",
                            "gmp", "p11-kit", "tasn1", "idn2", "unistring", "ffi", "rsaenh", "ncrypt", "dnsapi",
                            "iphlpapi", "nsi", "winhttp", "wininet", "netapi32", "mswsock", "msasn1", "dssenh")),
    ("fonts", (".ttf", ".ttc", ".otf", ".fon", "fontconfig", "freetype")),
    ("images and shell", ("windowscodecs", "propsys", "shell32", "shcore", "libpng", "libjpeg")),
    ("accessibility", ("oleacc",)),
]


def group_of(path):
    lowered = path.lower()
    for name, needles in GROUPS:
        if any(needle in lowered for needle in needles):
            return name
    if path.startswith("[stack"):
        return "thread stacks"
    if not path or path.startswith("["):
        return "anonymous (heap, pixels, stacks)"
    return "other modules"


def memory_of(pid):
    """(private dirty KB, peak resident KB, {group: private dirty KB}, threads)."""
    groups = {}
    total = 0
    path = ""
    try:
        with open("/proc/%d/smaps" % pid) as f:
            for line in f:
                fields = line.split()
                if not fields:
                    continue
                if "-" in fields[0] and not fields[0].endswith(":"):
                    path = " ".join(fields[5:]) if len(fields) > 5 else ""
                elif fields[0] == "Private_Dirty:":
                    kb = int(fields[1])
                    total += kb
                    name = group_of(path)
                    groups[name] = groups.get(name, 0) + kb
        peak = 0
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    peak = int(line.split()[1])
        threads = len(os.listdir("/proc/%d/task" % pid))
    except OSError:
        return None
    return total, peak, groups, threads


def visible(title):
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10)
    return bool(done.stdout.split())


class Program:
    def __init__(self, exe, title, closer):
        self.exe, self.title, self.closer = exe, title, closer

    def start(self):
        """Starts it; returns (process, seconds to its visible window or None)."""
        begin = time.monotonic()
        process = subprocess.Popen(["wine", self.exe], cwd=os.path.dirname(self.exe), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        while time.monotonic() - begin < WINDOW_WAIT_S and process.poll() is None:
            if visible(self.title):
                return process, time.monotonic() - begin
            time.sleep(0.002)
        return process, None

    def stop(self, process):
        subprocess.run(["wine", self.closer, self.title], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        try:
            process.wait(20)
        except subprocess.TimeoutExpired:
            pid = find_program_pid(self.exe)
            if pid:
                os.kill(pid, 9)
            process.kill()
            process.wait(10)
        # The program's own process outlives the launcher by a moment.
        deadline = time.monotonic() + 10
        while find_program_pid(self.exe) and time.monotonic() < deadline:
            time.sleep(0.05)


def main(argv):
    as_json = "--json" in argv
    args = [a for a in argv if a != "--json"]
    runs = 9
    if "--runs" in args:
        at = args.index("--runs")
        runs = int(args[at + 1])
        del args[at:at + 2]
    viru_exe, bare_exe, closer = args[:3]
    gdiplus_exe = args[3] if len(args) > 3 else None
    sheet = FigureSheet(as_json)
    workdir = tempfile.mkdtemp(prefix="viru-footprint-")
    try:
        # The program from a directory of its own, as installed (no report
        # settings: reporting is off, as in the build directory).
        appdir = os.path.join(workdir, "viru")
        os.makedirs(os.path.join(appdir, "data"))
        shutil.copy(viru_exe, os.path.join(appdir, "viru.exe"))
        data = os.path.join(os.path.dirname(viru_exe), "data", "dpiconfig.ini")
        if os.path.exists(data):
            shutil.copy(data, os.path.join(appdir, "data"))
        bare_dir = os.path.join(workdir, "bare")
        os.makedirs(bare_dir)
        shutil.copy(bare_exe, os.path.join(bare_dir, "viru-bare.exe"))
        programs = [Program(os.path.join(appdir, "viru.exe"), "viru", closer),
                    Program(os.path.join(bare_dir, "viru-bare.exe"), "viru-bare", closer)]
        if gdiplus_exe:
            shutil.copy(gdiplus_exe, os.path.join(bare_dir, "viru-bare-gdiplus.exe"))
            programs.append(Program(os.path.join(bare_dir, "viru-bare-gdiplus.exe"), "viru-bare-gdiplus", closer))

        times = [[] for _ in programs]
        memory = [None, None]
        for run in range(runs + 1):   # the first pair only warms the caches
            for kind, program in enumerate(programs):
                process, shown = program.start()
                try:
                    if shown is None:
                        continue
                    if run > 0:
                        times[kind].append(shown * 1000)
                    if run == 1 and kind < 2:
                        time.sleep(SETTLE_S - min(shown, SETTLE_S))
                        pid = find_program_pid(program.exe)
                        memory[kind] = memory_of(pid) if pid else None
                finally:
                    program.stop(process)
        report(sheet, times, memory)
    finally:
        shutil.rmtree(workdir, True)


def report(sheet, times, memory):
    sheet.heading("the real program from outside (stripped viru.exe against a bare program, alternating)")
    if times[0] and times[1]:
        ours, bare = statistics.median(times[0]), statistics.median(times[1])
        pairs = list(zip(times[0], times[1]))
        ratios = sorted(a / b for a, b in pairs)
        sheet.figure("start to visible window", ours, "ms", "<= 1.05x bare", ours <= 1.05 * bare,
                     "bare %.1f ms, %.2fx; %d pairs, pair ratios %.2f-%.2fx, worst pair %.2fx"
                     % (bare, ours / bare, len(pairs), ratios[0], ratios[-1], ratios[-1]))
        if len(times) > 2 and times[2]:
            system = statistics.median(times[2])
            gap, cost = ours - bare, system - bare
            if gap <= 0:
                share = "the tool box has no gap to explain"
            elif cost <= 0:
                share = "none of the tool box's gap in these runs"
            else:
                share = "%.0f %% of the tool box's gap" % min(100.0, 100 * cost / gap)
            sheet.figure("  bare program loading GDI+ and codecs", system, "ms",
                         note="%.2fx bare, %+.1f ms: %s" % (system / bare, cost, share))
    else:
        sheet.figure("start to visible window", None, "ms", "<= 1.05x bare", None, "a window did not appear")
    if memory[0] and memory[1]:
        (ours, ours_peak, ours_groups, ours_threads), (bare, bare_peak, bare_groups, _) = memory
        sheet.figure("private dirty 5 s after start", ours / 1024, "MB", "<= bare + 4 MB", ours <= bare + 4 * 1024,
                     "bare %.1f MB, +%.1f MB" % (bare / 1024, (ours - bare) / 1024))
        sheet.figure("peak resident", ours_peak / 1024, "MB", note="bare %.1f MB" % (bare_peak / 1024))
        sheet.line("    where the difference goes (MB; the pixel buffers are what they need, inside the anonymous memory):")
        sheet.line("      window back buffer %.2f, shadow pixels %.2f" % (BACK_BUFFER_KB / 1024, SHADOW_KB / 1024))
        for name in sorted(set(ours_groups) | set(bare_groups)):
            delta = ours_groups.get(name, 0) - bare_groups.get(name, 0)
            sheet.line("      %-34s %+7.2f  (%.2f against %.2f)" % (name, delta / 1024, ours_groups.get(name, 0) / 1024,
                                                               bare_groups.get(name, 0) / 1024))
        sheet.line("      threads of the tool box: %d" % ours_threads)
    else:
        sheet.figure("private dirty 5 s after start", None, "MB", "<= bare + 4 MB", None, "not measured")


if __name__ == "__main__":
    main(sys.argv[1:])
