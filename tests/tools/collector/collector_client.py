"""What the statistics service's tests share: a collector process on a
database of their choice, and report posts of the tool box's shape."""
import hashlib
import hmac
import json
import os
import subprocess
import sys
import time
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "..", "tools", "collector")
sys.path.insert(0, TOOLS)
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
import throwaway_cluster  # noqa: E402,F401
from collector_process import COLLECTOR  # noqa: E402

MASK = 0x5A
KEY = "0123456789abcdef0123456789abcdef"
TOKEN = "dashboard-token-0123456789"


def report(funcname, opertype="2", clienttime=None, osver="16", ver="1"):
    """One record as the tool box sends it (all values text, keys in order)."""
    return {"clienttime": str(int(time.time() if clienttime is None else clienttime)), "eid1": "200", "eid2": "1",
            "funcname": funcname, "iid": "200", "installtime": "0", "opertype": opertype, "osver": osver,
            "productid": "2", "userid": "", "ver": ver}


def scrambled(objects):
    return bytes(b ^ MASK for b in json.dumps(objects, ensure_ascii=False, separators=(",", ":")).encode("utf-8"))


class Collector:
    """A collector on 127.0.0.1 and a free port, its output in a log file."""

    def __init__(self, db, log, *flags, python=None, env=None):
        self.log = open(log, "w")
        self.log_path = log
        self.process = subprocess.Popen(
            [python or sys.executable, COLLECTOR, "--port", "0", "--key", KEY, "--mask", hex(MASK), "--db", db,
             *flags], stdout=subprocess.PIPE, stderr=self.log, stdin=subprocess.DEVNULL, encoding="utf-8", env=env)
        first = self.process.stdout.readline()
        if not first.startswith("collector listening on "):
            self.stop()
            raise RuntimeError("the collector did not start: %r (see %s)" % (first, log))
        self.base = first.split()[-1].rsplit("/u/v0", 1)[0]
        # The rest of its output goes on to the log, so that its pipe never fills.
        import threading
        threading.Thread(target=self.drain, daemon=True).start()

    def drain(self):
        for line in self.process.stdout:
            self.log.write(line)
            self.log.flush()

    def post(self, objects=None, body=None, headers=None, key=KEY):
        body = scrambled(objects) if body is None else body
        sent = {"Content-Type": "application/json", "X-FC-Pid": "1", "X-FC-IndexCode": "tool_funcuse",
                "X-FC-Authorization": hmac.new(key.encode(), body, hashlib.md5).hexdigest()}
        sent.update(headers or {})
        request = urllib.request.Request(self.base + "/u/v0", data=body, headers=sent, method="POST")
        try:
            with urllib.request.urlopen(request, timeout=30) as answer:
                return answer.status
        except urllib.error.HTTPError as error:
            return error.code

    def get(self, path, headers=None):
        """(status, body) of a GET."""
        request = urllib.request.Request(self.base + path, headers=headers or {})
        try:
            with urllib.request.urlopen(request, timeout=30) as answer:
                return answer.status, answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()
        self.log.close()
