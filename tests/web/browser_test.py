#!/usr/bin/python3
"""The game in a real browser: drillstone-server serves the page on a free loopback port,
headless Chromium loads it, and this script plays it over the DevTools protocol with the
headless driver's commands (the page's ds_driver), as a player would:

  the tutorial, following its finger; a purchase and a merge; the picture held against the
  desktop's picture of the same screen; a reload that finds the game as it was; the tab closed
  for an hour of the server's clock, and the offline reward on coming back.

--stand-in plays tests/web/stand-in instead, a page with the same ready signal and driver call,
to check this plumbing without the game's build.

Needs /usr/bin/python3 with python3-websocket and Chromium (scripts/setup installs both). It
never skips: whatever is missing fails with a message saying what to do.
"""

import argparse
import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CANVAS = (720, 1280)
START = time.monotonic()


class Failure(Exception):
    pass


def log(text):
    print(f"[{time.monotonic() - START:7.2f}s] {text}", flush=True)


def wait_for(what, check, timeout, interval=0.1):
    """Polls check() until it returns something true; fails after timeout seconds."""
    until = time.monotonic() + timeout
    while True:
        got = check()
        if got:
            return got
        if time.monotonic() > until:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class Server:
    """drillstone-server with a web root; started again on the same port for a later clock."""

    def __init__(self, exe, web_root, work):
        self.exe, self.web_root, self.work = exe, web_root, work
        self.port = 0
        self.proc = None
        self.log = None
        self.starts = 0

    def start(self, clock_offset=0):
        self.starts += 1
        self.log = open(os.path.join(self.work, f"server-{self.starts}.log"), "w")
        args = [self.exe, "--port", str(self.port), "--data-dir", os.path.join(self.work, "server"),
                "--web-root", self.web_root, "--log-level", "info", "--clock-offset", str(clock_offset)]
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=self.log, text=True, start_new_session=True)
        line = self.proc.stdout.readline().strip()
        if not line.isdigit():
            self.proc.wait(timeout=10)
            raise Failure(f"drillstone-server did not start (exit {self.proc.returncode}): " + self.log_tail())
        self.port = int(line)
        log(f"server on port {self.port}" + (f", its clock {clock_offset:+d} s" if clock_offset else ""))

    def log_tail(self):
        self.log.flush()
        return open(self.log.name, errors="replace").read()[-2000:]

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                code = self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                raise Failure("drillstone-server did not stop on SIGTERM within 10 s")
            if code != 0:
                raise Failure(f"drillstone-server exited with {code}: " + self.log_tail())
        self.proc = None

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class Browser:
    """Headless Chromium and one DevTools connection to it; each tab is a session on it."""

    FLAGS = ["--headless=new", "--no-sandbox", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--disable-quic", "--no-first-run", "--no-default-browser-check",
             "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required", "--disable-dev-shm-usage",
             "--disable-extensions", "--hide-scrollbars", "--mute-audio", f"--window-size={CANVAS[0]},{CANVAS[1]}",
             "--remote-debugging-port=0"]

    def __init__(self, exe, work):
        import websocket  # checked in main()

        self.profile = os.path.join(work, "profile")
        os.makedirs(self.profile, exist_ok=True)
        self.log = open(os.path.join(work, "chromium.log"), "w")
        self.proc = subprocess.Popen([exe, *self.FLAGS, f"--user-data-dir={self.profile}", "about:blank"],
                                     stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        active = os.path.join(self.profile, "DevToolsActivePort")

        def endpoint():
            if self.proc.poll() is not None:
                raise Failure(f"Chromium exited with {self.proc.returncode}: " + self.log_tail())
            try:
                lines = open(active).read().split("\n")
            except OSError:
                return None
            return lines if len(lines) >= 2 and lines[0].isdigit() and lines[1] else None

        port, path = wait_for("Chromium's DevToolsActivePort", endpoint, 60)[:2]
        self.ws = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=120, suppress_origin=True)
        self.next_id = 0
        self.console = []  # the pages' console lines and uncaught errors, for a failure's message
        log(f"{self.call('Browser.getVersion')['product']}, DevTools on port {port}")

    def log_tail(self):
        self.log.flush()
        return open(self.log.name, errors="replace").read()[-3000:]

    def call(self, method, params=None, session=None, timeout=120):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.settimeout(timeout)
        self.ws.send(json.dumps(message))
        while True:
            reply = json.loads(self.ws.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failure(f"{method}: {reply['error'].get('message')} {reply['error'].get('data', '')}")
                return reply["result"]
            self.event(reply)

    def event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append(f"console.{params.get('type')}: {text}")
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.console.append("uncaught: " + str(details.get("exception", {}).get("description", details.get("text"))))
        del self.console[:-600]

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()


class Page:
    """One tab, driven through the page's ds_driver."""

    def __init__(self, browser, url, ready=True):
        self.browser, self.url = browser, url
        self.target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call("Target.attachToTarget", {"targetId": self.target, "flatten": True})["sessionId"]
        for method in ("Page.enable", "Runtime.enable"):
            self.call(method)
        # The canvas at the game's size, one device pixel per canvas pixel.
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": CANVAS[0], "height": CANVAS[1], "deviceScaleFactor": 1, "mobile": False})
        self.call("Page.navigate", {"url": url})
        if ready:
            self.wait_ready()

    def call(self, method, params=None, timeout=120):
        return self.browser.call(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=120):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise Failure(f"{expression[:120]}: "
                          + str(details.get("exception", {}).get("description", details.get("text"))))
        return result["result"].get("value")

    def poll(self, expression):
        """evaluate() for a wait across a navigation: a document on its way out answers nothing."""
        try:
            return self.evaluate(expression, timeout=10)
        except Failure as e:
            if "navigated or closed" in str(e) or "context" in str(e).lower():
                return None
            raise

    def wait_ready(self, timeout=120):
        started = time.monotonic()
        try:
            wait_for(f"the page at {self.url} to be ready (Module.dsReady)",
                     lambda: self.poll("typeof Module !== 'undefined' && Module.dsReady === true"), timeout, 0.2)
        except Failure as e:
            raise Failure(f"{e}; its console:\n  " + "\n  ".join(self.browser.console[-20:]))
        log(f"page ready {time.monotonic() - started:.1f} s after it was asked for")

    def drive(self, *commands):
        """Runs the commands in one go (no browser frame between them); returns their outputs."""
        script = ("(() => { const out = []; for (const c of %s) { const o = Module.ccall('ds_driver', 'string', "
                  "['string'], [c]); out.push(o); if (o.startsWith('error: ')) break; } return out; })()"
                  % json.dumps(list(commands)))
        outputs = self.evaluate(script)
        for command, output in zip(commands, outputs):
            if output.startswith("error: "):
                raise Failure(f"the page's driver refused '{command}': {output}")
        return outputs

    def state(self):
        return json.loads(self.drive("state")[0])

    def capture(self, path):
        """The browser's own picture of the canvas (what a player sees), at 720×1280."""
        x, y, w, h = self.evaluate("(() => { const r = document.querySelector('canvas').getBoundingClientRect(); "
                                   "return [r.left, r.top, r.width, r.height]; })()")
        if h == 0 or abs(w / h - CANVAS[0] / CANVAS[1]) > 0.01:
            raise Failure(f"the canvas is {w}x{h} on the page, not the game's shape")
        shot = self.call("Page.captureScreenshot",
                         {"format": "png", "clip": {"x": x, "y": y, "width": w, "height": h, "scale": CANVAS[0] / w}})
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    def reload(self):
        # A mark on the old document: ready is asked of the new one only.
        self.evaluate("window.dsBeforeReload = true")
        self.call("Page.reload")
        wait_for("the reload", lambda: self.poll("window.dsBeforeReload === undefined"), 60, 0.1)
        self.wait_ready()

    def away_and_back(self):
        """A link followed, then the browser's back button. The page may come back from the
        back-forward cache (the same document) or load again; either way it must be ready."""
        self.evaluate("window.dsBeforeAway = true")
        self.call("Page.navigate", {"url": "data:text/html,<p>elsewhere</p>"})
        wait_for("the page to go", lambda: self.poll("document.URL.startsWith('data:')"), 30, 0.1)
        history = self.call("Page.getNavigationHistory")
        self.call("Page.navigateToHistoryEntry", {"entryId": history["entries"][history["currentIndex"] - 1]["id"]})
        wait_for("the game's page again", lambda: self.poll("document.URL.startsWith('http')"), 30, 0.1)
        self.wait_ready()
        return bool(self.poll("window.dsBeforeAway === true"))

    def close(self):
        self.browser.call("Target.closeTarget", {"targetId": self.target})


def compare(tool, a, b, what):
    result = subprocess.run([tool, a, b], capture_output=True, text=True)
    said = result.stdout.strip() or result.stderr.strip()
    log(f"{what}: {said}")
    if result.returncode != 0:
        raise Failure(f"{what}: the pictures differ beyond the screenshot test's tolerance ({said}); "
                      f"kept as {a} and {b}")


def against_own_drawing(page, tool, work, name, what):
    """The browser's picture of the canvas held against the page's own whole drawing of the frame."""
    shown = os.path.join(work, f"{name}-browser.png")
    page.capture(shown)
    drawn = os.path.join(work, f"{name}-page.png")
    with open(drawn, "wb") as f:
        f.write(base64.b64decode(json.loads(page.drive(f"screenshot {name}.png")[0])["png"]))
    compare(tool, shown, drawn, what)


# --- the stand-in page: the plumbing alone ---------------------------------------------------------

def play_stand_in(browser, server, args, work):
    url = f"http://127.0.0.1:{server.port}/"
    page = Page(browser, url)
    if page.state()["taps"] != 0:
        raise Failure("a fresh profile starts with taps")
    page.drive("tap 1,1", "tap 2,2", "tap 3,3")
    if page.state()["taps"] != 3:
        raise Failure(f"three taps, and the state says {page.state()}")
    against_own_drawing(page, args.compare, work, "stand-in", "the browser's picture against the page's own")
    page.reload()
    if page.state()["taps"] != 3:
        raise Failure(f"after a reload the taps are gone: {page.state()}")
    page.close()
    server.stop()
    server.start(clock_offset=3600)
    page = Page(browser, url)
    state = page.state()
    if state["taps"] != 3 or not 3600 <= (state["away"] or 0) <= 3700:
        raise Failure(f"after an hour away on the server's clock: {state}")
    log(f"taps kept across a reload and a closed tab; away {state['away']} s on the server's clock")


# --- the game --------------------------------------------------------------------------------------

SEED = 1
FIRST_PLAY = "GameControl.FinishTutorial=false"
FREE_PLAY = "GameControl.FinishTutorial=true"


def game_url(server):
    return f"http://127.0.0.1:{server.port}/?seed={SEED}&set={FIRST_PLAY}"


def point(xy):
    return f"{xy[0]:.1f},{xy[1]:.1f}"


def uncover(page, state):
    """Deals with what covers the finger, as a player would (as tests/support/TutorialSteps.h)."""
    popup = state["popup"]["shown"]
    if popup is not None:
        buttons = popup["buttons"]
        page.drive("tap popup/box/" + ("no" if "no" in buttons else buttons[0]), "advance 0.8")
    elif state["maxDrillPanel"]["open"]:
        if state["maxDrillPanel"]["closeButton"]:
            page.drive("tap maxDrillPanel/box/close")
        page.drive("advance 0.8")
    elif state["panels"]["open"]:
        page.drive("key back", "advance 0.8")
    else:
        return False
    return True


def follow_tutorial(page):
    for _ in range(80):
        state = page.state()
        if state["tutorial"]["state"] == "end" or not state["tutorial"]["NowTutorial"]:
            return state
        if uncover(page, state):
            continue
        finger = state["tutorial"]["finger"]
        if finger["kind"] == "tap":
            page.drive("tap " + point(finger["at"]), "advance 0.8")
        elif finger["kind"] == "drag":
            page.drive(f"drag {point(finger['from'])} {point(finger['to'])}", "advance 0.8")
        else:
            page.drive("advance 0.2")
    raise Failure(f"the tutorial never ended: {page.state()['tutorial']}")


def drills(state):
    return [c.get("level") for c in state["board"]["cells"] if c.get("level")]


def wait_for_time_stamp(page):
    def answered():
        s = page.state()  # the loading scene first, which has neither
        return (s.get("started") is True and s.get("timeStamp", {}).get("ready") == "Success"
                and not s.get("web", {}).get("inFlight", True))
    wait_for("the game started and the server's time stamp in the page", answered, 60, 0.2)


def desktop_screenshot(args, work, commands, path, setting):
    """The desktop game's picture after the same commands from the same start."""
    script = os.path.join(work, "desktop.script")
    with open(script, "w") as f:
        f.write("\n".join(commands + [f"screenshot {path}", "quit"]) + "\n")
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "dummy"),
               SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    result = subprocess.run([args.game, "--headless", "--quiet", "--seed", str(SEED), "--set", setting,
                             "--data-dir", os.path.join(work, "desktop"), "--script", script],
                            capture_output=True, text=True, env=env, timeout=300)
    if result.returncode != 0:
        raise Failure(f"the desktop game's screenshot failed ({result.returncode}): {result.stderr[-2000:]}")


def buy_and_merge(page):
    before = drills(page.state())
    for _ in range(2):
        page.drive("tap bottombar/buy", "advance 0.5")
    page.drive("advance 2")  # the boxes open
    state = page.state()
    cells = state["board"]["cells"]
    pair = mergeable_pair(state)
    if len(drills(state)) != len(before) + 2 or pair is None:
        raise Failure(f"two drills bought beside {before}: the board holds {drills(state)}")
    level = cells[pair[0]]["level"]
    page.drive(f"drag board/cell{pair[0]} board/cell{pair[1]}", "advance 1.5")
    state = page.state()
    while uncover(page, state):
        state = page.state()
    cells = state["board"]["cells"]
    if cells[pair[1]].get("level") != level + 1 or cells[pair[0]].get("level"):
        raise Failure(f"two level-{level} drills merged, and cell {pair[0]} holds {cells[pair[0]]}, "
                      f"cell {pair[1]} {cells[pair[1]]}")
    log(f"bought two drills and merged two of level {level}: the board holds {drills(state)}")
    return state


def mergeable_pair(state):
    seen = {}
    for i, c in enumerate(state["board"]["cells"]):
        if c.get("level") and not c.get("boxed") and not c.get("working") and not c.get("goldBox"):
            if c["level"] in seen:
                return seen[c["level"]], i
            seen[c["level"]] = i
    return None


def play_to_level(page, level):
    """Buys and merges, as a player would, until the player's level is reached (the offline
    reward starts at level 3)."""
    for _ in range(60):
        state = page.state()
        if state["level"]["level"] >= level:
            return state
        if uncover(page, state):
            continue
        pair = mergeable_pair(state)
        if pair:
            page.drive(f"drag board/cell{pair[0]} board/cell{pair[1]}", "advance 1")
        else:
            page.drive("tap bottombar/buy", "advance 1.5")
    raise Failure(f"level {level} never reached: {page.state()['level']}, board {drills(page.state())}")


def kept_part(state):
    """What a reload must find as it was (gold goes on growing in real time)."""
    return {"drills": drills(state), "level": state["level"], "tutorial": state["tutorial"]["state"],
            "working": [s.get("working") for s in state["field"]["slots"]]}


def expect_kept(page, kept, after):
    """The part of the game that must come through `after` as it was."""
    found = kept_part(page.state())
    if found != kept:
        raise Failure(f"{after} the game is not as it was:\n  before {kept}\n  after  {found}")


def play_game(browser, server, args, work):
    # The start of free play, held against the desktop's: a screen at rest (the tutorial's
    # finger bobs, so its picture depends on the moment), in a save folder of its own.
    shown = Page(browser, f"http://127.0.0.1:{server.port}/?seed={SEED}&set={FREE_PLAY}&data=screen")
    wait_for_time_stamp(shown)
    shown.drive("advance 3")
    captured = os.path.join(work, "start-browser.png")
    shown.capture(captured)
    shown.close()
    desktop = os.path.join(work, "start-desktop.png")
    desktop_screenshot(args, work, ["advance 6"], desktop, FREE_PLAY)
    compare(args.compare, captured, desktop, "the browser's start screen against the desktop's")

    page = Page(browser, game_url(server))
    wait_for("the tutorial's finger", lambda: page.state().get("tutorial", {}).get("finger", {}).get("kind") == "tap",
             60, 0.2)
    log(f"first frame {page.evaluate('Module.dsFirstFrameMs')} ms after navigation")
    wait_for_time_stamp(page)

    state = follow_tutorial(page)
    log(f"tutorial over: level {state['level']['level']}, drills {drills(state)}, gold {state['currency']['gold']}")
    state = buy_and_merge(page)
    state = play_to_level(page, 3)
    log(f"level {state['level']['level']}: the board holds {drills(state)}, {state['field']['inUse']} drills at work")

    # The canvas keeps its pixels and each frame draws only what changed: after play it must
    # show what a whole drawing of the same frame shows (paused, so that no frame runs between).
    time.sleep(2)
    page.drive("pause")
    against_own_drawing(page, args.compare, work, "played", "the canvas after play against a whole drawing of its frame")
    page.drive("resume")

    kept = kept_part(state)
    page.reload()
    wait_for_time_stamp(page)
    expect_kept(page, kept, "after a reload")
    log("a reload found the game as it was")

    # A link followed and the back button pressed: the game goes on from where it was.
    cached = page.away_and_back()
    state = page.state()
    if not state.get("started") or state.get("paused") or kept_part(state) != kept:
        raise Failure(f"back on the page ({'from the back-forward cache' if cached else 'loaded again'}) "
                      f"the game is not going on as it was: running {state.get('running', True)}, "
                      f"paused {state.get('paused')}, {kept_part(state) if 'board' in state else state}")
    log(f"back on the page ({'from the back-forward cache' if cached else 'loaded again'}): the game goes on")

    # A second tab of the same game waits while the first is open; one more drill in the first,
    # closed at once: the second starts and finds the drill.
    second = Page(browser, game_url(server), ready=False)
    wait_for("the second tab to say the game is open in another", lambda: second.poll("Module.dsWaitingForTab === true"),
             30, 0.2)
    page.call("Page.bringToFront")  # the player goes back to the first tab, which resumes
    wait_for("the first tab to resume", lambda: not page.state()["paused"], 30, 0.2)
    page.drive("tap bottombar/buy", "advance 1.5")
    kept = kept_part(page.state())
    if second.evaluate("Module.dsReady"):
        raise Failure("a second tab of the game started while the first was open")
    page.close()
    second.call("Page.bringToFront")
    second.wait_ready()
    wait_for_time_stamp(second)
    expect_kept(second, kept, "in the tab that waited for the closed one")
    log("a second tab waited for the first and found its last drill")

    # That tab closed at once too, for an hour on the server's clock: the game is there when the
    # player comes back, and the offline reward is paid.
    second.drive("tap bottombar/buy", "advance 1.5")
    kept = kept_part(second.state())
    page = second
    page.close()
    server.stop()
    server.start(clock_offset=3600)
    page = Page(browser, game_url(server))
    wait_for_time_stamp(page)
    expect_kept(page, kept, "after the tab was closed")
    wait_for("the offline reward to look at the time away", lambda: not page.state()["restTime"]["waiting"], 30, 0.2)
    state = page.state()
    rest = state["restTime"]
    if not rest["open"] or not 3600 <= rest.get("away", 0) <= 3900:
        raise Failure(f"an hour away on the server's clock, and the offline reward says {rest}")
    gold = int(state["currency"]["gold"])
    page.drive("tap restTime/box/collect", "advance 1")
    paid = int(page.state()["currency"]["gold"]) - gold
    if paid < int(rest["reward"]):
        raise Failure(f"the offline reward offered {rest['reward']} gold and paid {paid}")
    log(f"away {rest['away']} s on the server's clock: offered {rest['reward']} gold, paid {paid}")
    page.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--server", required=True, help="the drillstone-server executable")
    parser.add_argument("--web-root", required=True, help="the page's folder (build/web)")
    parser.add_argument("--compare", required=True, help="the web_screen_compare executable")
    parser.add_argument("--game", help="the desktop game (drillstone), for its screenshot")
    parser.add_argument("--chromium", default=os.environ.get("DS_CHROMIUM", "/usr/bin/chromium"))
    parser.add_argument("--stand-in", action="store_true", help="the web root holds the stand-in page")
    parser.add_argument("--keep", action="store_true", help="keep the work folder (profile, logs, pictures)")
    args = parser.parse_args()

    problems = []
    try:
        import websocket  # noqa: F401
    except ImportError:
        problems.append("python3-websocket is missing (run bash scripts/setup; use /usr/bin/python3)")
    if not (os.path.isfile(args.chromium) and os.access(args.chromium, os.X_OK)):
        problems.append(f"no Chromium at {args.chromium} (run bash scripts/setup, or set DS_CHROMIUM)")
    if not os.path.isfile(os.path.join(args.web_root, "index.html")):
        problems.append(f"no page at {args.web_root}/index.html: build it with "
                        "cmake --preset web && cmake --build --preset web")
    if not args.stand_in and not (args.game and os.access(args.game, os.X_OK)):
        problems.append("--game must name the desktop game, for its screenshot")
    if problems:
        print("browser test: cannot run:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1

    work = tempfile.mkdtemp(prefix="drillstone-browser-")
    server = Server(args.server, args.web_root, work)
    browser = None
    ok = False
    try:
        server.start()
        browser = Browser(args.chromium, work)
        (play_stand_in if args.stand_in else play_game)(browser, server, args, work)
        server.stop()
        ok = True
        log("passed")
    except Exception as e:  # any failure, with what the page, the browser and the server said
        print(f"browser test FAILED: {e}", file=sys.stderr)
        if browser:
            print("the page's console (last lines):\n  " + "\n  ".join(browser.console[-400:]), file=sys.stderr)
            print("Chromium's log (end):\n" + browser.log_tail(), file=sys.stderr)
        if server.log:
            print("the server's log (end):\n" + server.log_tail(), file=sys.stderr)
    finally:
        if browser:
            browser.close()
        server.kill()
        if ok and not args.keep:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print(f"work folder kept: {work}", file=sys.stderr)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
