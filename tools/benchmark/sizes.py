#!/usr/bin/env python3
"""Prints the stripped size of a program and what each library adds to it,
read from the linker's map: the bytes each input file puts into the sections
that land in the file (code, read-only data, data, unwind tables).
  sizes.py [--json] NAME=STRIPPED.exe:PROGRAM.map[:LIMIT_MB] ...
With --json, one figure a line for each program that has a limit."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figure_sheet import FigureSheet  # noqa: E402

# Output sections that take room in the file; .bss takes none.
FILE_SECTIONS = {".text", ".rdata", ".data", ".pdata", ".xdata", ".idata", ".CRT", ".tls", ".rsrc"}

GROUPS = [
    ("framework", re.compile(r"libbkwin[a-z_]*\.a$")),
    ("TinyXML", re.compile(r"libtinyxml\.a$")),
    ("HTTP", re.compile(r"libcurl\.a$")),
    ("crypto", re.compile(r"libcrypto\.a$")),
    ("runtime", re.compile(r"libstdc\+\+|libgcc|libmingw|libmsvcrt|libpthread|libwinpthread|crt2|crtbegin|crtend|libmoldname|/crt[a-z0-9]*\.o$")),
    ("system imports", re.compile(r"/lib(kernel32|user32|gdi32|gdiplus|advapi32|ole32|oleaut32|oleacc|shell32|shlwapi|comctl32|uuid|uxtheme|version|windowscodecs|msimg32|ntdll|psapi|ws2_32|crypt32|bcrypt|secur32)[a-z_]*\.a$|delayimp")),
]

INPUT = re.compile(r"^\s+(\S+)?\s+0x[0-9a-fA-F]+\s+0x([0-9a-fA-F]+)\s+(\S.*)$")
OUTPUT = re.compile(r"^(\.[A-Za-z_.$]+)\s")


def group_of(path):
    archive = path.split("(")[0]
    for name, pattern in GROUPS:
        if pattern.search(archive):
            return name
    return "program" if archive.endswith(".obj") or archive.endswith(".o") or archive.endswith(".res") else "other"


def contributions(map_path):
    sums = {}
    section = None
    in_map = False
    with open(map_path, errors="replace") as f:
        for line in f:
            if line.startswith("Linker script and memory map"):
                in_map = True
                continue
            if not in_map:
                continue
            out = OUTPUT.match(line)
            if out:
                section = out.group(1)
                continue
            if section not in FILE_SECTIONS:
                continue
            # An input section: its name, then address, size and file (a
            # long name stands on a line of its own, the rest on the next).
            m = INPUT.match(line.rstrip("\n"))
            if m and not (m.group(1) or "").startswith("*"):
                name = group_of(m.group(3).strip())
                sums[name] = sums.get(name, 0) + int(m.group(2), 16)
    return sums


def main(argv):
    sheet = FigureSheet("--json" in argv)
    sheet.heading("size (stripped executables; what each library puts into their sections)")
    for argument in (a for a in argv if a != "--json"):
        name, rest = argument.split("=", 1)
        parts = rest.split(":")
        exe, map_path = parts[0], parts[1]
        limit = float(parts[2]) if len(parts) > 2 and parts[2] else None
        target = None if limit is None else "<= %g MB" % limit
        if not os.path.exists(exe):
            sheet.figure("stripped " + name, None, "MB", target, None, "not built")
            continue
        size_mb = os.path.getsize(exe) / 1e6
        sums = contributions(map_path) if os.path.exists(map_path) else {}
        # Shares under 10 kB get a third decimal, so that a library that adds
        # a few kilobytes does not read as absent.
        note = ", ".join("%s %.*f" % (k, 2 if v >= 10000 else 3, v / 1e6)
                         for k, v in sorted(sums.items(), key=lambda kv: -kv[1]))
        sheet.figure("stripped " + name, size_mb, "MB", target, None if limit is None else size_mb <= limit,
                     ("MB: " + note) if note else None)


if __name__ == "__main__":
    main(sys.argv[1:])
