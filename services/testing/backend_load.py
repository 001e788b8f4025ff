#!/usr/bin/env python3
"""Load test of the backend: PLAYERS concurrent players (default 200), each
logging in with its own player id and device key and writing player data for
SECONDS (default 60), as the game's cloud save does. Every write is read back
at once, and at the end every player's keys are read again and compared with
the last value written to each, so a lost or mixed-up write is counted. Prints
the counts and latencies; exits 1 on any error or lost write.

It starts `leapgrid-services serve` on fresh SQLite storage (or a PostgreSQL
given with --database) on free ports, unless --url names a running backend.
The players stay under the service's throttles as real ones do: at most 115
writes per player per 10 minutes (the limit is 120), and the logins come from
several loopback addresses (127.0.0.2, 127.0.0.3, ...) because custom-id
logins are limited to 120 per 10 minutes per address.

Not part of CI. Usage:
  services/testing/backend_load.py [--players 200] [--seconds 60] [--value-bytes 2048]
                                   [--database postgresql://...] [--url http://127.0.0.1:10002]
"""
import argparse
import http.client
import json
import os
import re
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WRITES_PER_WINDOW = 115  # the service allows 120 data writes per account in 10 minutes
LOGINS_PER_ADDRESS = 100  # and 120 custom-id logins per peer address in 10 minutes
KEYS = [str(i) for i in range(6)] + ["Last"]


class Stats:
    def __init__(self):
        self.lock = threading.Lock()
        self.requests = 0
        self.writes = 0
        self.errors = []
        self.lost = 0
        self.latencies = []

    def record(self, seconds):
        with self.lock:
            self.requests += 1
            self.latencies.append(seconds)

    def error(self, text):
        with self.lock:
            if len(self.errors) < 20:
                self.errors.append(text)
            else:
                self.errors.append(None)


class Player(threading.Thread):
    def __init__(self, index, host, port, args, stats, start_at):
        super().__init__(daemon=True)
        self.index = index
        self.host, self.port = host, port
        self.args = args
        self.stats = stats
        self.start_at = start_at
        self.written = {}
        self.source = "127.0.0.%d" % (2 + index // LOGINS_PER_ADDRESS)
        self.device_key = secrets.token_hex(32)  # 64 lowercase hex digits, as the game makes one

    def call(self, method, path, body=None, ticket=None):
        headers = {"Content-Type": "application/json"}
        if ticket:
            headers["Authorization"] = "Bearer " + ticket
        began = time.monotonic()
        self.connection.request(method, path, body=None if body is None else json.dumps(body), headers=headers)
        response = self.connection.getresponse()
        text = response.read()
        self.stats.record(time.monotonic() - began)
        if response.status != 200:
            raise RuntimeError("%s %s: %d %s" % (method, path, response.status, text[:200]))
        return json.loads(text)["data"]

    def run(self):
        try:
            self.connection = http.client.HTTPConnection(self.host, self.port, timeout=30,
                                                         source_address=(self.source, 0))
            while time.monotonic() < self.start_at:
                time.sleep(0.005)
            login = self.call("POST", "/v1/login/custom-id",
                              {"customId": "load-%d" % self.index, "deviceKey": self.device_key})
            ticket = login["sessionTicket"]
            pause = self.args.seconds / WRITES_PER_WINDOW if self.args.seconds < 600 else 600 / WRITES_PER_WINDOW
            end = self.start_at + self.args.seconds
            n = 0
            padding = "x" * self.args.value_bytes
            while time.monotonic() < end and n < WRITES_PER_WINDOW:
                key = KEYS[n % len(KEYS)]
                value = "%d:%d:%s" % (self.index, n, padding)
                self.call("POST", "/v1/player-data", {"data": {key: value}}, ticket)
                with self.stats.lock:
                    self.stats.writes += 1
                self.written[key] = value
                back = self.call("GET", "/v1/player-data?keys=" + key, ticket=ticket)
                if back.get(key) != value:
                    with self.stats.lock:
                        self.stats.lost += 1
                    self.stats.error("player %d key %s: read back another value" % (self.index, key))
                n += 1
                next_at = self.start_at + n * pause
                time.sleep(max(0.0, min(next_at, end) - time.monotonic()))
            everything = self.call("GET", "/v1/player-data", ticket=ticket)
            for key, value in self.written.items():
                if everything.get(key) != value:
                    with self.stats.lock:
                        self.stats.lost += 1
                    self.stats.error("player %d key %s: lost at the end" % (self.index, key))
            if set(everything) - set(self.written):
                self.stats.error("player %d: keys it never wrote: %s" % (self.index, set(everything) - set(self.written)))
        except Exception as e:  # every failure is counted, the run goes on
            self.stats.error("player %d: %s" % (self.index, e))


def start_service(args, folder):
    services = os.path.join(os.environ.get("LEAPGRID_BUILD_DIR", os.path.join(ROOT, "build")),
                            "services", "app", "leapgrid-services")
    if not os.access(services, os.X_OK):
        sys.exit("build leapgrid-services first (%s)" % services)
    command = [services, "serve", "--quiet", "--data-dir", os.path.join(folder, "data"), "--levels-port", "0",
               "--stats-port", "0", "--ntp-port", "0", "--backend-port", "0"]
    if args.database:
        command += ["--database", args.database]
    log = open(os.path.join(folder, "service.log"), "w+")
    process = subprocess.Popen(command, stderr=log)
    for _ in range(300):
        log.seek(0)
        found = re.search(r"backend listening on http://127\.0\.0\.1:(\d+)", log.read())
        if found:
            return process, int(found.group(1))
        time.sleep(0.1)
    process.kill()
    log.seek(0)
    sys.exit("the service did not start:\n" + log.read())


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))] if ordered else 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--players", type=int, default=200)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--value-bytes", type=int, default=2048)
    parser.add_argument("--database", default="")
    parser.add_argument("--url", default="")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="leapgrid-backend-load-")
    process = None
    try:
        if args.url:
            found = re.match(r"http://([^:/]+):(\d+)", args.url)
            if not found:
                sys.exit("--url must be http://HOST:PORT")
            host, port = found.group(1), int(found.group(2))
        else:
            process, port = start_service(args, folder)
            host = "127.0.0.1"
        stats = Stats()
        start_at = time.monotonic() + 1.0
        players = [Player(i, host, port, args, stats, start_at) for i in range(args.players)]
        for player in players:
            player.start()
        for player in players:
            player.join()
        elapsed = time.monotonic() - start_at
        errors = [e for e in stats.errors if e is not None]
        more = len(stats.errors) - len(errors)
        print("players %d, %.1f s: %d requests (%.0f/s), %d writes (%.0f/s), each read back" %
              (args.players, elapsed, stats.requests, stats.requests / elapsed, stats.writes, stats.writes / elapsed))
        print("latency p50 %.1f ms, p99 %.1f ms, max %.1f ms" %
              (1000 * percentile(stats.latencies, 0.5), 1000 * percentile(stats.latencies, 0.99),
               1000 * max(stats.latencies or [0])))
        print("errors %d, lost writes %d" % (len(stats.errors), stats.lost))
        for error in errors:
            print("  " + error)
        if more:
            print("  ... and %d more" % more)
        if process and process.poll() is not None:
            print("the service ended during the run")
            return 1
        return 1 if stats.errors or stats.lost else 0
    finally:
        if process:
            process.send_signal(signal.SIGTERM)
            process.wait(timeout=30)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
