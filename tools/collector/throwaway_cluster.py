"""A throw-away PostgreSQL cluster for tests and measurements: initdb and
pg_ctl in a temporary folder, listening on 127.0.0.1 only, with a password
of its own (never on a command line: the collectors get it from a password
file). Run as root, the cluster belongs to the unprivileged user "nobody"
because PostgreSQL refuses to run as root. No system service is used."""
import glob
import os
import pwd
import secrets
import shutil
import socket
import subprocess
import sys
import tempfile
import time

DATABASE = "usage"
USER = "collector"


def binaries():
    """The folder holding initdb and pg_ctl, or None."""
    for candidate in sorted(glob.glob("/usr/lib/postgresql/*/bin"), key=lambda p: int(p.split("/")[-2]),
                            reverse=True):
        if os.path.exists(os.path.join(candidate, "initdb")) and os.path.exists(os.path.join(candidate, "pg_ctl")):
            return candidate
    found = shutil.which("initdb")
    return os.path.dirname(os.path.realpath(found)) if found and shutil.which("pg_ctl") else None


def python_with_psycopg2():
    """A Python interpreter that can import psycopg2 (Debian's package lives
    in the system's interpreter), or None."""
    for python in (sys.executable, "/usr/bin/python3"):
        if python and os.path.exists(python) and subprocess.run(
                [python, "-c", "import psycopg2"], capture_output=True, timeout=30).returncode == 0:
            return python
    return None


def missing():
    """Why a cluster cannot be made here, or None."""
    if binaries() is None:
        return "PostgreSQL's initdb and pg_ctl are not installed (Debian's postgresql)"
    if python_with_psycopg2() is None:
        return "psycopg2 is not installed (Debian's python3-psycopg2)"
    return None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Cluster:
    """A running cluster; stop() ends it and removes its folder."""

    def __init__(self, parent=None):
        self.bin = binaries()
        self.dir = tempfile.mkdtemp(prefix="viru-pg-", dir=parent)
        self.data = os.path.join(self.dir, "data")
        self.port = free_port()
        self.password = secrets.token_hex(16)
        self.started = False
        owner = None
        if os.geteuid() == 0:
            owner = pwd.getpwnam("nobody")
            os.chown(self.dir, owner.pw_uid, owner.pw_gid)
        self.owner = owner
        password_file = os.path.join(self.dir, "password")
        self.write(password_file, self.password + "\n")
        # The client side: libpq reads the password from here (mode 0600).
        self.passfile = os.path.join(self.dir, "pgpass")
        with open(self.passfile, "w") as f:
            f.write("127.0.0.1:%d:*:%s:%s\n" % (self.port, USER, self.password))
        os.chmod(self.passfile, 0o600)
        self.run("initdb", "-D", self.data, "-U", USER, "--pwfile", password_file, "--auth", "scram-sha-256",
                 "-E", "UTF8", "--locale", "C", "--no-sync")
        os.remove(password_file)
        self.options = "-c listen_addresses=127.0.0.1 -p %d -k %s -c max_connections=200" % (self.port, self.dir)
        self.run("pg_ctl", "-D", self.data, "-o", self.options, "-l", os.path.join(self.dir, "server.log"),
                 "-w", "-t", "60", "start")
        self.started = True
        self.url = "postgresql://%s@127.0.0.1:%d/%s" % (USER, self.port, DATABASE)
        self.psql("CREATE DATABASE %s" % DATABASE, database="postgres")

    def environment(self):
        """The environment of a client of this cluster."""
        return dict(os.environ, PGPASSFILE=self.passfile)

    def write(self, path, text):
        with open(path, "w") as f:
            f.write(text)
        if self.owner:
            os.chown(path, self.owner.pw_uid, self.owner.pw_gid)

    def run(self, program, *args):
        command = [os.path.join(self.bin, program), *args]
        if self.owner:
            command = ["runuser", "-u", self.owner.pw_name, "--", *command]
        done = subprocess.run(command, cwd=self.dir, capture_output=True, text=True, timeout=120,
                              stdin=subprocess.DEVNULL)
        if done.returncode != 0:
            raise RuntimeError("%s failed: %s%s" % (program, done.stdout, done.stderr))

    def psql(self, sql, database=DATABASE):
        """Runs SQL through psycopg2 in the interpreter that has it; returns
        the rows as text lines."""
        script = ("import psycopg2,sys\nc=psycopg2.connect(sys.argv[1]);c.autocommit=True\nu=c.cursor()\n"
                  "u.execute(sys.argv[2])\nprint('\\n'.join('|'.join(map(str,r)) for r in u.fetchall())"
                  " if u.description else '')")
        url = "postgresql://%s@127.0.0.1:%d/%s" % (USER, self.port, database)
        done = subprocess.run([python_with_psycopg2(), "-c", script, url, sql], capture_output=True, text=True,
                              timeout=60, env=self.environment())
        if done.returncode != 0:
            raise RuntimeError("SQL failed: %s" % done.stderr)
        return [line for line in done.stdout.splitlines() if line]

    def stop(self):
        try:
            if self.started:
                self.run("pg_ctl", "-D", self.data, "-m", "fast", "-w", "-t", "60", "stop")
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)
