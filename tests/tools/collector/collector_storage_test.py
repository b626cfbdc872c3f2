#!/usr/bin/env python3
"""The statistics service's storage: the schema and its version in SQLite,
the migration of a database made before the version table, and PostgreSQL:
the same schema, two collectors on one throw-away cluster, a replayed
record stored once whichever collector gets it, one transaction per
request, and a database that goes away and comes back."""
import os
import sqlite3
import tempfile
import threading
import unittest

from collector_client import Collector, report, throwaway_cluster

MISSING = throwaway_cluster.missing()

# The tables as the first collector made them, without a version table.
FIRST_SCHEMA = """
CREATE TABLE requests (id INTEGER PRIMARY KEY, received REAL NOT NULL, method TEXT NOT NULL, path TEXT NOT NULL,
    headers TEXT NOT NULL, body BLOB NOT NULL, signature TEXT, index_code TEXT, status INTEGER NOT NULL);
CREATE TABLE reports (id INTEGER PRIMARY KEY, request_id INTEGER NOT NULL REFERENCES requests(id),
    received REAL NOT NULL, table_name TEXT NOT NULL, body TEXT NOT NULL);
CREATE TABLE fields (report_id INTEGER NOT NULL REFERENCES reports(id), position INTEGER NOT NULL,
    key TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE deliveries (client_id TEXT PRIMARY KEY, request_id INTEGER NOT NULL REFERENCES requests(id),
    digest TEXT NOT NULL);
INSERT INTO requests VALUES (1, 1767225600.5, 'POST', '/u/v0', '[]', x'00', 's', 'tool_funcuse', 200);
INSERT INTO reports VALUES (1, 1, 1767225600.5, 'tool_funcuse', '{"clienttime":"1767139200","funcname":"a"}');
INSERT INTO fields VALUES (1, 0, 'clienttime', '1767139200'), (1, 1, 'funcname', 'a');
"""


def sqlite_columns(db):
    with sqlite3.connect(db) as connection:
        tables = [row[0] for row in connection.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
        return {table: [row[1] for row in connection.execute("PRAGMA table_info(%s)" % table)] for table in tables}


class SQLiteStorageTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="viru-storage-")
        self.collectors = []

    def tearDown(self):
        for collector in self.collectors:
            collector.stop()
        self.dir.cleanup()

    def start(self, db, *flags):
        collector = Collector(db, db + ".log", *flags)
        self.collectors.append(collector)
        return collector

    def test_a_new_database_gets_the_schema_and_its_version(self):
        db = os.path.join(self.dir.name, "new.db")
        self.start(db)
        with sqlite3.connect(db) as connection:
            self.assertEqual(connection.execute("SELECT version FROM schema_version").fetchall(), [(2,)])
        self.assertIn("event_time", sqlite_columns(db)["reports"])
        self.assertEqual(sqlite_columns(db)["rejections"], ["day", "kind", "count"])

    def test_a_database_of_the_first_collector_is_migrated_and_keeps_its_reports(self):
        db = os.path.join(self.dir.name, "old.db")
        with sqlite3.connect(db) as connection:
            connection.executescript(FIRST_SCHEMA)
        collector = self.start(db)
        self.assertEqual(collector.post([report("b")]), 200)
        with sqlite3.connect(db) as connection:
            self.assertEqual(connection.execute("SELECT version FROM schema_version").fetchall(), [(2,)])
            rows = connection.execute("SELECT id, event_time FROM reports ORDER BY id").fetchall()
        # The old report's event time is its clienttime, a day before it arrived.
        self.assertEqual(rows[0], (1, 1767139200.0))
        self.assertEqual(len(rows), 2)
        # A second start finds the current version and changes nothing.
        self.collectors.pop().stop()
        self.start(db)
        with sqlite3.connect(db) as connection:
            self.assertEqual(connection.execute("SELECT COUNT(*) FROM schema_version").fetchall(), [(1,)])
            self.assertEqual(connection.execute("SELECT COUNT(*) FROM reports").fetchall(), [(2,)])

    def test_a_database_of_a_newer_collector_is_refused(self):
        db = os.path.join(self.dir.name, "newer.db")
        with sqlite3.connect(db) as connection:
            connection.executescript("CREATE TABLE schema_version (version INTEGER NOT NULL);"
                                     "INSERT INTO schema_version VALUES (99);")
        with self.assertRaises(RuntimeError):
            self.start(db)


class PostgresStorageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if MISSING:
            # One line for the whole class.
            raise unittest.SkipTest("PostgreSQL tests skipped: %s" % MISSING)
        cls.cluster = throwaway_cluster.Cluster()
        cls.python = throwaway_cluster.python_with_psycopg2()

    @classmethod
    def tearDownClass(cls):
        cls.cluster.stop()

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="viru-storage-")
        self.collectors = []
        for table in ("fields", "reports", "deliveries", "requests", "rejections", "schema_version"):
            self.cluster.psql("DROP TABLE IF EXISTS %s CASCADE" % table)

    def tearDown(self):
        for collector in self.collectors:
            collector.stop()
        self.dir.cleanup()

    def start(self, *flags):
        log = os.path.join(self.dir.name, "collector-%d.log" % len(self.collectors))
        collector = Collector(self.cluster.url, log, *flags, python=self.python, env=self.cluster.environment())
        self.collectors.append(collector)
        return collector

    def count(self, table, where=""):
        return int(self.cluster.psql("SELECT COUNT(*) FROM %s %s" % (table, where))[0])

    def test_the_schema_is_the_one_of_sqlite(self):
        self.start()
        db = os.path.join(self.dir.name, "same.db")
        Collector(db, db + ".log").stop()
        expected = sqlite_columns(db)
        rows = self.cluster.psql("SELECT table_name, column_name FROM information_schema.columns"
                                 " WHERE table_schema = 'public' ORDER BY table_name, ordinal_position")
        found = {}
        for row in rows:
            table, column = row.split("|")
            found.setdefault(table, []).append(column)
        self.assertEqual(found, expected)
        self.assertEqual(self.cluster.psql("SELECT version FROM schema_version"), ["2"])

    def test_two_collectors_on_one_database(self):
        # Started together: the schema is made once.
        starters = [threading.Thread(target=self.start) for _ in range(2)]
        for thread in starters:
            thread.start()
        for thread in starters:
            thread.join(60)
        first, second = self.collectors
        self.assertEqual(self.cluster.psql("SELECT version FROM schema_version"), ["2"])
        # Reports to either are all stored.
        statuses = [collector.post([report("tool %d" % n)]) for n in range(10)
                    for collector in (first, second)]
        self.assertEqual(statuses, [200] * 20)
        self.assertEqual(self.count("reports"), 20)
        # The same record sent to both at once (a replay through the load
        # balancer): stored once, both answered 200.
        for attempt in range(5):
            body = [report("replayed", clienttime=1767225600 + attempt)]
            headers = {"X-Request-Id": "replay-%d" % attempt}
            answers = []
            senders = [threading.Thread(target=lambda c=c: answers.append(c.post(body, headers=headers)))
                       for c in (first, second, first, second)]
            for thread in senders:
                thread.start()
            for thread in senders:
                thread.join(60)
            self.assertEqual(answers, [200] * 4)
        self.assertEqual(self.count("reports", "WHERE body LIKE '%replayed%'"), 5)
        self.assertEqual(self.count("deliveries"), 5)
        # Another body under a stored id, at the other collector: 409.
        self.assertEqual(second.post([report("other")], headers={"X-Request-Id": "replay-0"}), 409)
        self.assertEqual(self.cluster.psql("SELECT status FROM requests ORDER BY id DESC LIMIT 1"), ["409"])

    def test_a_request_is_one_transaction(self):
        collector = self.start()
        # PostgreSQL takes no NUL in text: the second report fails, and
        # nothing of the request stays.
        self.assertEqual(collector.post([report("kept?"), report("bad\u0000value")]), 400)
        self.assertEqual((self.count("requests"), self.count("reports"), self.count("fields")), (0, 0, 0))
        self.assertEqual(collector.post([report("a"), report("b")]), 200)
        self.assertEqual((self.count("requests"), self.count("reports"), self.count("fields")), (1, 2, 22))

    def test_a_database_that_goes_away_is_answered_503_and_taken_again(self):
        collector = self.start()
        self.assertEqual(collector.post([report("before")]), 200)
        self.cluster.run("pg_ctl", "-D", self.cluster.data, "-m", "fast", "-w", "-t", "60", "stop")
        try:
            # Not the sender's fault: it may send again.
            self.assertEqual(collector.post([report("during")]), 503)
        finally:
            self.cluster.run("pg_ctl", "-D", self.cluster.data, "-o", self.cluster.options, "-l",
                             os.path.join(self.cluster.dir, "server.log"), "-w", "-t", "60", "start")
        self.assertEqual(collector.post([report("after")]), 200)
        self.assertEqual(self.count("reports"), 2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
