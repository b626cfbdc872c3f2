#!/usr/bin/env python3
"""Fails when a product source includes a header of a layer above its own, or,
inside ui/elements, a header another element family keeps to itself.

The layers, lowest first; each may include itself and the layers it names:
    base          -
    services      base
    ui/resources  base
    ui/core       base, ui/resources
    ui/host       base, ui/resources, ui/core
    ui/elements   base, ui/resources, ui/core, ui/host
    app           everything above
tools/, tests/ and examples/ may include anything and are not read; no
product source includes them.

Inside ui/elements every element family has a folder (basic, dlgbtn, list,
richtext, tab, drawing, value, composite) and common/ holds what several
families share. A family may include its own folder, common/ and the headers
another family offers (its family header; the list also offers its view
surface and pointer routing, which the scroll window is built on); common/
includes no family; the tag rows at the top of ui/elements include the
families through the same headers, and nothing inside a family includes
them. A source in a folder of ui/elements that is no family is reported too.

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
# Folders that are not the product: the product never includes them.
NOT_PRODUCT = ("tools", "tests", "examples")

ELEMENTS = "ui/elements"
COMMON = "common"
# The headers each family offers the others.
FAMILY_HEADERS = {
    "basic": {"bkbasic.h"},
    "dlgbtn": {"bkdlgbtn.h"},
    "list": {"bklist.h", "bkviewsurface.h", "bklistmouse.h"},
    "richtext": {"bkrichtext.h", "bkrichtext2.h"},
    "tab": {"bktabctrl.h"},
    "drawing": {"bkdrawing.h"},
    "value": {"bkvaluectrl.h"},
    "composite": {"bkcomposite.h"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".rc", ".inl")


def layer_of(path):
    for layer in LAYERS:
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def family_of(path):
    """The folder below ui/elements that holds `path` ("" for the top), or None
    for a path outside ui/elements."""
    if not path.startswith(ELEMENTS + "/"):
        return None
    parts = path[len(ELEMENTS) + 1:].split("/")
    return parts[0] if len(parts) > 1 else ""


def family_problem(own_path, target):
    """Why a source of a known folder of ui/elements may not include `target`,
    or None."""
    own = family_of(own_path)
    wanted = family_of(target)
    if wanted is None or wanted == own or wanted == COMMON:
        return None
    name = target.rsplit("/", 1)[1]
    if own != COMMON and wanted in FAMILY_HEADERS and name in FAMILY_HEADERS[wanted]:
        return None
    return f"{ELEMENTS}/{own or '(top)'} must not include {target}"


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
                folder = family_of(relative)
                if folder not in (None, "", COMMON) and folder not in FAMILY_HEADERS:
                    problems.append(f"{relative}: {ELEMENTS}/{folder} is no element family folder")
                    continue
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        included = match.group(1)
                        if included.split("/", 1)[0] in NOT_PRODUCT:
                            problems.append(f"{relative}:{number}: {own} must not include {included}")
                            continue
                        target = layer_of(included)
                        if target is not None and target != own and target not in ALLOWED[own]:
                            problems.append(f"{relative}:{number}: {own} must not include {included}")
                            continue
                        if own == ELEMENTS:
                            problem = family_problem(relative, included)
                            if problem:
                                problems.append(f"{relative}:{number}: {problem}")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    problems = check(os.path.abspath(root))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) or file(s) break the layering", file=sys.stderr)
        return 1
    print("layers: no back edge")
    return 0


if __name__ == "__main__":
    sys.exit(main())
