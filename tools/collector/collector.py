#!/usr/bin/env python3
"""Statistics collector for the tool box's usage reports.

Accepts POST /u/v0, checks the headers and the HMAC-MD5 signature of the
scrambled body with the configured key (401 when it does not match),
unscrambles the body with the configured mask, parses it as a JSON array of
objects, stores every request and every report in SQLite (a file, or
":memory:") or PostgreSQL (--db postgresql://...) and prints each report
(--quiet: only refusals).

    collector.py --port 0 --key-file KEYFILE --mask 0x5A --db reports.db
    collector.py ... --db postgresql://collector@db.example/usage --dashboard-token-file TOKENFILE
    collector.py --export csv --db reports.db [--output reports.csv]

Any number of collectors may write to one PostgreSQL database, behind an
ordinary HTTP load balancer: everything they share is in the database.

With a dashboard token (--dashboard-token or --dashboard-token-file) the same
port also serves GET /dashboard (one HTML page with SVG charts) and
/api/figures, /api/tool-starts, /api/releases, /api/architectures,
/api/versions, /api/traffic and /api/last-records (JSON), each with ?days=N
(1 to 366, default 14); the token goes in "Authorization: Bearer TOKEN" or
in ?token=TOKEN, and a request without it is answered 401.

Clients are served concurrently, each connection with a socket time-out
(--timeout), and what unauthenticated clients can hold is bounded: at most
--max-connections connections are served at once (one more is answered 503
and closed), the request line and headers take at most 64 KB, the bodies
being read on all connections together take at most --max-in-flight bytes
(a body that does not fit is answered 503 before it is read), and a request
must have arrived whole within --request-time seconds of its connection, or
the connection is cut. A body longer than --max-body is refused with 413
before it is read. Only requests whose signature matches are stored, each in
one transaction: a malformed body is answered 400 and stores no report.
Requests refused before that are only printed, one "refused" line each.
Printed values are escaped, so a report cannot send control sequences to the
operator's terminal.

A request may carry an id of its own ("X-Request-Id", 1 to 64 letters,
digits, '-' or '_'), the same in every attempt to send it: its reports are
stored once. A later request with that id and the same body is answered 200
and stores its request but no report; with another body it is answered 409.

Test helpers: --fail-first N answers the first N signed requests with the
failure status (--status, default 500); --status CODE alone answers every
signed request with CODE; --delay SECONDS waits before each answer.

Tables: requests (every signed request as received: headers in order, raw
body, answer) and reports (id, request_id, received, table_name, body: the
report's own object as JSON, event_time: its "clienttime" when plausible,
else received) with fields (report_id, position, key, value); deliveries
(client_id: the X-Request-Id, request_id: the request that stored its
reports, digest: SHA-256 of its unscrambled body); rejections (day, kind,
count: report posts refused, per UTC day); schema_version (version).
"""
import argparse
import hashlib
import hmac
import http.client
import http.server
import json
import os
import re
import socket
import sys
import threading
import time
import urllib.parse

import dashboard
import export
import figures
from store import DatabaseError, open_store

REPORT_PATH = "/u/v0"
KEY_LENGTH = 32
# A report of the tool box is a few hundred bytes; the bound leaves room for
# big batches and keeps a hostile Content-Length from costing memory or disk.
DEFAULT_MAX_BODY = 8 * 1024 * 1024
DEFAULT_TIMEOUT = 10.0
# What unauthenticated clients may hold at once: connections, the bodies
# being read (two of the largest), and time for one whole request.
DEFAULT_MAX_CONNECTIONS = 64
DEFAULT_MAX_IN_FLIGHT = 2 * DEFAULT_MAX_BODY
DEFAULT_REQUEST_TIME = 30.0
# The request line and every header together.
MAX_HEAD = 64 * 1024
CLIENT_ID = re.compile(r"[A-Za-z0-9_-]{1,64}")

DEFAULT_DB_CONNECTIONS = 8
MIN_TOKEN_LENGTH = 16


def parse_mask(text):
    value = int(text, 16) if text.lower().startswith("0x") else int(text, 10)
    if not 0 <= value <= 255:
        raise ValueError("the mask is one byte: 0..255")
    return value


def unscramble(body, mask):
    return bytes(b ^ mask for b in body)


def signature_of(body, key):
    return hmac.new(key, body, hashlib.md5).hexdigest()


def escaped(text):
    """The text with everything that is not printable (control characters,
    escape sequences, line and paragraph separators, bidirectional overrides)
    and the backslash written as Python-style escapes."""
    if text is None:
        return ""
    out = []
    for c in text:
        if c == "\\":
            out.append("\\\\")
        elif c.isprintable():
            out.append(c)
        else:
            code = ord(c)
            out.append("\\x%02x" % code if code < 0x100 else "\\u%04x" % code if code < 0x10000 else "\\U%08x" % code)
    return "".join(out)


class Collector:
    """What the handler needs: settings, the database and the failure plan."""

    def __init__(self, key, mask, store, fail_first, status, delay, out, max_body=DEFAULT_MAX_BODY,
                 max_in_flight=DEFAULT_MAX_IN_FLIGHT, quiet=False, dashboard_token=None):
        self.key = key
        self.max_body = max_body
        self.max_in_flight = max_in_flight
        self.in_flight = 0
        self.in_flight_lock = threading.Lock()
        self.mask = mask
        self.fail_first = fail_first
        self.status = status
        self.delay = delay
        self.out = out
        self.quiet = quiet
        self.dashboard_token = dashboard_token
        self.signed_requests = 0
        self.lock = threading.Lock()
        self.store = store

    def reserve(self, length):
        """Counts a body of that length as being read; False when it does
        not fit what all connections together may hold."""
        with self.in_flight_lock:
            if self.in_flight + length > self.max_in_flight:
                return False
            self.in_flight += length
            return True

    def release(self, length):
        with self.in_flight_lock:
            self.in_flight -= length

    def failure_status(self):
        """The status to answer the next signed request with, or None for success."""
        with self.lock:
            self.signed_requests += 1
            if self.fail_first is not None:
                return self.status if self.signed_requests <= self.fail_first else None
            return self.status

    def store_request(self, method, path, headers, body, status, objects, delivery=None):
        """Stores a signed request and, with status 200 and objects, its
        reports (and, with a delivery (client id, digest), that they are
        stored; a client id stored before stores no report), all in one
        transaction: everything or, on any failure, nothing. Returns
        (status, report ids, (request id, digest) of the earlier delivery
        or None)."""
        table_name = header_value(headers, "X-FC-IndexCode")
        status, ids, known = self.store.store_request(
            method, path, json.dumps(headers, ensure_ascii=False), body, header_value(headers, "X-FC-Authorization"),
            table_name, status, objects, delivery, table_name)
        if ids and not self.quiet:
            self.print_reports([(report_id, table_name, obj) for report_id, obj in zip(ids, objects)])
        return status, ids, known

    def count_refusal(self, status):
        try:
            self.store.record_refusal(status)
        except DatabaseError as error:
            self.print_line("not counted: %s" % escaped(str(error)))

    def print_reports(self, reports):
        chunks = []
        for report_id, table_name, obj in reports:
            items = [(escaped(key), escaped(value)) for key, value in obj.items()]
            width = max((len(k) for k, _ in items), default=0)
            lines = ["report %d: %s" % (report_id, escaped(table_name))]
            lines += ["  %-*s = %s" % (width, key, value) for key, value in items]
            chunks.append("\n".join(lines))
        print("\n".join(chunks), file=self.out, flush=True)

    def print_refusal(self, method, path, status, reason):
        print("refused %s %s: %d %s" % (escaped(method), escaped(path), status, reason), file=self.out, flush=True)

    def print_line(self, text):
        print(text, file=self.out, flush=True)


def header_value(headers, name):
    for key, value in headers:
        if key.lower() == name.lower():
            return value
    return None


def is_text(value):
    """A string that is valid Unicode (a lone surrogate escape is not)."""
    if not isinstance(value, str):
        return False
    try:
        value.encode("utf-8")
    except UnicodeEncodeError:
        return False
    return True


def decode_reports(plain):
    """The report objects of an unscrambled body, or None when it is not one."""
    try:
        data = json.loads(plain.decode("utf-8"))
    except (UnicodeDecodeError, ValueError, RecursionError):
        return None
    if not isinstance(data, list) or not data:
        return None
    for obj in data:
        if not isinstance(obj, dict) or not all(is_text(k) and is_text(v) for k, v in obj.items()):
            return None
    return data


class HeadLimit:
    """A connection's input whose lines (the request line and the headers:
    the body is read, not read by lines) take at most `limit` bytes in all."""

    def __init__(self, raw, limit):
        self.raw = raw
        self.left = limit

    def readline(self, size=-1):
        if self.left <= 0:
            # The header parser answers this with 431.
            raise http.client.LineTooLong("the request line and headers pass %d bytes" % MAX_HEAD)
        size = self.left if size is None or size < 0 else min(size, self.left)
        line = self.raw.readline(size)
        self.left -= len(line)
        return line

    def __getattr__(self, name):
        return getattr(self.raw, name)


class Deadlines:
    """Cuts off each connection whose request has not arrived whole in time,
    however slowly it trickles in."""

    def __init__(self):
        self.lock = threading.Lock()
        self.due = {}
        threading.Thread(target=self.run, name="deadlines", daemon=True).start()

    def arm(self, handler, seconds):
        with self.lock:
            self.due[handler] = time.monotonic() + seconds

    def disarm(self, handler):
        with self.lock:
            self.due.pop(handler, None)

    def run(self):
        while True:
            time.sleep(0.2)
            now = time.monotonic()
            with self.lock:
                late = [handler for handler, due in self.due.items() if due <= now]
                for handler in late:
                    del self.due[handler]
            for handler in late:
                handler.cut_off()


class Server(http.server.ThreadingHTTPServer):
    """One thread per connection, at most max_connections of them: one more
    is answered 503 at once, from the accepting thread, and closed."""

    daemon_threads = True
    BUSY = (b"HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
            b"Content-Length: 21\r\nRetry-After: 1\r\nConnection: close\r\n\r\ntoo many connections\n")

    def __init__(self, address, handler, collector, max_connections, request_time):
        super().__init__(address, handler)
        self.collector = collector
        self.request_time = request_time
        self.deadlines = Deadlines()
        self.slots = threading.BoundedSemaphore(max_connections)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            self.collector.print_refusal("connection", client_address[0], 503, "too many connections")
            try:
                request.setblocking(False)  # a short answer into an empty buffer; never waits
                request.send(self.BUSY)
            except OSError:
                pass
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "collector"

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass  # reports are printed; request lines would only be noise

    def setup(self):
        super().setup()
        self.cut = False
        self.cut_reported = False
        self.server.deadlines.arm(self, self.server.request_time)
        self.rfile = HeadLimit(self.rfile, MAX_HEAD)

    def handle(self):
        try:
            super().handle()
        except OSError:
            pass  # cut off, or the client is gone: nobody is left to answer
        if self.cut and not self.cut_reported:
            self.report_cut()

    def finish(self):
        self.server.deadlines.disarm(self)
        try:
            super().finish()
        except OSError:
            pass

    def report_cut(self):
        self.cut_reported = True
        self.close_connection = True
        self.server.collector.print_refusal(getattr(self, "command", None) or "-", getattr(self, "path", None) or "-",
                                            408, "the request took longer than %g s" % self.server.request_time)

    def cut_off(self):
        """Called by the deadlines when the request took too long."""
        self.cut = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def do_POST(self):
        collector = self.server.collector
        length_text = (self.headers.get("Content-Length") or "0").strip()
        if not length_text.isdigit() or not length_text.isascii():
            return self.refuse(400, "Content-Length must be a decimal number")
        length = int(length_text)
        if length > collector.max_body:
            # Answered before a byte of the body is read.
            return self.refuse(413, "the body is longer than %d bytes" % collector.max_body)
        if not collector.reserve(length):
            return self.refuse(503, "too many bodies in flight")
        try:
            self.read_and_handle(collector, length)
        finally:
            collector.release(length)

    def read_and_handle(self, collector, length):
        try:
            body = self.rfile.read(length) if length > 0 else b""
        except OSError:  # the socket time-out included: the client went silent
            body = None
        self.server.deadlines.disarm(self)
        if self.cut:
            return self.report_cut()
        if body is None:
            self.close_connection = True
            return None
        if len(body) < length:
            return self.refuse(400, "the body ended before Content-Length")
        headers = list(self.headers.items())
        signature = header_value(headers, "X-FC-Authorization") or ""
        if self.path != REPORT_PATH:
            return self.refuse(404, "no such path")
        if not hmac.compare_digest(signature.encode("ascii", "replace"), signature_of(body, collector.key).encode()):
            return self.refuse(401, "signature does not match")
        plain = unscramble(body, collector.mask)
        objects = decode_reports(plain)
        client_id = header_value(headers, "X-Request-Id")
        digest = hashlib.sha256(plain).hexdigest()
        status, reason = self.judge(collector, headers, objects)
        delivery = None
        if status == 200 and client_id is not None:
            if CLIENT_ID.fullmatch(client_id):
                delivery = (client_id, digest)
            else:
                status, reason = 400, "X-Request-Id must be 1 to 64 letters, digits, '-' or '_'"
        try:
            status, _, known = collector.store_request("POST", self.path, headers, body, status,
                                                       objects if status == 200 else None, delivery)
            if known is not None and status == 409:
                reason = "X-Request-Id %s names another body" % client_id
            elif known is not None:
                collector.print_line("duplicate %s: stored by request %d" % (client_id, known[0]))
                reason = "already stored"
        except DatabaseError as error:
            # Rolled back: nothing of the request is kept. A database that
            # is gone or full is not the sender's fault: it may try again.
            collector.print_line("not stored: %s" % escaped(str(error)))
            if error.unavailable:
                status, reason = 503, "the database is unavailable"
            else:
                status, reason = 400, "not stored: %s" % error.cause.__class__.__name__
        except ValueError as error:
            status, reason = 400, "not stored: %s" % error.__class__.__name__
        if collector.delay:
            time.sleep(collector.delay)
        self.answer(status, reason)

    def do_GET(self):
        collector = self.server.collector
        url = urllib.parse.urlsplit(self.path)
        if collector.dashboard_token is None or not (url.path == "/dashboard" or url.path.startswith("/api/")):
            return self.refuse(405, "reports are posted")
        query = urllib.parse.parse_qs(url.query)
        if not self.authorized(collector.dashboard_token, query):
            return self.refuse(401, "the dashboard needs its token")
        days_text = (query.get("days") or [str(figures.DEFAULT_DAYS)])[0]
        if not days_text.isdigit() or not 1 <= int(days_text) <= figures.MAX_DAYS:
            return self.refuse(400, "days must be 1 to %d" % figures.MAX_DAYS)
        if url.path != "/dashboard" and url.path[len("/api/"):] not in API:
            return self.refuse(404, "no such path")
        try:
            values = figures.collect(collector.store, int(days_text))
        except DatabaseError as error:
            collector.print_line("dashboard: %s" % escaped(str(error)))
            return self.answer(503, "the database is unavailable")
        if url.path == "/dashboard":
            return self.answer_data(200, "text/html; charset=utf-8", dashboard.page(values).encode("utf-8"))
        document = API[url.path[len("/api/"):]](values)
        self.answer_data(200, "application/json", json.dumps(document, ensure_ascii=False).encode("utf-8"))

    def authorized(self, token, query):
        given = header_value(list(self.headers.items()), "Authorization") or ""
        if given.lower().startswith("bearer "):
            given = given[7:].strip()
        else:
            given = (query.get("token") or [""])[0]
        return hmac.compare_digest(given.encode("utf-8", "replace"), token.encode("utf-8"))

    def refuse(self, status, reason):
        collector = self.server.collector
        # A query may hold the dashboard token: never printed.
        path = self.path.split("?", 1)[0] if self.command == "GET" else self.path
        collector.print_refusal(self.command, path, status, reason)
        if self.command == "POST":
            collector.count_refusal(status)
        self.answer(status, reason)

    def judge(self, collector, headers, objects):
        """The answer to a signed request on the report path."""
        content_type = (header_value(headers, "Content-Type") or "").split(";")[0].strip().lower()
        if content_type != "application/json":
            return 400, "Content-Type must be application/json"
        if header_value(headers, "X-FC-Pid") is None or not header_value(headers, "X-FC-IndexCode"):
            return 400, "X-FC-Pid and X-FC-IndexCode are required"
        failure = collector.failure_status()
        if failure is not None:
            return failure, "failing on purpose"
        if objects is None:
            return 400, "the body is not a JSON array of objects with text values"
        return 200, "ok"

    def answer(self, status, text):
        self.answer_data(status, "text/plain; charset=utf-8", (text + "\n").encode("utf-8"))

    def answer_data(self, status, content_type, data):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        if status == 503:
            self.send_header("Retry-After", "1")
        if status == 401:
            self.send_header("WWW-Authenticate", "Bearer")
        if content_type.startswith("text/html"):
            # The page loads nothing: no script, no style or image from elsewhere.
            self.send_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'")
            self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Cache-Control", "no-store")
        self.send_header("Connection", "close")
        self.close_connection = True
        try:
            self.end_headers()
            self.wfile.write(data)
        except OSError:
            pass  # the client is gone; there is nobody left to answer


# The JSON figures, each a part of figures.collect.
API = {
    "figures": lambda values: values,
    "tool-starts": lambda values: {"days": values["days"], **values["tool_starts"]},
    "releases": lambda values: values["releases"],
    "architectures": lambda values: values["architectures"],
    "versions": lambda values: values["versions"],
    "traffic": lambda values: {"days": values["days"], **values["traffic"]},
    "last-records": lambda values: values["last_records"],
}


def read_token(args):
    if args.dashboard_token_file:
        with open(args.dashboard_token_file, encoding="utf-8") as f:
            token = f.read().strip()
    else:
        token = args.dashboard_token
    if token is None:
        return None
    if len(token) < MIN_TOKEN_LENGTH or not all(33 <= ord(c) <= 126 for c in token):
        raise SystemExit("collector: the dashboard token must be at least %d printable ASCII characters"
                         % MIN_TOKEN_LENGTH)
    return token


def read_key(args):
    if args.key_file:
        with open(args.key_file, encoding="ascii") as f:
            key = f.read().strip()
    else:
        key = args.key or ""
    if len(key) != KEY_LENGTH or not all(33 <= ord(c) <= 126 for c in key):
        raise SystemExit("collector: the key must be %d printable ASCII characters" % KEY_LENGTH)
    return key.encode("ascii")


def main(argv=None):
    parser = argparse.ArgumentParser(description="Receives, checks, stores and prints usage reports.")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port and prints it")
    parser.add_argument("--port-file", help="also write the port number to this file")
    parser.add_argument("--key", help="the 32-character signing key (prefer --key-file)")
    parser.add_argument("--key-file", help="a file holding the signing key")
    parser.add_argument("--mask", type=parse_mask, help="scrambling byte, decimal or 0x.. (required to serve)")
    parser.add_argument("--db", default=":memory:",
                        help="SQLite database file, or postgresql://[user@]host[:port]/database (the password"
                             " from PGPASSFILE or ~/.pgpass, not the command line)")
    parser.add_argument("--db-connections", type=int, default=DEFAULT_DB_CONNECTIONS,
                        help="PostgreSQL connections of this process at most")
    parser.add_argument("--quiet", action="store_true", help="print refusals only, not every report")
    parser.add_argument("--dashboard-token", help="serve /dashboard and /api/ to requests with this token")
    parser.add_argument("--dashboard-token-file", help="a file holding the dashboard token")
    parser.add_argument("--export", choices=["csv"], help="write the stored reports and exit")
    parser.add_argument("--output", help="the export's file (default: standard output)")
    parser.add_argument("--fail-first", type=int, help="answer the first N signed requests with --status")
    parser.add_argument("--status", type=int, help="failure status (default 500; alone: for every request)")
    parser.add_argument("--delay", type=float, default=0.0, help="seconds to wait before each answer")
    parser.add_argument("--max-body", type=int, default=DEFAULT_MAX_BODY, help="longest body taken, in bytes")
    parser.add_argument("--timeout", type=float, default=DEFAULT_TIMEOUT,
                        help="seconds a connection may stay silent before it is closed")
    parser.add_argument("--max-connections", type=int, default=DEFAULT_MAX_CONNECTIONS,
                        help="connections served at once; one more is answered 503")
    parser.add_argument("--max-in-flight", type=int, default=DEFAULT_MAX_IN_FLIGHT,
                        help="bytes of bodies read at once on all connections; past it 503")
    parser.add_argument("--request-time", type=float, default=DEFAULT_REQUEST_TIME,
                        help="seconds a whole request may take to arrive before its connection is cut")
    args = parser.parse_args(argv)
    # Reports hold Chinese text; print it whatever the locale says.
    sys.stdout.reconfigure(encoding="utf-8", errors="replace")

    if args.export:
        store = open_store(args.db, 1)
        try:
            if args.output:
                with open(args.output, "w", encoding="utf-8", newline="") as f:
                    export.write_csv(store, f)
            else:
                sys.stdout.reconfigure(newline="")
                export.write_csv(store, sys.stdout)
        finally:
            store.close()
        return 0
    if args.mask is None:
        parser.error("--mask is required")
    status = args.status if args.status is not None else 500
    if args.fail_first is None and args.status is None:
        status = None
    if args.max_connections < 1 or args.max_in_flight < 0 or args.request_time <= 0:
        raise SystemExit("collector: --max-connections, --max-in-flight and --request-time must be positive")
    if args.db_connections < 1:
        raise SystemExit("collector: --db-connections must be positive")
    key = read_key(args)
    token = read_token(args)
    collector = Collector(key, args.mask, open_store(args.db, args.db_connections), args.fail_first, status,
                          args.delay, sys.stdout, args.max_body, args.max_in_flight, args.quiet, token)

    # One thread per connection, each with a socket time-out and a deadline
    # for the whole request: an idle or trickling client neither blocks the
    # others nor holds its thread or its memory for long.
    handler = type("TimedHandler", (Handler,), {"timeout": args.timeout})
    server = Server((args.host, args.port), handler, collector, args.max_connections, args.request_time)
    port = server.server_address[1]
    print("collector listening on http://%s:%d%s" % (args.host, port, REPORT_PATH), flush=True)
    if args.port_file:
        with open(args.port_file + ".tmp", "w") as f:
            f.write("%d\n" % port)
        os.replace(args.port_file + ".tmp", args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
