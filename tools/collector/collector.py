#!/usr/bin/env python3
"""Statistics collector for the tool box's usage reports.

Accepts POST /u/v0, checks the headers and the HMAC-MD5 signature of the
scrambled body with the configured key (401 when it does not match),
unscrambles the body with the configured mask, parses it as a JSON array of
objects, stores every request and every report in SQLite and prints each
report.

    collector.py --port 0 --key-file KEYFILE --mask 0x5A --db reports.db

Clients are served concurrently, each connection with a socket time-out
(--timeout). A body longer than --max-body is refused with 413 before it is
read. Only requests whose signature matches are stored, each in one
transaction: a malformed body is answered 400 and stores no report. Requests
refused before that are only printed, one "refused" line each. Printed
values are escaped, so a report cannot send control sequences to the
operator's terminal.

Test helpers: --fail-first N answers the first N signed requests with the
failure status (--status, default 500); --status CODE alone answers every
signed request with CODE; --delay SECONDS waits before each answer.

Tables: requests (every signed request as received: headers in order, raw
body, answer) and reports (id, request_id, received, table_name, body: the
report's own object as JSON) with fields (report_id, position, key, value).
"""
import argparse
import hashlib
import hmac
import http.server
import json
import os
import sqlite3
import sys
import threading
import time

REPORT_PATH = "/u/v0"
KEY_LENGTH = 32
# A report of the tool box is a few hundred bytes; the bound leaves room for
# big batches and keeps a hostile Content-Length from costing memory or disk.
DEFAULT_MAX_BODY = 8 * 1024 * 1024
DEFAULT_TIMEOUT = 10.0

SCHEMA = """
CREATE TABLE IF NOT EXISTS requests (
    id INTEGER PRIMARY KEY,
    received REAL NOT NULL,
    method TEXT NOT NULL,
    path TEXT NOT NULL,
    headers TEXT NOT NULL,
    body BLOB NOT NULL,
    signature TEXT,
    index_code TEXT,
    status INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS reports (
    id INTEGER PRIMARY KEY,
    request_id INTEGER NOT NULL REFERENCES requests(id),
    received REAL NOT NULL,
    table_name TEXT NOT NULL,
    body TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS fields (
    report_id INTEGER NOT NULL REFERENCES reports(id),
    position INTEGER NOT NULL,
    key TEXT NOT NULL,
    value TEXT NOT NULL
);
"""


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

    def __init__(self, key, mask, db_path, fail_first, status, delay, out, max_body=DEFAULT_MAX_BODY):
        self.key = key
        self.max_body = max_body
        self.mask = mask
        self.fail_first = fail_first
        self.status = status
        self.delay = delay
        self.out = out
        self.signed_requests = 0
        self.lock = threading.Lock()
        self.db = sqlite3.connect(db_path, check_same_thread=False, isolation_level=None)
        self.db.executescript(SCHEMA)

    def failure_status(self):
        """The status to answer the next signed request with, or None for success."""
        self.signed_requests += 1
        if self.fail_first is not None:
            return self.status if self.signed_requests <= self.fail_first else None
        return self.status

    def record_request(self, method, path, headers, body, status):
        cursor = self.db.execute(
            "INSERT INTO requests (received, method, path, headers, body, signature, index_code, status)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            (time.time(), method, path, json.dumps(headers, ensure_ascii=False), body,
             header_value(headers, "X-FC-Authorization"), header_value(headers, "X-FC-IndexCode"), status))
        return cursor.lastrowid

    def store(self, method, path, headers, body, status, objects):
        """Stores a signed request and, with status 200, its reports, all in
        one transaction: everything or, on any failure, nothing. Returns the
        report ids."""
        ids = []
        self.db.execute("BEGIN")
        try:
            request_id = self.record_request(method, path, headers, body, status)
            if status == 200:
                table_name = header_value(headers, "X-FC-IndexCode")
                received = time.time()
                for obj in objects:
                    # Each report keeps its own object; the whole body is in
                    # the request (a copy per report grows with its square).
                    text = json.dumps(obj, ensure_ascii=False, separators=(",", ":"))
                    cursor = self.db.execute(
                        "INSERT INTO reports (request_id, received, table_name, body) VALUES (?, ?, ?, ?)",
                        (request_id, received, table_name, text))
                    ids.append(cursor.lastrowid)
                    self.db.executemany(
                        "INSERT INTO fields (report_id, position, key, value) VALUES (?, ?, ?, ?)",
                        ((cursor.lastrowid, position, key, value) for position, (key, value) in enumerate(obj.items())))
            self.db.execute("COMMIT")
        except BaseException:
            self.db.execute("ROLLBACK")
            raise
        if ids:
            table_name = header_value(headers, "X-FC-IndexCode")
            self.print_reports([(report_id, table_name, obj) for report_id, obj in zip(ids, objects)])
        return ids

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


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "collector"

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass  # reports are printed; request lines would only be noise

    def do_POST(self):
        collector = self.server.collector
        length_text = (self.headers.get("Content-Length") or "0").strip()
        if not length_text.isdigit() or not length_text.isascii():
            return self.refuse(400, "Content-Length must be a decimal number")
        length = int(length_text)
        if length > collector.max_body:
            # Answered before a byte of the body is read.
            return self.refuse(413, "the body is longer than %d bytes" % collector.max_body)
        try:
            body = self.rfile.read(length) if length > 0 else b""
        except OSError:  # the socket time-out included: the client went silent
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
        objects = decode_reports(unscramble(body, collector.mask))
        with collector.lock:
            status, reason = self.judge(collector, headers, objects)
            try:
                collector.store("POST", self.path, headers, body, status, objects)
            except (sqlite3.Error, ValueError) as error:
                # Rolled back: nothing of the request is kept.
                status, reason = 400, "not stored: %s" % error.__class__.__name__
        if collector.delay:
            time.sleep(collector.delay)
        self.answer(status, reason)

    def do_GET(self):
        self.refuse(405, "reports are posted")

    def refuse(self, status, reason):
        self.server.collector.print_refusal(self.command, self.path, status, reason)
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
        data = (text + "\n").encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.close_connection = True
        try:
            self.end_headers()
            self.wfile.write(data)
        except OSError:
            pass  # the client is gone; there is nobody left to answer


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
    parser.add_argument("--mask", type=parse_mask, required=True, help="scrambling byte, decimal or 0x..")
    parser.add_argument("--db", default=":memory:", help="SQLite database file")
    parser.add_argument("--fail-first", type=int, help="answer the first N signed requests with --status")
    parser.add_argument("--status", type=int, help="failure status (default 500; alone: for every request)")
    parser.add_argument("--delay", type=float, default=0.0, help="seconds to wait before each answer")
    parser.add_argument("--max-body", type=int, default=DEFAULT_MAX_BODY, help="longest body taken, in bytes")
    parser.add_argument("--timeout", type=float, default=DEFAULT_TIMEOUT,
                        help="seconds a connection may stay silent before it is closed")
    args = parser.parse_args(argv)
    # Reports hold Chinese text; print it whatever the locale says.
    sys.stdout.reconfigure(encoding="utf-8", errors="replace")

    status = args.status if args.status is not None else 500
    if args.fail_first is None and args.status is None:
        status = None
    collector = Collector(read_key(args), args.mask, args.db, args.fail_first, status, args.delay, sys.stdout,
                          args.max_body)

    # One thread per connection, each with a socket time-out: an idle or
    # trickling client neither blocks the others nor holds its thread forever.
    handler = type("TimedHandler", (Handler,), {"timeout": args.timeout})
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    server.daemon_threads = True
    server.collector = collector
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
