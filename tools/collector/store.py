"""The collector's database: SQLite (one file, the default) or PostgreSQL
(a postgresql:// URL, through psycopg2), with one schema for both, created or
migrated at start and recorded in the table schema_version.

Every write is one transaction. Nothing that another collector process on
the same database needs is kept in a process: a request id is claimed in the
database (deliveries.client_id is unique), so collectors behind one load
balancer store a replayed record once."""
import contextlib
import json
import threading
import time

# Each step takes the schema from the version before it to its own number.
# {id}, {real} and {blob} are the column types of the database at hand.
MIGRATIONS = [
    # 1: the tables of the first collector (an existing database without a
    # version table already has them).
    """
    CREATE TABLE IF NOT EXISTS requests (
        id {id},
        received {real} NOT NULL,
        method TEXT NOT NULL,
        path TEXT NOT NULL,
        headers TEXT NOT NULL,
        body {blob} NOT NULL,
        signature TEXT,
        index_code TEXT,
        status INTEGER NOT NULL
    );
    CREATE TABLE IF NOT EXISTS reports (
        id {id},
        request_id BIGINT NOT NULL REFERENCES requests(id),
        received {real} NOT NULL,
        table_name TEXT NOT NULL,
        body TEXT NOT NULL
    );
    CREATE TABLE IF NOT EXISTS fields (
        report_id BIGINT NOT NULL REFERENCES reports(id),
        position INTEGER NOT NULL,
        key TEXT NOT NULL,
        value TEXT NOT NULL
    );
    CREATE TABLE IF NOT EXISTS deliveries (
        client_id TEXT PRIMARY KEY,
        request_id BIGINT NOT NULL REFERENCES requests(id),
        digest TEXT NOT NULL
    );
    """,
    # 2: what the dashboard reads: the time each report's event happened,
    # refusals counted per day, and indexes for the queries by time.
    """
    ALTER TABLE reports ADD COLUMN event_time {real};
    CREATE TABLE IF NOT EXISTS rejections (
        day TEXT NOT NULL,
        kind TEXT NOT NULL,
        count BIGINT NOT NULL,
        PRIMARY KEY (day, kind)
    );
    CREATE INDEX IF NOT EXISTS fields_report ON fields (report_id, position);
    CREATE INDEX IF NOT EXISTS reports_received ON reports (received);
    CREATE INDEX IF NOT EXISTS reports_event_time ON reports (event_time);
    """,
]
SCHEMA_VERSION = len(MIGRATIONS)

# A client clock that is off (the tool box falls back to 2000-01-01) or a
# record sent long after it was made: such events count on the day received.
EVENT_TIME_BEFORE = 366 * 86400
EVENT_TIME_AFTER = 86400


def event_time(obj, received):
    """When the report's event happened: its "clienttime" when that is
    plausible, else when it was received."""
    try:
        value = float(int(obj.get("clienttime", "")))
    except (TypeError, ValueError):
        return received
    return value if received - EVENT_TIME_BEFORE <= value <= received + EVENT_TIME_AFTER else received


def day_of(seconds):
    return time.strftime("%Y-%m-%d", time.gmtime(seconds))


class DatabaseError(Exception):
    """A failure of the database. `unavailable` when it is the database's
    (gone, locked, full) rather than the request's."""

    def __init__(self, cause, unavailable):
        super().__init__("%s: %s" % (cause.__class__.__name__, cause))
        self.cause = cause
        self.unavailable = unavailable


class Store:
    """The database behind a collector; thread-safe."""

    def day_sql(self, column):
        """SQL for the UTC day (YYYY-MM-DD) of a column of seconds."""
        raise NotImplementedError

    # Set by each back end.
    name = ""
    id_type = real_type = blob_type = ""

    def open_schema(self):
        with self.transaction(schema=True) as tx:
            tx.execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")
            row = tx.execute("SELECT version FROM schema_version").fetchone()
            version = row[0] if row else 0
            if version > SCHEMA_VERSION:
                raise SystemExit("collector: the database has schema version %d; this collector knows %d"
                                 % (version, SCHEMA_VERSION))
            for number in range(version + 1, SCHEMA_VERSION + 1):
                self.migrate(tx, number)
            if row is None:
                tx.execute("INSERT INTO schema_version (version) VALUES (?)", (SCHEMA_VERSION,))
            elif version != SCHEMA_VERSION:
                tx.execute("UPDATE schema_version SET version = ?", (SCHEMA_VERSION,))

    def migrate(self, tx, number):
        script = MIGRATIONS[number - 1].format(id=self.id_type, real=self.real_type, blob=self.blob_type)
        for statement in filter(str.strip, script.split(";")):
            if number == 2 and "ADD COLUMN event_time" in statement and self.has_column(tx, "reports", "event_time"):
                continue
            tx.execute(statement)
        if number == 2:
            # Reports stored before: their own time, as a new one gets it.
            rows = tx.execute("SELECT r.id, r.received, f.value FROM reports r LEFT JOIN fields f"
                              " ON f.report_id = r.id AND f.key = 'clienttime' WHERE r.event_time IS NULL").fetchall()
            tx.executemany("UPDATE reports SET event_time = ? WHERE id = ?",
                           [(event_time({"clienttime": value}, received), report_id)
                            for report_id, received, value in rows])

    def store_request(self, method, path, headers_json, body, signature, index_code, status, objects=None,
                      delivery=None, table_name=None):
        """Stores a signed request and, with status 200 and objects, its
        reports, in one transaction. With a delivery (client id, digest) the
        reports are stored only when that client id is not stored yet.
        Returns (status, report ids, known delivery (request id, digest)
        or None)."""
        received = time.time()
        with self.transaction() as tx:
            request_id = tx.insert_id(
                "INSERT INTO requests (received, method, path, headers, body, signature, index_code, status)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                (received, method, path, headers_json, self.binary(body), signature, index_code, status))
            ids = []
            known = None
            if status == 200 and objects is not None and delivery is not None:
                claimed = tx.execute("INSERT INTO deliveries (client_id, request_id, digest) VALUES (?, ?, ?)"
                                     " ON CONFLICT (client_id) DO NOTHING RETURNING client_id",
                                     (delivery[0], request_id, delivery[1])).fetchone()
                if claimed is None:
                    # Stored before, by this process or another: no report now.
                    known = tx.execute("SELECT request_id, digest FROM deliveries WHERE client_id = ?",
                                       (delivery[0],)).fetchone()
                    objects = None
                    if known[1] != delivery[1]:
                        status = 409
                        tx.execute("UPDATE requests SET status = ? WHERE id = ?", (status, request_id))
            if status == 200 and objects is not None:
                for obj in objects:
                    # Each report keeps its own object; the whole body is in
                    # the request (a copy per report grows with its square).
                    text = self.json_text(obj)
                    report_id = tx.insert_id(
                        "INSERT INTO reports (request_id, received, table_name, body, event_time)"
                        " VALUES (?, ?, ?, ?, ?)", (request_id, received, table_name, text, event_time(obj, received)))
                    ids.append(report_id)
                    tx.insert_rows("fields (report_id, position, key, value)",
                                   [(report_id, position, key, value)
                                    for position, (key, value) in enumerate(obj.items())])
            if status != 200:
                self.count_rejection(tx, received, status)
        return status, ids, (tuple(known) if known else None)

    def count_rejection(self, tx, received, status):
        tx.execute("INSERT INTO rejections (day, kind, count) VALUES (?, ?, 1)"
                   " ON CONFLICT (day, kind) DO UPDATE SET count = rejections.count + 1",
                   (day_of(received), rejection_kind(status)))

    def record_refusal(self, status):
        """Counts a report post refused before it was stored."""
        with self.transaction() as tx:
            self.count_rejection(tx, time.time(), status)

    @staticmethod
    def json_text(obj):
        return json.dumps(obj, ensure_ascii=False, separators=(",", ":"))

    @staticmethod
    def binary(body):
        return body


def rejection_kind(status):
    """What a refused report post counts as on the dashboard."""
    return {401: "bad signature", 413: "too large", 408: "too slow", 503: "busy", 409: "id conflict"}.get(
        status, "malformed" if 400 <= status < 500 else "failed")


class Transaction:
    """A cursor of one transaction with '?' placeholders on either database."""

    def __init__(self, cursor, postgres):
        self.cursor = cursor
        self.postgres = postgres

    def sql(self, text):
        return text.replace("%", "%%").replace("?", "%s") if self.postgres else text

    def execute(self, text, args=()):
        self.cursor.execute(self.sql(text), args)
        return self.cursor

    def executemany(self, text, rows):
        if rows:
            self.cursor.executemany(self.sql(text), rows)

    def insert_id(self, text, args):
        return self.execute(text + " RETURNING id", args).fetchone()[0]

    def insert_rows(self, target, rows):
        if not rows:
            return
        if self.postgres:
            from psycopg2.extras import execute_values
            execute_values(self.cursor, "INSERT INTO %s VALUES %%s" % target, rows, page_size=1000)
        else:
            marks = ", ".join("?" * len(rows[0]))
            self.cursor.executemany("INSERT INTO %s VALUES (%s)" % (target, marks), rows)

    def fetchall(self, text, args=()):
        return self.execute(text, args).fetchall()


class SQLiteStore(Store):
    name = "sqlite"
    id_type = "INTEGER PRIMARY KEY"
    real_type = "REAL"
    blob_type = "BLOB"

    def __init__(self, path):
        import sqlite3
        self.sqlite3 = sqlite3
        self.path = path
        self.memory = path == ":memory:" or path.startswith("file::memory:")
        # One writer at a time: SQLite takes one anyway.
        self.lock = threading.RLock()
        self.db = sqlite3.connect(path, check_same_thread=False, isolation_level=None, timeout=30)
        if not self.memory:
            # Readers (the dashboard) do not wait for writers, nor these for them.
            self.db.execute("PRAGMA journal_mode=WAL")
            self.db.execute("PRAGMA synchronous=NORMAL")
        self.open_schema()

    @contextlib.contextmanager
    def transaction(self, schema=False):
        with self.lock:
            cursor = self.db.cursor()
            try:
                # IMMEDIATE: another process on the same file waits for the
                # lock here instead of failing when a read turns into a write.
                cursor.execute("BEGIN IMMEDIATE")
                yield Transaction(cursor, False)
                cursor.execute("COMMIT")
            except self.sqlite3.Error as error:
                self.rollback()
                raise DatabaseError(error, isinstance(error, self.sqlite3.OperationalError)) from error
            except BaseException:
                self.rollback()
                raise

    def rollback(self):
        if self.db.in_transaction:
            self.db.execute("ROLLBACK")

    def day_sql(self, column):
        return "strftime('%%Y-%%m-%%d', %s, 'unixepoch')" % column

    def has_column(self, tx, table, column):
        return any(row[1] == column for row in tx.fetchall("PRAGMA table_info(%s)" % table))

    @contextlib.contextmanager
    def reader(self):
        """A cursor for reading, beside the writer."""
        if self.memory:
            with self.lock:
                yield Transaction(self.db.cursor(), False)
            return
        connection = self.sqlite3.connect(self.path, timeout=30)
        try:
            yield Transaction(connection.cursor(), False)
        except self.sqlite3.Error as error:
            raise DatabaseError(error, isinstance(error, self.sqlite3.OperationalError)) from error
        finally:
            connection.close()

    def close(self):
        self.db.close()


class PostgresStore(Store):
    name = "postgresql"
    id_type = "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"
    real_type = "DOUBLE PRECISION"
    blob_type = "BYTEA"
    # Any constant: collectors starting at once migrate one after the other.
    SCHEMA_LOCK = 0x76697275

    def __init__(self, url, connections):
        try:
            import psycopg2
        except ImportError:
            raise SystemExit("collector: PostgreSQL needs psycopg2 (Debian's python3-psycopg2; "
                             "run the collector with the system's /usr/bin/python3)")
        self.psycopg2 = psycopg2
        self.url = url
        # Open connections kept for the next request (opening one costs an
        # authentication); at most `connections` are in use at once.
        self.idle = []
        self.idle_lock = threading.Lock()
        self.slots = threading.BoundedSemaphore(connections)
        try:
            self.open_schema()
        except DatabaseError as error:
            # The message names the host and the user, never the password.
            raise SystemExit("collector: cannot use PostgreSQL: %s" % str(error.cause).strip())

    def take(self):
        with self.idle_lock:
            if self.idle:
                return self.idle.pop()
        try:
            return self.psycopg2.connect(self.url)
        except self.psycopg2.Error as error:
            raise DatabaseError(error, True) from error

    def put(self, connection, close):
        if close or connection.closed:
            try:
                connection.close()
            except self.psycopg2.Error:
                pass
            return
        with self.idle_lock:
            self.idle.append(connection)

    @contextlib.contextmanager
    def connection(self):
        with self.slots:
            connection = self.take()
            broken = False
            try:
                yield connection
            except self.psycopg2.Error as error:
                broken = connection.closed != 0 or isinstance(error, (self.psycopg2.OperationalError,
                                                                    self.psycopg2.InterfaceError))
                try:
                    if not connection.closed:
                        connection.rollback()
                except self.psycopg2.Error:
                    broken = True
                raise DatabaseError(error, broken) from error
            except BaseException:
                if not connection.closed:
                    connection.rollback()
                raise
            finally:
                self.put(connection, broken)

    @contextlib.contextmanager
    def transaction(self, schema=False):
        with self.connection() as connection:
            with connection.cursor() as cursor:
                if schema:
                    cursor.execute("SELECT pg_advisory_xact_lock(%s)", (self.SCHEMA_LOCK,))
                yield Transaction(cursor, True)
            connection.commit()

    @contextlib.contextmanager
    def reader(self):
        with self.connection() as connection:
            with connection.cursor() as cursor:
                yield Transaction(cursor, True)
            connection.rollback()

    def day_sql(self, column):
        return "to_char(to_timestamp(%s) AT TIME ZONE 'UTC', 'YYYY-MM-DD')" % column

    def has_column(self, tx, table, column):
        return tx.execute("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()"
                          " AND table_name = ? AND column_name = ?", (table, column)).fetchone() is not None

    def binary(self, body):
        return self.psycopg2.Binary(body)

    def close(self):
        with self.idle_lock:
            idle, self.idle = self.idle, []
        for connection in idle:
            connection.close()


def open_store(target, connections=8):
    """The store a --db value names: a postgresql:// (or postgres://) URL,
    else an SQLite file (":memory:" for none)."""
    if target.startswith(("postgresql://", "postgres://")):
        return PostgresStore(target, connections)
    return SQLiteStore(target)
