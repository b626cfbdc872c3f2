#!/usr/bin/env python3
"""The layering check itself: a tree with a back edge (between layers, or from
one element family into another's inner files) fails naming the file and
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
            # Between layers, and out of the product.
            ("ui/resources/skin.h", '#include <string>\n#include "ui/core/bkwindow.h"\n',
             "ui/resources/skin.h:2: ui/resources must not include ui/core/bkwindow.h"),
            ("ui/core/tags.cpp", '#include "ui/elements/basic/bkbasic.h"\n',
             "ui/core/tags.cpp:1: ui/core must not include ui/elements/basic/bkbasic.h"),
            ("services/q.cpp", '#include "ui/resources/bkvalue.h"\n',
             "services/q.cpp:1: services must not include ui/resources/bkvalue.h"),
            ("ui/elements/x.cpp", '  #  include "app/mainwnd.h"\n',
             "ui/elements/x.cpp:1: ui/elements must not include app/mainwnd.h"),
            ("base/p.cpp", '#include "services/s.h"\n',
             "base/p.cpp:1: base must not include services/s.h"),
            ("app/w.cpp", '#include "tests/support/testhost.h"\n',
             "app/w.cpp:1: app must not include tests/support/testhost.h"),
            # Another family's inner file.
            ("ui/elements/value/bkprogress.cpp", '#include "ui/elements/richtext/bkrichmarkup.h"\n',
             "ui/elements/value/bkprogress.cpp:1: ui/elements/value must not include "
             "ui/elements/richtext/bkrichmarkup.h"),
            # The shared folder stays below the families.
            ("ui/elements/common/bkdrawhelpers.h", '#include "ui/elements/basic/bkbasic.h"\n',
             "ui/elements/common/bkdrawhelpers.h:1: ui/elements/common must not include "
             "ui/elements/basic/bkbasic.h"),
            # The tag rows sit above every family.
            ("ui/elements/tab/bktabctrl.cpp", '#include "ui/elements/bkelementtags.h"\n',
             "ui/elements/tab/bktabctrl.cpp:1: ui/elements/tab must not include ui/elements/bkelementtags.h"),
            ("ui/elements/bkelementtags.cpp", '#include "ui/elements/list/bklistextents.h"\n',
             "ui/elements/bkelementtags.cpp:1: ui/elements/(top) must not include "
             "ui/elements/list/bklistextents.h"),
            # Neither the tool box nor the previewer.
            ("ui/elements/list/bklistwnd.cpp", '#include "app/mainwnd.h"\n',
             "ui/elements/list/bklistwnd.cpp:1: ui/elements must not include app/mainwnd.h"),
            ("ui/elements/richtext/bkrichtext.cpp", '#include "tools/bkpreview/previewwnd.h"\n',
             "ui/elements/richtext/bkrichtext.cpp:1: ui/elements must not include tools/bkpreview/previewwnd.h"),
            ("ui/elements/gauges/bkgauge.cpp", "// no includes\n",
             "ui/elements/gauges/bkgauge.cpp: ui/elements/gauges is no element family folder"),
        ]
        for path, text, message in cases:
            with self.subTest(path=path):
                result = run(self.make_tree({path: text}))
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stdout)

    def test_families_use_their_own_folder_common_and_offered_headers(self):
        root = self.make_tree({
            "ui/elements/bkelementtags.cpp":
                '#include "ui/elements/bkelementtags.h"\n#include "ui/elements/list/bklist.h"\n',
            "ui/elements/common/bkdrawhelpers.cpp": '#include "ui/elements/common/bkdrawhelpers.h"\n',
            "ui/elements/list/bklistwnd.cpp":
                '#include "ui/elements/list/bklistextents.h"\n#include "ui/elements/common/bkelementnotify.h"\n',
            "ui/elements/drawing/bkdrawing.h": '#include "ui/elements/basic/bkbasic.h"\n',
            "ui/elements/composite/bkscrollwnd.cpp":
                '#include "ui/elements/list/bkviewsurface.h"\n#include "ui/elements/list/bklistmouse.h"\n',
            "app/m.cpp": '#include "ui/elements/list/bklistextents.h"\n',
        })
        result = run(root)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_product_tree_has_no_back_edge(self):
        result = run(os.path.join(os.path.dirname(CHECK), "..", ".."))
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
