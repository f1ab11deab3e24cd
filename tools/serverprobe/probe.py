#!/usr/bin/env python3
"""Probes a dravik-server build on 127.0.0.1 the way a hostile client would and
prints what it measured: /health latency, RSS and log growth under a flood of
invalid frames; answers per 5 s at many addresses against few; a fresh owner
key's answer during a many-address flood; the first call of keys kept hashed
on disk during a flood of wrong owner and forum keys; look-alike names at join
and a device signed out across kill -9; the owner's world-channel post across
kill -9; lockouts per IPv6 /64;
request framing; the command budget of one account on many links.

    probe.py SERVER_BINARY ASSETS_DIR [frames|addresses|owner|hashed|accounts|post|v6|framing|budget|all] [--seconds N]

Every loop is bounded in count and time; nothing leaves the loopback."""

import argparse
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

ADMIN = "probe-admin-token-0123456789"


class Server:
    def __init__(self, binary, assets, extra=(), folder=None, files=()):
        """A server on a new folder, or on the folder of one stopped with keep=True; files are
        (name, text) written into its data folder first."""
        self.folder = folder or tempfile.mkdtemp(prefix="dravik-probe-")
        env_file = os.path.join(self.folder, "env")
        with open(env_file, "w") as f:
            f.write("DRAVIK_ADMIN_TOKEN=%s\n" % ADMIN)
        data = os.path.join(self.folder, "data")
        os.makedirs(data, exist_ok=True)
        for name, text in files:
            with open(os.path.join(data, name), "w") as f:
                f.write(text)
        args = [binary, "--data-dir", data, "--assets-dir", assets, "--host", "127.0.0.1", "--port", "0",
                "--env-file", env_file, "--trusted-proxy", "127.0.0.1"] + list(extra)
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.lines = 0
        self.bytes = 0
        self.port = None
        self.started = threading.Event()
        self.tail = []
        threading.Thread(target=self._read, daemon=True).start()
        if not self.started.wait(120):
            raise SystemExit("the server did not start")

    def _read(self):
        for raw in self.proc.stdout:
            self.lines += 1
            self.bytes += len(raw)
            line = raw.decode("utf-8", "replace")
            if len(self.tail) < 50:
                self.tail.append(line.rstrip())
            m = re.search(r"listening on [^:]+:(\d+)", line)
            if m and not self.port:
                self.port = int(m.group(1))
                self.started.set()

    def rss_mb(self):
        try:
            with open("/proc/%d/status" % self.proc.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1]) / 1024.0
        except OSError:
            pass
        return float("nan")

    def cpu_s(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def stop(self, keep=False):
        self.proc.terminate()
        try:
            self.proc.wait(60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        if not keep:
            shutil.rmtree(self.folder, ignore_errors=True)


def request(port, method, path, body=b"", headers=(), timeout=10.0, source=None):
    """One request on a fresh connection: (status, body, seconds); status 0 on a timeout."""
    started = time.monotonic()
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=timeout,
                                     source_address=(source, 0) if source else None)
    except OSError:
        return 0, b"", time.monotonic() - started
    try:
        head = "%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: %d\r\n" % (
            method, path, len(body))
        for k, v in headers:
            head += "%s: %s\r\n" % (k, v)
        s.sendall(head.encode() + b"\r\n" + body)
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    except OSError:
        return 0, b"", time.monotonic() - started
    finally:
        s.close()
    m = re.match(rb"HTTP/1\.1 (\d+)", data)
    return (int(m.group(1)) if m else 0), data.split(b"\r\n\r\n", 1)[-1], time.monotonic() - started


def ws_open(port, timeout=10.0):
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    s.sendall(b"GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              b"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(4096)
        if not chunk:
            raise OSError("no upgrade")
        data += chunk
    assert data.startswith(b"HTTP/1.1 101"), data[:100]
    return s, data.split(b"\r\n\r\n", 1)[1]


def ws_frame(payload, opcode=1):
    payload = payload.encode() if isinstance(payload, str) else payload
    head = bytes([0x80 | opcode])
    n = len(payload)
    if n < 126:
        head += bytes([0x80 | n])
    elif n < 65536:
        head += bytes([0x80 | 126]) + n.to_bytes(2, "big")
    else:
        head += bytes([0x80 | 127]) + n.to_bytes(8, "big")
    return head + b"\0\0\0\0" + payload  # a mask of zeros leaves the payload as it is


class WsReader:
    """Reads a link's frames on a thread: texts, and the close code when one came."""

    def __init__(self, sock, rest=b""):
        self.sock, self.buf, self.texts, self.close = sock, rest, [], None
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while True:
            self._parse()
            try:
                chunk = self.sock.recv(65536)
            except OSError:
                return
            if not chunk:
                return
            self.buf += chunk

    def _parse(self):
        while len(self.buf) >= 2:
            op, n, at = self.buf[0] & 15, self.buf[1] & 127, 2
            if n == 126:
                if len(self.buf) < 4:
                    return
                n, at = int.from_bytes(self.buf[2:4], "big"), 4
            elif n == 127:
                if len(self.buf) < 10:
                    return
                n, at = int.from_bytes(self.buf[2:10], "big"), 10
            if len(self.buf) < at + n:
                return
            payload, self.buf = self.buf[at:at + n], self.buf[at + n:]
            with self.lock:
                if op == 1:
                    self.texts.append(payload.decode("utf-8", "replace"))
                elif op == 8 and len(payload) >= 2:
                    self.close = int.from_bytes(payload[:2], "big")


def health_sampler(server, stop, out, period=0.25):
    while not stop.is_set():
        status, _, took = request(server.port, "GET", "/health", timeout=10.0)
        out.append((time.monotonic(), status, took, server.rss_mb()))
        stop.wait(period)


def summary(samples, since, until):
    part = [s for s in samples if since <= s[0] < until]
    if not part:
        return "no samples"
    took = sorted(s[2] for s in part)
    failed = sum(1 for s in part if s[1] != 200)
    return "health max %.0f ms, p95 %.0f ms, %d/%d unanswered; RSS max %.0f MB" % (
        took[-1] * 1000, took[int(len(took) * 0.95) - 1 if len(took) > 1 else 0] * 1000, failed, len(part),
        max(s[3] for s in part))


def probe_frames(binary, assets, seconds):
    server = Server(binary, assets)
    try:
        time.sleep(1)
        rss0, lines0 = server.rss_mb(), server.lines
        sock, _ = ws_open(server.port)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 20)
        sock.settimeout(1.0)
        burst = ws_frame("{bad") * 20000
        stop, samples = threading.Event(), []
        sampler = threading.Thread(target=health_sampler, args=(server, stop, samples), daemon=True)
        sampler.start()
        t0 = time.monotonic()
        sent, closed_at = 0, None
        while time.monotonic() - t0 < seconds:
            try:
                sock.send(burst)
                sent += len(burst) // 10
            except socket.timeout:
                continue
            except OSError:
                closed_at = time.monotonic() - t0
                break
        t1 = time.monotonic()
        sock.close()
        time.sleep(10)
        stop.set()
        sampler.join()
        print("frames: %d s of {bad from a link that never reads (about %d frames written%s)" % (
            seconds, sent, ", the server closed it after %.1f s" % closed_at if closed_at is not None else ""))
        print("  during: " + summary(samples, t0, t1))
        print("  after:  " + summary(samples, t1, t1 + 11))
        print("  RSS %.0f MB -> %.0f MB; log +%d lines" % (rss0, server.rss_mb(), server.lines - lines0))
    finally:
        server.stop()


def _flood_calls(port, source_of, authorization, total, seconds, threads=8):
    """Calls /admin/node/none/overview with a forwarded address each, `total` calls at most within
    `seconds`: the workers, and when each call was answered with what."""
    stop_at = time.monotonic() + seconds
    answers, lock, n = [], threading.Lock(), [0]

    def run():
        while time.monotonic() < stop_at:
            with lock:
                i = n[0]
                n[0] += 1
            if i >= total:
                return
            status, _, _ = request(port, "GET", "/admin/node/none/overview", headers=[
                ("Authorization", authorization(i)), ("X-Forwarded-For", source_of(i))], timeout=10)
            with lock:
                answers.append((time.monotonic(), status))

    workers = [threading.Thread(target=run, daemon=True) for _ in range(threads)]
    for w in workers:
        w.start()
    return workers, answers


def v4(i):
    return "10.%d.%d.%d" % ((i >> 16) & 255, (i >> 8) & 255, i & 255)


def probe_addresses(binary, assets, _seconds, total=24000):
    for label, spread in (("40 addresses", 40), ("24,000 addresses", total)):
        server = Server(binary, assets)
        try:
            cpu0 = server.cpu_s()
            stop, samples = threading.Event(), []
            sampler = threading.Thread(target=health_sampler, args=(server, stop, samples), daemon=True)
            t0 = time.monotonic()
            sampler.start()
            workers, answers = _flood_calls(server.port, lambda i: v4(i % spread), lambda i: "Bearer short", total, 300)
            for w in workers:
                w.join()
            took = time.monotonic() - t0
            cpu = server.cpu_s() - cpu0
            stop.set()
            sampler.join()
            end = answers[-1][0] if answers else t0
            last = sum(1 for t, _ in answers if t >= end - 5)
            statuses = {}
            for _, st in answers:
                statuses[st] = statuses.get(st, 0) + 1
            print("addresses: %d wrong short Bearers from %s: %.1f s, %.1f CPU-s, %d answers in the last 5 s; %s; %s"
                  % (len(answers), label, took, cpu, last, statuses, summary(samples, t0, t0 + took)))
        finally:
            server.stop()


def probe_owner(binary, assets, seconds):
    server = Server(binary, assets)
    try:
        wrong = lambda i: "Bearer wrong-%030d" % i  # 36 characters
        workers, answers = _flood_calls(server.port, v4, wrong, 10**6, seconds, threads=32)
        time.sleep(2)
        status, body, _ = request(server.port, "POST", "/admin/adminchat/new",
                                  headers=[("Authorization", "Bearer " + ADMIN), ("X-Forwarded-For", "192.0.2.1")],
                                  timeout=30)
        made = json.loads(body).get("key") if status == 200 else None
        print("owner: a new owner key made during a flood of wrong 36-character Bearers: %d" % status)
        results = []
        for k in range(8):
            st, b, took = request(server.port, "GET", "/admin/owner-summary",
                                  headers=[("Authorization", "Owner %s" % made), ("X-Forwarded-For", "192.0.2.2")],
                                  timeout=30)
            results.append("%d in %.0f ms%s" % (st, took * 1000, " " + b.decode()[:30] if st != 200 else ""))
        for w in workers:
            w.join()
        print("  its uses: " + "; ".join(results))
        statuses = {}
        for _, st in answers:
            statuses[st] = statuses.get(st, 0) + 1
        print("  the flood's answers: %s" % statuses)
    finally:
        server.stop()


def probe_hashed(binary, assets, seconds, codes=8):
    # The first start hashes the clear keys into the file; the second finds only their stored forms.
    owner = "probe-owner-key-abcdefgh"
    admins = [{"name": "admin%d" % k, "key": "probe-code-%02d-abcdefgh%02d" % (k, k)} for k in range(codes)]
    first = Server(binary, assets, files=[("adminchat.json", json.dumps({"key": owner, "admins": admins}))])
    first.stop(keep=True)
    server = Server(binary, assets, folder=first.folder)
    try:
        stop_at = time.monotonic() + seconds
        answers, lock, n = [], threading.Lock(), [0]

        def run():
            while time.monotonic() < stop_at:
                with lock:
                    i = n[0]
                    n[0] += 1
                wrong = "wrong-key-%020d" % i
                # Eight tries an address, under the lockout's ten.
                source = [("X-Forwarded-For", v4(i // 8))]
                if i % 2 == 0:
                    status, _, _ = request(server.port, "GET", "/admin/owner-summary",
                                           headers=[("Authorization", "Owner " + wrong)] + source, timeout=10)
                else:
                    status, _, _ = request(server.port, "POST", "/api/admin-chat",
                                           body=json.dumps({"key": wrong}).encode(), headers=source, timeout=10)
                with lock:
                    answers.append(status)

        cpu0 = server.cpu_s()
        workers = [threading.Thread(target=run, daemon=True) for _ in range(32)]
        for w in workers:
            w.start()
        time.sleep(2)
        results = []
        st, b, took = request(server.port, "GET", "/admin/owner-summary",
                              headers=[("Authorization", "Owner " + owner), ("X-Forwarded-For", "192.0.2.1")],
                              timeout=30)
        results.append("owner key %d in %.0f ms" % (st, took * 1000))
        for k, a in enumerate(admins):
            st, b, took = request(server.port, "POST", "/api/admin-chat", body=json.dumps({"key": a["key"]}).encode(),
                                  headers=[("X-Forwarded-For", "192.0.2.%d" % (k + 2))], timeout=30)
            results.append("code %d %d in %.0f ms" % (k, st, took * 1000))
        for w in workers:
            w.join()
        cpu = server.cpu_s() - cpu0
        statuses = {}
        for st in answers:
            statuses[st] = statuses.get(st, 0) + 1
        right = sum(1 for r in results if " 200 in " in r)
        print("hashed: keys kept hashed on disk, first call each during %d s of wrong owner and forum keys from "
              "many addresses: %d of %d answered 200" % (seconds, right, len(results)))
        print("  " + "; ".join(results))
        print("  the flood: %d answers %s, %.1f CPU-s" % (len(answers), statuses, cpu))
    finally:
        server.stop()


def _post(port, path, body):
    status, text, _ = request(port, "POST", path, body=json.dumps(body).encode(), timeout=30)
    try:
        return status, json.loads(text)
    except ValueError:
        return status, {}


def probe_accounts(binary, assets, _seconds, kills=10):
    server = Server(binary, assets)
    try:
        names = ["سارة", "ساره", "سـارة", "سا\u200dرة", "سارة", "SARA", "Sаra"]
        said = []
        for k, name in enumerate(names):
            status, body = _post(server.port, "/api/join", {"device": "probe-name-device-%02d" % k, "name": name})
            said.append("%r %d" % (name, status))
        print("accounts: joins by look-alike names, in turn: " + "; ".join(said))
        status, body = _post(server.port, "/api/join", {"device": "probe-signout-device", "name": "probe leader"})
        token = body.get("token", "")
        kept, old_dead, last = 0, 0, ""
        for _ in range(kills):
            status, body = _post(server.port, "/api/signout-others", {"token": token})
            if status != 200:
                last = "%d %s" % (status, body)
                break
            new = body["token"]
            server.proc.kill()
            server.proc.wait()
            server = Server(binary, assets, folder=server.folder)
            kept += _post(server.port, "/api/me", {"token": new})[0] == 200
            old_dead += _post(server.port, "/api/me", {"token": token})[0] == 404
            token = new
        malformed = [_post(server.port, "/api/signout-others", b)[0] for b in ({"token": 7}, {"token": ""}, {}, [])]
        print("  sign-out answered then kill -9, %d times: the new token answers /api/me %d times, the old one is "
              "gone %d times%s; malformed bodies: %s" % (kills, kept, old_dead, (" (" + last + ")") if last else "",
                                                        malformed))
    finally:
        server.stop()


def probe_post(binary, assets, _seconds, kills=10):
    owner = "probe-owner-key-abcdefgh"
    # Posts as Admin need every client on a build that shows them.
    server = Server(binary, assets, files=[("adminchat.json", json.dumps({"key": owner, "admins": []})),
                                           ("app.json", json.dumps({"minBuild": 30, "pc": {"minBuild": 30}}))],
                    extra=["--save-every-ms", "600000"])
    try:
        kept, answered = 0, []
        for k in range(kills):
            text = "probe post %d" % k
            status, _ = _post(server.port, "/api/admin-chat/send", {"key": owner, "text": text})
            answered.append(status)
            server.proc.kill()
            server.proc.wait()
            server = Server(binary, assets, folder=server.folder, extra=["--save-every-ms", "600000"])
            status, body = _post(server.port, "/api/admin-chat", {"key": owner})
            kept += any(p.get("text") == text for p in body.get("posts", []))
        print("post: the owner's world-channel post answered then kill -9, %d times: answers %s, %d kept after the "
              "restart" % (kills, answered, kept))
    finally:
        server.stop()


def probe_v6(binary, assets, _seconds):
    server = Server(binary, assets)
    try:
        got = {}
        for i in range(30):
            st, _, _ = request(server.port, "GET", "/admin/node/none/overview", headers=[
                ("Authorization", "Bearer wrong-token-0123456789-%d" % i),
                ("X-Forwarded-For", "2001:db8:1:2::%x" % (i + 1))])
            got[st] = got.get(st, 0) + 1
        print("v6: 30 wrong admin tokens from 30 addresses of one /64: %s" % got)
    finally:
        server.stop()


def raw(port, data, timeout=5.0):
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    s.sendall(data)
    out = b""
    try:
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            out += chunk
    except OSError:
        pass
    s.close()
    return out


def probe_framing(binary, assets, _seconds):
    server = Server(binary, assets)
    try:
        inner = b"GET /api/version HTTP/1.1\r\nHost: x\r\n\r\n"
        for coding in (b"xchunked", b"gzip", b"chunked, identity"):
            out = raw(server.port, b"POST /api/me HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: " + coding +
                      b"\r\n\r\n" + inner)
            print("framing: Transfer-Encoding %-18s -> %s, %d answers" % (
                coding.decode(), out.split(b"\r\n", 1)[0].decode(), out.count(b"HTTP/1.1 ")))
        for label, hosts in (("no Host", b""), ("two Hosts", b"Host: a\r\nHost: b\r\n")):
            out = raw(server.port, b"GET /health HTTP/1.1\r\n" + hosts + b"Connection: close\r\n\r\n")
            print("framing: %-9s -> %s" % (label, out.split(b"\r\n", 1)[0].decode()))
        lines0 = server.lines
        st, _, _ = request(server.port, "POST", "/api/registry/where", b'{"k":"' + b"x" * 16400 + b'"}')
        time.sleep(0.5)
        print("framing: a body over 16 KiB -> %d, log +%d lines" % (st, server.lines - lines0))
    finally:
        server.stop()


def probe_budget(binary, assets, _seconds):
    server = Server(binary, assets)
    try:
        st, body, _ = request(server.port, "POST", "/api/join",
                              json.dumps({"device": "probe-device-01", "name": "probe"}).encode())
        token = json.loads(body)["token"]
        links = []
        for _ in range(40):
            sock, rest = ws_open(server.port)
            reader = WsReader(sock, rest)
            sock.sendall(ws_frame(json.dumps({"op": "hello", "token": token, "p": "android", "v": 3, "b": 100})))
            links.append((sock, reader))
        time.sleep(2)
        burst = b"".join(ws_frame(json.dumps({"op": "cmd", "id": i, "cmd": {"t": "no-such-command"}}))
                         for i in range(40))
        for sock, _ in links:
            sock.sendall(burst)
        time.sleep(5)
        limited = applied = 0
        for sock, reader in links:
            with reader.lock:
                for t in reader.texts:
                    if '"op":"result"' in t:
                        if "أوامر كثيرة" in t:
                            limited += 1
                        else:
                            applied += 1
            sock.close()
        print("budget: one account on 40 links, 40 commands each: %d run, %d refused for the rate" % (
            applied, limited))
    finally:
        server.stop()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("assets")
    ap.add_argument("what", nargs="?", default="all")
    ap.add_argument("--seconds", type=int, default=30)
    a = ap.parse_args()
    probes = {"frames": probe_frames, "addresses": probe_addresses, "owner": probe_owner, "hashed": probe_hashed,
              "accounts": probe_accounts, "post": probe_post,
              "v6": probe_v6,
              "framing": probe_framing, "budget": probe_budget}
    for name, probe in probes.items():
        if a.what in ("all", name):
            probe(a.binary, a.assets, a.seconds)
            sys.stdout.flush()


if __name__ == "__main__":
    main()
