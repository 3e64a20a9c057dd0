#!/usr/bin/python3
"""Measures the browser build in headless Chromium on loopback: download size, time to the
first frame, frame times on a busy screen (software WebGL), memory.

    /usr/bin/python3 scripts/web-figures.py [--page build/web] [--url URL] [--runs 3]

Without --url it serves the page folder itself (Python's static server; the game's time stamp
requests then fail, which the first frame does not wait for). The busy screen is an hour of
play replayed through the page's driver (bench/scripts/played-hour-10fps.txt).
Needs chromium and python3-websocket (scripts/web-setup installs them).
"""
import argparse
import functools
import gzip
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Page:
    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=600)
        self.next = 0

    def call(self, method, **params):
        self.next += 1
        self.ws.send(json.dumps({"id": self.next, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == self.next:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})

    def eval(self, expr):
        r = self.call("Runtime.evaluate", expression=expr, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expr[:80]}: {r['exceptionDetails']}")
        return r["result"].get("value")


def serve(folder):
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    handler.log_message = lambda *a: None
    httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd, f"http://127.0.0.1:{httpd.server_address[1]}/"


def chromium(profile):
    args = ["chromium", "--headless=new", "--no-sandbox", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--disable-quic", "--no-first-run", "--enable-unsafe-swiftshader",
            "--autoplay-policy=no-user-gesture-required", "--window-size=720,1280", f"--user-data-dir={profile}",
            "--remote-debugging-port=0", "about:blank"]
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    for _ in range(300):
        if os.path.exists(port_file) and open(port_file).read().count("\n") >= 1:
            break
        time.sleep(0.1)
    port = int(open(port_file).read().split()[0])
    for _ in range(100):
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        pages = [t for t in targets if t["type"] == "page"]
        if pages:
            return proc, Page(pages[0]["webSocketDebuggerUrl"])
        time.sleep(0.1)
    raise RuntimeError("no page in Chromium")


def renderer_rss_mb(browser_pid):
    # The page's renderer process: the child of the browser started with --type=renderer.
    best = 0
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            cmd = open(f"/proc/{pid}/cmdline").read()
            if "--type=renderer" not in cmd or "--extension-process" in cmd:
                continue
            for line in open(f"/proc/{pid}/status"):
                if line.startswith("VmRSS:"):
                    best = max(best, int(line.split()[1]) / 1024)
        except OSError:
            pass
    return best


def wait(page, expr, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if page.eval(expr):
            return True
        time.sleep(0.05)
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", default=os.path.join(ROOT, "build", "web"))
    ap.add_argument("--url")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--busy-seconds", type=float, default=10)
    ap.add_argument("--replay-lines", type=int, default=0, help="replay only this many commands (0: all)")
    o = ap.parse_args()

    files = ["drillstone.wasm", "drillstone.js", "drillstone.data", "index.html"]
    raw = {f: os.path.getsize(os.path.join(o.page, f)) for f in files}
    gz = {f: len(gzip.compress(open(os.path.join(o.page, f), "rb").read(), 9)) for f in files}
    print("download (bytes, raw -> gzip -9):")
    for f in files:
        print(f"  {f:16} {raw[f]:>10} -> {gz[f]:>10}")
    print(f"  total            {sum(raw.values()):>10} -> {sum(gz.values()):>10}  ({sum(gz.values()) / 1e6:.2f} MB)")

    httpd, url = (None, o.url) if o.url else serve(o.page)
    profile = tempfile.mkdtemp(prefix="ds-figures-")
    proc, page = chromium(profile)
    try:
        firsts = []
        for run in range(o.runs):
            # A fresh save each run (its own IndexedDB folder), the page's files from the cache after the first.
            page.call("Page.navigate", url=f"{url}?data=figures{run}&set=GameControl.FinishTutorial=true")
            if not wait(page, "typeof Module !== 'undefined' && Module.dsReady === true", 60):
                raise RuntimeError("the page did not draw its first frame within 60 s")
            firsts.append(page.eval("Module.dsFirstFrameMs"))
        print("first frame (ms after navigation, loopback): " + ", ".join(f"{v:.0f}" for v in firsts) +
              ("  (the first run loads from the network, the others from the browser's cache)" if o.runs > 1 else ""))

        # The busy screen: an hour of play through the driver, in chunks of commands.
        page.call("Page.navigate", url=f"{url}?data=busy&seed=1&set=GameControl.FinishTutorial=true")
        wait(page, "typeof Module !== 'undefined' && Module.dsReady === true", 60)
        script = [l.strip() for l in open(os.path.join(ROOT, "bench", "scripts", "played-hour-10fps.txt"))
                  if l.strip() and not l.startswith("#")]
        if o.replay_lines:
            script = script[:o.replay_lines]
        t0 = time.time()
        errors = 0
        for i in range(0, len(script), 40):
            chunk = json.dumps(script[i:i + 40])
            errors += page.eval(f"{chunk}.filter(c => Module.ccall('ds_driver','string',['string'],[c]).startsWith('error')).length")
        replay = time.time() - t0
        state = json.loads(page.eval("Module.ccall('ds_driver','string',['string'],['state'])"))
        print(f"busy screen: {len(script)} commands of the played hour replayed in {replay:.0f} s ({errors} commands refused); level {state.get('level')}, "
              f"{sum(1 for c in state.get('board', []) if c)} board entries")
        page.eval("Module.dsFrameMs = []")
        intervals = page.eval(f"""new Promise(done => {{
            const out = []; let last = performance.now(); const end = last + {o.busy_seconds * 1000};
            function tick(t) {{ out.push(t - last); last = t; if (t < end) requestAnimationFrame(tick); else done(out); }}
            requestAnimationFrame(tick); }})""")[1:]
        work = page.eval("Module.dsFrameMs.slice()")

        def stats(xs):
            xs = sorted(xs)
            return f"mean {sum(xs) / len(xs):.2f}, median {xs[len(xs) // 2]:.2f}, 95th {xs[int(len(xs) * 0.95)]:.2f}, max {xs[-1]:.2f}"
        print(f"busy frames over {o.busy_seconds:.0f} s: {len(intervals)} frames ({len(intervals) / o.busy_seconds:.1f} a second)")
        print(f"  frame to frame (ms): {stats(intervals)}")
        print(f"  the game's work in a frame (ms, WebAssembly + WebGL calls): {stats(work)}")
        wasm = page.eval("wasmMemory.buffer.byteLength") / 1e6
        js = page.eval("performance.memory ? performance.memory.usedJSHeapSize : 0") / 1e6
        print(f"memory: WebAssembly heap {wasm:.0f} MB, JavaScript heap {js:.0f} MB, page's renderer process {renderer_rss_mb(proc.pid):.0f} MB resident")
    finally:
        proc.terminate()
        proc.wait()
        shutil.rmtree(profile, ignore_errors=True)
        if httpd:
            httpd.shutdown()


if __name__ == "__main__":
    sys.exit(main())
