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
import struct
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
PAGE = 4096
# Wine's heaps start with this signature 16 bytes into their first page.
HEAP_SIGNATURE = bytes.fromhex("eeffeeff")
# Above this the Linux side maps its own memory; below lies the Windows address space.
UNIX_SIDE = 0x7f0000000000


def page_rounded(kb):
    return -(-int(kb * 1024) // PAGE) * PAGE


def group_of(path, exe):
    lowered = path.lower()
    if exe and lowered == exe.lower():
        return "the program's image"
    for name, needles in GROUPS:
        if any(needle in lowered for needle in needles):
            return name
    if path == "[heap]":
        return "Linux-side heap (fontconfig, FreeType, X11)"
    if path.startswith("[stack"):
        return "thread stacks"
    return "other modules"


def thread_stack_pointers(pid):
    """The Linux-side stack pointer of each thread blocked in a call; Wine runs
    that side on a stack next to the thread's Windows stack."""
    pointers = []
    try:
        for tid in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/syscall" % (pid, tid)) as f:
                fields = f.read().split()
            if len(fields) >= 8:
                pointers.append(int(fields[-2], 16))
    except (OSError, ValueError):
        pass
    return pointers


def anonymous_kind(start, end, stacks, memory):
    """What an anonymous region of the Windows address space holds, by its
    size, the threads' stacks and its first bytes."""
    size = end - start
    if size == page_rounded(BACK_BUFFER_KB):
        return "pixels: window back buffer"
    if size == page_rounded(SHADOW_KB):
        return "pixels: shadow"
    if any(start <= sp < end for sp in stacks):
        return "thread stacks"
    if memory is not None:
        try:
            memory.seek(start)
            if memory.read(32)[16:20] == HEAP_SIGNATURE:
                return "Windows heaps"
        except (OSError, ValueError, OverflowError):
            pass
    return "other Windows memory (icons, DIB sections, TEBs)"


def image_span(regions, exe):
    """(start, end) of the program's image: from its header page, the size the
    header gives. Wine copies an image it cannot map from the file into
    anonymous memory there."""
    if not exe:
        return None
    for start, _end, path, _kb in regions:
        if path == exe:
            try:
                with open(exe, "rb") as f:
                    header = f.read(4096)
                pe = struct.unpack_from("<I", header, 0x3C)[0]
                return start, start + struct.unpack_from("<I", header, pe + 24 + 56)[0]
            except (OSError, struct.error):
                return None
    return None


def memory_of(pid, exe=None):
    """(private dirty KB, peak resident KB, {group: private dirty KB}, threads)."""
    groups = {}
    total = 0
    regions = []
    try:
        with open("/proc/%d/smaps" % pid) as f:
            for line in f:
                fields = line.split()
                if not fields:
                    continue
                if "-" in fields[0] and not fields[0].endswith(":"):
                    start, end = (int(part, 16) for part in fields[0].split("-"))
                    regions.append([start, end, " ".join(fields[5:]) if len(fields) > 5 else "", 0])
                elif fields[0] == "Private_Dirty:" and regions:
                    regions[-1][3] = int(fields[1])
        peak = 0
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    peak = int(line.split()[1])
        threads = len(os.listdir("/proc/%d/task" % pid))
    except OSError:
        return None
    stacks = thread_stack_pointers(pid)
    image = image_span(regions, exe)
    try:
        memory = open("/proc/%d/mem" % pid, "rb")
    except OSError:
        memory = None
    try:
        for start, end, path, kb in regions:
            if not kb:
                continue
            total += kb
            if path and not path.startswith("["):
                name = group_of(path, exe)
            elif path == "[heap]" or path.startswith("[stack"):
                name = group_of(path, exe)
            elif image and image[0] <= start < image[1]:
                name = "the program's image"
            elif start >= UNIX_SIDE:
                name = "Linux-side mappings (its threads, X11)"
            else:
                name = anonymous_kind(start, end, stacks, memory)
            groups[name] = groups.get(name, 0) + kb
    finally:
        if memory:
            memory.close()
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


def copy_settled(source, target):
    """Copies a program and writes it to disk before it runs: the kernel counts
    a mapped file's pages that are not yet written back as private dirty, so a
    fresh copy would count its whole image as the program's memory."""
    shutil.copy(source, target)
    with open(target, "rb+") as f:
        os.fsync(f.fileno())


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
        copy_settled(viru_exe, os.path.join(appdir, "viru.exe"))
        data = os.path.join(os.path.dirname(viru_exe), "data", "dpiconfig.ini")
        if os.path.exists(data):
            shutil.copy(data, os.path.join(appdir, "data"))
        bare_dir = os.path.join(workdir, "bare")
        os.makedirs(bare_dir)
        copy_settled(bare_exe, os.path.join(bare_dir, "viru-bare.exe"))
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
                        memory[kind] = memory_of(pid, os.path.abspath(program.exe)) if pid else None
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
        (ours, ours_peak, ours_groups, ours_threads), (bare, bare_peak, bare_groups, bare_threads) = memory
        sheet.figure("private dirty 5 s after start", ours / 1024, "MB", "<= bare + 4 MB", ours <= bare + 4 * 1024,
                     "bare %.1f MB, +%.1f MB" % (bare / 1024, (ours - bare) / 1024))
        sheet.figure("peak resident", ours_peak / 1024, "MB", note="bare %.1f MB" % (bare_peak / 1024))
        sheet.line("    where the difference goes (MB: the tool box, the bare program; the pixel buffers need %.2f"
                   " and %.2f):" % (BACK_BUFFER_KB / 1024, SHADOW_KB / 1024))
        # The pixel rows always show, at 0 when a buffer is not kept.
        names = set(ours_groups) | set(bare_groups) | {"pixels: window back buffer", "pixels: shadow"}
        for name in sorted(names, key=lambda n: (bare_groups.get(n, 0) - ours_groups.get(n, 0), n)):
            delta = ours_groups.get(name, 0) - bare_groups.get(name, 0)
            sheet.line("      %-48s %+7.2f  (%.2f against %.2f)" % (name, delta / 1024, ours_groups.get(name, 0) / 1024,
                                                               bare_groups.get(name, 0) / 1024))
        sheet.line("      threads: the tool box %d, the bare program %d" % (ours_threads, bare_threads))
    else:
        sheet.figure("private dirty 5 s after start", None, "MB", "<= bare + 4 MB", None, "not measured")


if __name__ == "__main__":
    main(sys.argv[1:])
