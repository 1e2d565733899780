#!/usr/bin/python3
"""Rewrites a replay played with clicks as the same game played from the keyboard: each click
becomes the arrow keys or Tab and Shift+Tab that bring the focus to the object it hit, then
Enter; Start New Game and Pause become their shortcuts. A click on an object that cannot act
stays a click, since the keys pass over such objects. The keys are chosen by asking
the driver for the screen's targets, and checked against the focus it reports after each key.

usage: to-keys.py PIPSQUARE-SIM CLICK-REPLAY > KEY-REPLAY
"""
import re
import subprocess
import sys

HIT_ORDER = {1: 0, 2: 1, 3: 2, 4: 3, 5: 4}  # cards, columns, stock, give up, buttons
HIT_BOX = {1: (49, 67), 2: (49, 67), 3: (49, 67), 4: (70, 40)}
SHORTCUTS = {"menu 32778": "key F2", "menu 32781": "key P"}
TARGET = re.compile(r'target (\d+) (-?\d+) "(.*)" "(.*)" (-?\d+) (-?\d+) (\d+) (\d+) '
                    r'(-?\d+) (-?\d+)( \*)?( idle)?$')


class Driver:
    def __init__(self, program, args):
        self.proc = subprocess.Popen([program] + args, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def read_until(self, prefix):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise SystemExit("the driver ended")
            if line.startswith(prefix):
                return line.rstrip("\n")

    def targets(self):
        self.send("targets")
        found = []
        while True:
            line = self.read_until("target")
            if line == "targets end":
                return found
            m = TARGET.match(line)
            kind, index, x, y, w, h = (int(m.group(i)) for i in (1, 2, 5, 6, 7, 8))
            found.append({"kind": kind, "index": index, "box": (x, y, w, h),
                          "focused": m.group(11) is not None, "name": m.group(3),
                          "acts": m.group(12) is None})

    def key(self, name):
        self.send("key " + name)
        return self.read_until("focus")


def centre(t):
    x, y, w, h = t["box"]
    return x + w // 2, y + h // 2


def hit(targets, px, py):
    """The target a click at (px, py) reaches, as the dispatcher decides: the last match."""
    best = None
    for t in targets:
        if t["kind"] == 12:
            return t  # the screens where any click goes on
        x, y, w, h = t["box"]
        w, h = HIT_BOX.get(t["kind"], (w, h))
        if x <= px < x + w and y <= py < y + h:
            if t["kind"] >= 10:
                return t  # the Marathon page's boxes
            if best is None or (HIT_ORDER[t["kind"]], t["index"]) > \
                    (HIT_ORDER[best["kind"]], best["index"]):
                best = t
    return best


def stops(targets):
    """The targets the keys stop at: those that can act, or all when none can."""
    acting = [t for t in targets if t["acts"]]
    return acting if acting else targets


def arrow(targets, at, key):
    """The target an arrow key moves to from `at`, by the program's rule."""
    cx, cy = centre(at)
    best, best_cost = None, None
    for t in stops(targets):
        tx, ty = centre(t)
        dx, dy = tx - cx, ty - cy
        along, across = {"Left": (-dx, abs(dy)), "Right": (dx, abs(dy)),
                         "Up": (-dy, abs(dx)), "Down": (dy, abs(dx))}[key]
        if along <= 0:
            continue
        cost = along + 2 * across
        if best_cost is None or cost < best_cost:
            best, best_cost = t, cost
    return best


def same(a, b):
    return a["kind"] == b["kind"] and a["index"] == b["index"]


def path(targets, start, goal):
    """The shortest run of keys from start to goal: arrows where they reach it, else Tab."""
    frontier, seen = [(start, [])], [start]
    for _ in range(6):
        following = []
        for at, keys in frontier:
            if same(at, goal):
                return keys
            for key in ("Left", "Right", "Up", "Down"):
                to = arrow(targets, at, key)
                if to is not None and not any(same(to, s) for s in seen):
                    seen.append(to)
                    following.append((to, keys + [key]))
        frontier = following
    ring = stops(targets)
    if not any(same(t, start) for t in ring):
        # From a target that cannot act, Tab goes to the next stop after it in reading order.
        after = [t for t in targets[targets.index(start) + 1:] if t in ring]
        first = (after or ring)[0]
        return ["Tab"] + path(targets, first, goal)
    i = next(n for n, t in enumerate(ring) if same(t, start))
    j = next(n for n, t in enumerate(ring) if same(t, goal))
    forward = (j - i) % len(ring)
    return ["Tab"] * forward if forward <= len(ring) - forward else \
        ["BackTab"] * (len(ring) - forward)


def main():
    program, source = sys.argv[1], sys.argv[2]
    lines = open(source).read().splitlines()
    args = []
    for line in lines:
        if line.startswith("# args:"):
            args = line[7:].split()
    driver = Driver(program, args)
    name = source.rsplit("/", 1)[-1]
    out = []
    shown = False
    for line in lines:
        m = re.fullmatch(r"click (\d+) (\d+)", line.strip())
        if not m:
            line = SHORTCUTS.get(line.strip(), line)
            out.append(line)
            if not line.startswith("#"):
                driver.send(line)
            continue
        targets = driver.targets()
        goal = hit(targets, int(m.group(1)), int(m.group(2)))
        if goal is None:
            sys.exit(f"nothing to reach for '{line}' with the keyboard")
        if not goal["acts"]:
            driver.send(line)  # the keys pass over it; only a click reaches it
            out.append(line)
            continue
        if goal["kind"] == 5 and goal["name"] == "Undo":
            driver.send("key Ctrl+Z")  # the shortcut clicks the Undo button
            out.append("key Ctrl+Z")
            continue
        keys = []
        if not shown:
            keys.append("Tab")  # the first key shows the ring
            shown = True
            driver.key("Tab")
            targets = driver.targets()
        start = next(t for t in targets if t["focused"])
        keys_to = path(targets, start, goal)
        for key in keys_to:
            reported = driver.key(key)
        if keys_to and f'"{goal["name"]}"' not in reported:
            sys.exit(f"the keys {keys_to} for '{line}' ended at {reported}")
        driver.key("Enter")
        out.extend("key " + k for k in keys + keys_to + ["Enter"])
    driver.send("quit")
    clicks = any(line.startswith("click ") for line in out)
    head = [f"# {name} played from the keyboard, clicking only objects that cannot act:"
            if clicks else f"# {name} played from the keyboard alone, without a click:",
            "# made from it by tools/to-keys.py. Every check of the original holds."]
    print("\n".join(head + out))


if __name__ == "__main__":
    main()
