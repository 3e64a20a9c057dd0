#!/usr/bin/python3
"""Measures the browser build in headless Chromium (software WebGL), served by the game server
on loopback, as a player gets it:

  download   what the browser fetched (compressed, as the server sent it), per file, from the
             page's resource timing on a first visit (an empty browser cache)
  first frame  Module.dsFirstFrameMs (navigation start to the first drawn frame), a first
             visit and visits with the files in the browser's cache
  busy frames  the screen an hour of play leaves (bench/scripts/played-hour-10fps.txt, played
             by the desktop game headless, its save code imported into the page through the
             settings panel: thirteen drills on the board, ten at work, their coins and the
             moving ground), with double speed granted on top; then, in real time, the
             browser's frame-to-frame times and the game's own work in each frame
  memory     the WebAssembly memory, the JavaScript heap (DevTools' Runtime.getHeapUsage) and
             the page's renderer process's resident set

    /usr/bin/python3 bench/web-figures.py --server build/release/bin/drillstone-server \\
        --game build/release/bin/drillstone [--web-root build/web] [--visits 3] [--busy-seconds 20]

Needs chromium and python3-websocket (scripts/web-setup); the harness is tests/web's.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import browser_test as bt  # noqa: E402

PLAY = "set=GameControl.FinishTutorial=true&seed=1"


def stats(xs):
    xs = sorted(xs)
    if not xs:
        return "none"
    return (f"mean {sum(xs) / len(xs):.2f}, median {xs[len(xs) // 2]:.2f}, 95th {xs[int(len(xs) * 0.95)]:.2f}, "
            f"99th {xs[int(len(xs) * 0.99)]:.2f}, max {xs[-1]:.2f}")


def renderer_rss_mb():
    best = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if "--type=renderer" not in open(f"/proc/{pid}/cmdline").read():
                continue
            for line in open(f"/proc/{pid}/status"):
                if line.startswith("VmRSS:"):
                    best = max(best, int(line.split()[1]) / 1024)
        except OSError:
            pass
    return best


def chromium_cpu_seconds():
    """CPU seconds used so far by each kind of Chromium process (gpu-process: SwiftShader's WebGL
    and the compositor; renderer: the page's script and WebAssembly)."""
    tick = os.sysconf("SC_CLK_TCK")
    out = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            # A child rewrites its command line into one string: look for the switch in it.
            cmd = open(f"/proc/{pid}/cmdline").read().replace("\0", " ")
            if "chromium" not in cmd.split(" ")[0]:
                continue
            kind = re.search(r"--type=(\S+)", cmd)
            kind = kind.group(1) if kind else "browser"
            fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
            out[kind] = out.get(kind, 0) + (int(fields[11]) + int(fields[12])) / tick
        except (OSError, IndexError, ValueError):
            pass
    return out


def download(page, web_root):
    """The page's own files only (not the game's time stamp request nor the browser's favicon)."""
    entries = page.evaluate("""performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
        .map(e => [e.name.replace(/^.*\\//, '').replace(/\\?.*$/, '') || 'index.html', e.transferSize, e.encodedBodySize,
                   e.decodedBodySize])""")
    print("download on a first visit (bytes: on the wire with headers / compressed body / as stored):")
    total = [0, 0, 0]
    for name, wire, body, raw in entries:
        if not os.path.isfile(os.path.join(web_root, name)):
            continue
        print(f"  {name:18} {wire:>10} {body:>10} {raw:>10}")
        total = [total[0] + wire, total[1] + body, total[2] + raw]
    print(f"  {'total':18} {total[0]:>10} {total[1]:>10} {total[2]:>10}   ({total[0] / 1e6:.2f} MB on the wire)")


def played_hour_code(game, work):
    """The desktop game plays the recorded hour headless (with its stand-in server, as recorded)
    and exports the save code the page then imports."""
    script = os.path.join(work, "played-hour.txt")
    with open(script, "w") as f:
        for line in open(os.path.join(ROOT, "bench", "scripts", "played-hour-10fps.txt")):
            if line.strip() != "state":
                f.write(line)
        f.write("tap topbar/settings\nadvance 1\ntap settingsPanel/box/export\nadvance 1\nclipboard print\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([game, "--headless", "--quiet", "--seed", "1", "--set", "Headless.startUnixTime=1700000000",
                          "--set", "GameControl.FinishTutorial=true", "--data-dir", os.path.join(work, "desktop"),
                          "--script", script], capture_output=True, text=True, env=env, timeout=600, check=True)
    return json.loads(out.stdout.strip().split("\n")[-1])["clipboard"]


def import_code(page, code):
    """Settings, import, yes: as a player moves a game into the page."""
    page.drive(f"clipboard set {code}", "tap topbar/settings", "advance 1", "tap settingsPanel/box/import", "advance 1")
    popup = page.state()["popup"]["shown"]
    if not popup:
        raise bt.Failure("the import asked nothing")
    page.drive("tap popup/box/" + ("yes" if "yes" in popup["buttons"] else popup["buttons"][0]), "advance 1")
    bt.wait_for_time_stamp(page)
    for _ in range(20):  # the offline reward for the years since the recording, and the like
        state = page.state()
        if state["restTime"].get("open"):
            page.drive("tap restTime/box/collect", "advance 1")
        elif not bt.uncover(page, state):
            break
        page.drive("advance 0.5")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--server", required=True, help="the drillstone-server executable")
    ap.add_argument("--game", required=True, help="the desktop drillstone executable (plays the hour headless)")
    ap.add_argument("--web-root", default=os.path.join(ROOT, "build", "web"))
    ap.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    ap.add_argument("--visits", type=int, default=3)
    ap.add_argument("--busy-seconds", type=float, default=20)
    ap.add_argument("--quiet-seconds", type=float, default=10, help="the first screen too (0: not)")
    ap.add_argument("--keep", action="store_true")
    o = ap.parse_args()

    work = tempfile.mkdtemp(prefix="ds-web-figures-")
    server = bt.Server(os.path.abspath(o.server), os.path.abspath(o.web_root), work)
    server.start()
    browser = bt.Browser(o.chromium, work)
    try:
        base = f"http://127.0.0.1:{server.port}/"
        firsts = []
        for visit in range(o.visits):
            page = bt.Page(browser, f"{base}?{PLAY}&data=visit{visit}")
            firsts.append(page.evaluate("Module.dsFirstFrameMs"))
            if visit == 0:
                download(page, o.web_root)
            page.close()
        print("first frame (ms after navigation): " + ", ".join(f"{v:.0f}" for v in firsts) +
              " (the first visit fetches the files, the others find them in the browser's cache)")

        page = bt.Page(browser, f"{base}?{PLAY}&data=busy")
        bt.wait_for_time_stamp(page)
        import_code(page, played_hour_code(os.path.abspath(o.game), work))
        # Double speed on top: its panel's free offer (no advert provider), as a player takes it.
        page.drive("tap bottombar/speed", "advance 1")
        state = page.state()
        granted = "doubleSpeedPanel/box/ad" in state.get("buttons", [])
        if granted:
            page.drive("tap doubleSpeedPanel/box/ad", "advance 1")
        while bt.uncover(page, page.state()):
            pass
        state = page.state()
        board = [c.get("level") for c in state["board"]["cells"] if c.get("level")]
        print(f"busy screen: the played hour's game imported; level "
              f"{state['level']['level']}, {len(board)} drills on the board, {state['field']['inUse']} at work"
              f"{', double speed' if granted else ''}")
        measure_frames(page, "busy", o.busy_seconds)
        wasm = page.evaluate("wasmMemory.buffer.byteLength") / 1e6
        heap = page.call("Runtime.getHeapUsage")
        print(f"memory: WebAssembly {wasm:.0f} MB, JavaScript heap {heap['usedSize'] / 1e6:.0f} MB used of "
              f"{heap['totalSize'] / 1e6:.0f} MB, the renderer process {renderer_rss_mb():.0f} MB resident")
        page.close()
        if o.quiet_seconds:
            page = bt.Page(browser, f"{base}?{PLAY}&data=quiet")
            bt.wait_for_time_stamp(page)
            page.drive("advance 3")
            measure_frames(page, "the first screen of free play (for comparison)", o.quiet_seconds)
            page.close()
    finally:
        browser.close()
        server.kill()
        if o.keep:
            print(f"kept {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


def measure_frames(page, what, seconds):
    """The browser's frames in real time (requestAnimationFrame's intervals) and the game's own
    work in each (Module.dsFrameMs)."""
    page.evaluate("Module.dsFrameMs.length = 0")
    cpu_before = chromium_cpu_seconds()
    measured = page.call("Runtime.evaluate", {"expression": f"""new Promise(done => {{
        const out = []; let last = performance.now(); const end = last + {seconds * 1000};
        function tick(t) {{ out.push(t - last); last = t; if (t < end) requestAnimationFrame(tick); else done(out); }}
        requestAnimationFrame(tick); }})""", "awaitPromise": True, "returnByValue": True}, seconds + 60)
    intervals = measured["result"]["value"][1:]
    work_ms = page.evaluate("Module.dsFrameMs.slice()")
    cpu = chromium_cpu_seconds()
    busy = ", ".join(f"{kind} {(cpu[kind] - cpu_before.get(kind, 0)) / seconds:.1f}" for kind in sorted(cpu)
                     if cpu[kind] - cpu_before.get(kind, 0) > 0.05 * seconds)
    print(f"{what}, frames over {seconds:.0f} s: {len(intervals)} frames ({len(intervals) / seconds:.1f} a second), "
          f"{sum(1 for x in intervals if x > 17.5)} over 17.5 ms")
    print(f"  frame to frame (ms): {stats(intervals)}")
    print(f"  the game's work in a frame (ms, WebAssembly and its WebGL calls): {stats(work_ms)}")
    print(f"  Chromium's processes meanwhile, in cores busy: {busy}; the machine's load average "
          f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")


if __name__ == "__main__":
    sys.exit(main())
