#!/usr/bin/env python3
"""Plays one game hour through the headless driver like a player would, and records the
commands it sent (without its `state` look-ups) as a driver script.

The game is deterministic for a fixed seed and start time, so replaying the recorded script
with the same options reaches the same end state; `bench/run` checks that.

    record-played-hour.py BUILD/bin/drillstone FPS OUT.txt

The player: every few seconds it closes what is open, opens boxes, merges equal drills, keeps
the field full with its best drills and buys from the quick-buy strip while there is room.
"""
import json
import os
import subprocess
import sys
import tempfile

START_UNIX_TIME = 1700000000
SEED = 1
HOUR = 3600.0
STEP = 3.0  # seconds of game time between two looks at the board
FILL_UP = 600.0  # the last seconds, in which nothing is merged


def options(data_dir):
    return ["--headless", "--quiet", "--seed", str(SEED), "--data-dir", data_dir,
            "--set", f"Headless.startUnixTime={START_UNIX_TIME}",
            # Free play from the first second: the first-play tutorial is a game of its own.
            "--set", "GameControl.FinishTutorial=true"]


class Driver:
    def __init__(self, exe, data_dir):
        self.proc = subprocess.Popen([exe] + options(data_dir), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.recorded = []
        self.time = 0.0

    def do(self, line):
        self.recorded.append(line)
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def state(self):
        self.proc.stdin.write("state\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise SystemExit("the driver stopped; last commands: " + "; ".join(self.recorded[-5:]))
        return json.loads(line)

    def close(self):
        self.proc.stdin.write("quit\n")
        self.proc.stdin.close()
        self.proc.wait()


def cells(s):
    return s["board"]["cells"]


def free_cells(s):
    return [i for i, c in enumerate(cells(s)) if c["active"] and "level" not in c]


def idle_pieces(s):
    return [(c["level"], i) for i, c in enumerate(cells(s))
            if "level" in c and not c["working"] and not c["boxed"]]


def panel_open(s):
    return bool(s["panels"]["open"]) or s["popup"]["shown"] is not None


def buy(d, fps):
    # Buy the best drill the purse allows while there is room: the strip is stepped to it
    # with its arrows, then pressed.
    for _ in range(12):
        s = d.state()
        if panel_open(s) or not free_cells(s):
            break
        gold = int(s["currency"]["gold"])
        q = s["quickBuy"]
        levels = [b["level"] for b in q["buttons"]
                  if b["active"] and not b["disabled"] and (b["free"] or int(b["price"]) <= gold)]
        if not levels:
            break
        target = max(levels)
        for _ in range(8):
            shown = q.get("shown", target)
            if shown == target:
                break
            d.do("tap bottombar/buyUp" if shown < target and q["topArrow"] else
                 "tap bottombar/buyDown" if shown > target and q["bottomArrow"] else "advance 0")
            d.do(f"advance 0.3 {fps}")
            q = d.state()["quickBuy"]
        if q.get("shown") != target:
            break
        d.do("tap bottombar/buy")


def play(exe, fps, out):
    data_dir = tempfile.mkdtemp(prefix="drillstone-record-")
    d = Driver(exe, data_dir)
    d.do(f"advance 3 {fps}")
    while d.time < HOUR:
        d.do(f"advance {STEP:g} {fps}")
        d.time += STEP
        s = d.state()
        # Celebrations and pop-ups first: they block the board.
        for _ in range(4):
            if not panel_open(s):
                break
            d.do("key back")
            d.do(f"advance 0.5 {fps}")
            s = d.state()
        if panel_open(s):
            continue
        # Boxes: a tap opens them (a gold box waits for one).
        for i, c in enumerate(cells(s)):
            if c.get("boxed"):
                d.do(f"tap board/cell{i}")
        # Merge equal drills, lowest first (a working one is called back from the field first);
        # in the last minutes the player only fills the board.
        merged = True
        before = d.state()
        while merged:
            merged = False
            s = d.state()
            if panel_open(s) or d.time > HOUR - FILL_UP:
                break
            # A new highest drill or a level: its panel opens once the merge effect has
            # played; the player watches it and closes the panel at the next look.
            if (s["board"]["maxDrillLevel"] > before["board"]["maxDrillLevel"]
                    or s["level"]["level"] > before["level"]["level"]):
                break
            seen = {}
            pieces = sorted((c["level"], i) for i, c in enumerate(cells(s)) if "level" in c and not c["boxed"])
            for lv, i in pieces:
                if lv in seen:
                    a, b = seen[lv], i
                    for k in (a, b):
                        if cells(s)[k]["working"]:
                            d.do(f"tap board/cell{k}")
                    d.do(f"drag board/cell{b} board/cell{a}")
                    merged = True
                    break
                seen[lv] = i
        # A full board of different drills: the weakest idle one goes to the trash.
        s = d.state()
        idle = sorted(idle_pieces(s))
        if not panel_open(s) and not free_cells(s) and idle and d.time <= HOUR - FILL_UP:
            d.do(f"drag board/cell{idle[0][1]} trash")
        s = d.state()
        if panel_open(s):
            continue
        # The field: fill free slots with the best idle drills; swap a weak worker for a better one.
        field = s["field"]
        slots = s["level"]["slots"]
        idle = sorted(idle_pieces(s), reverse=True)
        working = sorted((c["level"], i) for i, c in enumerate(cells(s)) if "level" in c and c["working"])
        for lv, i in idle:
            if field["inUse"] < slots:
                d.do(f"drag board/cell{i} field")
                field["inUse"] += 1
            elif working and working[0][0] < lv:
                d.do(f"tap board/cell{working[0][1]}")
                d.do(f"drag board/cell{i} field")
                working.pop(0)
        buy(d, fps)
    d.do("state")
    d.close()
    with open(out, "w") as f:
        f.write(f"# One game hour at {fps} frames a second, recorded by record-played-hour.py:\n")
        f.write(f"# drillstone {' '.join(options('DIR'))}\n")
        for line in d.recorded:
            f.write(line + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    play(sys.argv[1], int(sys.argv[2]), sys.argv[3])
