#!/usr/bin/env python3
"""The layering check itself: a tree with a back edge fails naming the file and
line, the same tree without it passes, and includes of the own layer, of lower
layers and of other files (system headers, tests) never count."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True, timeout=60)


class LayeringCheck(unittest.TestCase):
    def make_tree(self, files):
        root = tempfile.mkdtemp(prefix="layers_")
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        return root

    def test_downward_includes_pass(self):
        root = self.make_tree({
            "base/a.h": "#include <windows.h>\n",
            "ui/resources/r.h": '#include "base/a.h"\n',
            "ui/core/c.cpp": '#include "ui/core/c.h"\n#include "ui/resources/r.h"\n',
            "ui/elements/e.cpp": '#include "ui/host/h.h"\n',
            "services/s.cpp": '#include "base/a.h"\n',
            "app/m.cpp": '#include "services/s.h"\n#include "ui/elements/e.h"\n',
            "tests/t.cpp": '#include "app/m.h"\n',
        })
        result = run(root)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_back_edges_fail_with_file_and_line(self):
        cases = [
            ("ui/resources/skin.h", '#include <string>\n#include "ui/core/bkwindow.h"\n',
             "ui/resources/skin.h:2: ui/resources must not include ui/core/bkwindow.h"),
            ("ui/core/tags.cpp", '#include "ui/elements/bkbasic.h"\n',
             "ui/core/tags.cpp:1: ui/core must not include ui/elements/bkbasic.h"),
            ("services/q.cpp", '#include "ui/resources/bkvalue.h"\n',
             "services/q.cpp:1: services must not include ui/resources/bkvalue.h"),
            ("ui/elements/x.cpp", '  #  include "app/mainwnd.h"\n',
             "ui/elements/x.cpp:1: ui/elements must not include app/mainwnd.h"),
            ("base/p.cpp", '#include "services/s.h"\n',
             "base/p.cpp:1: base must not include services/s.h"),
        ]
        for path, text, message in cases:
            with self.subTest(path=path):
                result = run(self.make_tree({path: text}))
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stdout)

    def test_the_product_tree_has_no_back_edge(self):
        result = run(os.path.join(os.path.dirname(CHECK), "..", ".."))
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
