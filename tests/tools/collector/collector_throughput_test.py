#!/usr/bin/env python3
"""tools/collector/throughput.py, briefly: every run stores rows and no
request fails, on SQLite and (where it can be installed) PostgreSQL."""
import json
import os
import subprocess
import sys
import unittest

from collector_client import TOOLS, throwaway_cluster

SCRIPT = os.path.join(TOOLS, "throughput.py")


class ThroughputScriptTest(unittest.TestCase):
    def test_every_run_stores_rows(self):
        databases = "sqlite" if throwaway_cluster.missing() else "sqlite,postgresql"
        done = subprocess.run([sys.executable, SCRIPT, "--seconds", "1", "--senders", "1,4", "--collectors", "1,2",
                               "--databases", databases, "--json"], capture_output=True, text=True, timeout=240)
        self.assertEqual(done.returncode, 0, done.stderr)
        figures = [json.loads(line) for line in done.stdout.splitlines()]
        expected = [("sqlite", 1, 1), ("sqlite", 1, 4)]
        if databases != "sqlite":
            expected += [("postgresql", c, s) for c in (1, 2) for s in (1, 4)]
        self.assertEqual([(f["database"], f["collectors"], f["senders"]) for f in figures], expected)
        for figure in figures:
            with self.subTest(figure=figure):
                self.assertGreater(figure["rows"], 0)
                self.assertEqual(figure["failed"], 0)
                # One row per answered report, none lost and none twice.
                self.assertEqual(figure["rows"], figure["answered"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
