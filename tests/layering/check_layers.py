#!/usr/bin/env python3
"""Fails when a product source includes a header of a layer above its own.

The layers, lowest first; each may include itself and the layers it names:
    base          -
    services      base
    ui/resources  base
    ui/core       base, ui/resources
    ui/host       base, ui/resources, ui/core
    ui/elements   base, ui/resources, ui/core, ui/host
    app           everything above
tools/ and tests/ may include anything and are not read.

Usage: check_layers.py [ROOT]   (ROOT: the source tree, default: this repo)
Prints one line per back edge, "file:line: <layer> must not include <header>",
and exits 1 when there is any.
"""
import os
import re
import sys

ALLOWED = {
    "base": set(),
    "services": {"base"},
    "ui/resources": {"base"},
    "ui/core": {"base", "ui/resources"},
    "ui/host": {"base", "ui/resources", "ui/core"},
    "ui/elements": {"base", "ui/resources", "ui/core", "ui/host"},
    "app": {"base", "services", "ui/resources", "ui/core", "ui/host", "ui/elements"},
}
# Longest first, so "ui/core/x.h" is not taken for a layer "ui".
LAYERS = sorted(ALLOWED, key=len, reverse=True)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".rc", ".inl")


def layer_of(path):
    for layer in LAYERS:
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def check(root):
    problems = []
    for layer in ALLOWED:
        top = os.path.join(root, layer)
        for directory, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                # ui/elements/x.h lives in ui/elements even though "ui" is no layer.
                own = layer_of(relative)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = layer_of(match.group(1))
                        if target is None or target == own or target in ALLOWED[own]:
                            continue
                        problems.append(f"{relative}:{number}: {own} must not include {match.group(1)}")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    problems = check(os.path.abspath(root))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) point to a higher layer", file=sys.stderr)
        return 1
    print("layers: no back edge")
    return 0


if __name__ == "__main__":
    sys.exit(main())
