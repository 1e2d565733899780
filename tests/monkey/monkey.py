#!/usr/bin/python3
"""Random sessions of pipsquare-sim, each in a fresh folder, checked for crashes, sanitizer
reports, hangs, dump lines that are not JSON and saved statistics that do not add up.

Each session gets random start options and a random script: clicks inside and outside the
playfield, waits from 0 ms to an hour, menu ids valid and not, answers to every message box
and dialog (clicks, out-of-range selections, long typed text, scroll codes), colour answers,
resizes, keys, dumps and shots, in every game and mode. Sessions run in lanes: most start
from the file the lane's previous session saved. After each session the program is started
again in its folder to read what it saved.

    tests/monkey/monkey.py [--sessions N] [--seed S] [--jobs J] [--minutes M] [--sim PATH]

A failing session's folder, script and output are kept and a line to replay it is printed.
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

MENU_IDS = list(range(32772, 32786)) + [57664, 57665]
START_GAME, END_GAME, EXIT = 32778, 32779, 57665
SELECT, OPTIONS, RECORDS, RANKING, ABOUT, PAUSE = 131, 130, 138, 167, 100, 139
HELP = [142, 145, 146, 162, 166, 171, 155, 158, 161]
MODES = [1001, 1003, 1010]  # Arcade, Marathon, Challenge
CONTROLS = {
    SELECT: [1, 2, 1001, 1003, 1006, 1009, 1010, 1021],
    OPTIONS: [1, 2, 3, 1000, 1001, 1002, 1003, 1004, 1006, 1010, 1011, 1012, 1013, 1014,
              1015, 1016, 1017, 1020, 1021, 1022, 1023, 1024, 1025, 1059],
    RECORDS: [1, 2, 1024, 1025, 1028, 1067],
    RANKING: [1, 2, 1070, 1071],
    ABOUT: [1, 2],
    PAUSE: [1, 2],
}
for template in HELP:
    CONTROLS[template] = [1, 2]
SCROLL_CODES = ["lineleft", "lineright", "pageleft", "pageright", "thumbposition",
                "thumbtrack", "sideways"]
KEYS = ["Left", "Right", "Up", "Down", "Enter", "Space", "Tab", "BackTab", "F1", "F2", "F11",
        "P", "Pause", "Ctrl+Z", "Ctrl+Q", "Escape", "X"]
TEXTS = ["", "A", "ab", "KTR", "zoë", "Zoë", "ÉÀÇ", "日本", "a\u0301b", "ÿÿÿ", "ǅx", "1UP",
         "   ", "\t", "a;b", "\\\"", "🂡🂢", "x" * 300, "é" * 120]
STAT_FIELDS = ["roundsPlayed", "roundsCompleted", "roundScoreTotal", "lowestRoundScore",
               "highestRoundScore", "bestRun"]
SANITIZER_MARKS = ["runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                   "UndefinedBehaviorSanitizer", "SUMMARY: "]


def default_sim():
    for build in ["build-sanitize", "build"]:
        sim = os.path.join(ROOT, build, "game", "pipsquare-sim")
        if os.path.exists(sim):
            return sim
    return os.path.join(ROOT, "build", "game", "pipsquare-sim")


class Script:
    """A random session: start options and command lines."""

    def __init__(self, rng, index):
        self.rng = rng
        self.args = self.start_options()
        self.lines = ["dump"]
        self.start_game(index % 9, MODES[(index // 9) % 3])
        for _ in range(rng.randint(10, 120)):
            self.random_command()
        self.lines += ["dump", "quit"]

    def start_options(self):
        rng = self.rng
        args = []
        if rng.random() < 0.7:
            args += ["--epoch", str(rng.choice([0, 1136419200, 2**31 - 1, 4102444800,
                                                rng.randint(0, 4102444800)]))]
        if rng.random() < 0.4:
            args += ["--screen-height", str(rng.choice([0, 479, 480, 959, 960, 1000, 4000,
                                                        rng.randint(0, 2000)]))]
        if rng.random() < 0.3:
            args += ["--nt", rng.choice(["0", "1"])]
        if rng.random() < 0.3:
            args += ["--size", str(rng.randint(0, 2000)), str(rng.randint(0, 1500))]
        return args

    def start_game(self, item, mode):
        actions = ["click %d" % mode, "select 1006 %d" % item]
        if self.rng.random() < 0.3:
            actions.append("type 1009 %s" % self.rng.choice(TEXTS))
        if self.rng.random() < 0.2:
            actions.append("click 1021")
        actions.append("click 1")
        self.lines += ["on dialog %d %s" % (SELECT, "; ".join(actions)), "menu %d" % START_GAME]

    def number(self, low, high):
        return self.rng.randint(low, high)

    def action(self, template):
        rng = self.rng
        ids = CONTROLS.get(template, [1, 2])
        control = rng.choice(ids) if rng.random() < 0.9 else rng.randint(-5, 70000)
        kind = rng.choice(["click", "click", "click", "select", "type", "scroll", "wait"])
        if kind == "click":
            return "click %d" % control
        if kind == "select":
            return "select %d %d" % (control, rng.choice([-1, 0, 1, 2, 5, 8, 9, 20, 1000]))
        if kind == "type":
            return "type %d %s" % (control, rng.choice(TEXTS))
        if kind == "scroll":
            code = rng.choice(SCROLL_CODES)
            if code.startswith("thumb") or rng.random() < 0.1:
                return "scroll %d %s %d" % (control, code, rng.randint(-300, 600))
            return "scroll %d %s" % (control, code)
        return "wait %d" % self.wait_ms()

    def wait_ms(self):
        rng = self.rng
        return rng.choice([0, rng.randint(0, 400), rng.randint(0, 3000), rng.randint(0, 30000),
                           rng.randint(0, 100000), 3600000])

    def random_command(self):
        rng = self.rng
        kind = rng.choices(
            ["click", "outside", "wait", "menu", "badmenu", "msgbox", "dialog", "colour", "key",
             "size", "dump", "shot", "sounds", "newgame", "end", "junk"],
            [40, 3, 20, 5, 1, 4, 6, 2, 3, 1, 2, 0.3, 1, 1.5, 1, 0.3])[0]
        lines = self.lines
        if kind == "click":
            lines.append("click %d %d" % (self.number(0, 639), self.number(0, 479)))
        elif kind == "outside":
            lines.append("click %d %d" % (rng.choice([-1, -500, 640, 1300, 2**31 - 1]),
                                          rng.choice([-1, 480, 481, 999, -2**31])))
        elif kind == "wait":
            lines.append("wait %d" % self.wait_ms())
        elif kind == "menu":
            lines.append("menu %d" % rng.choice(MENU_IDS))
        elif kind == "badmenu":
            lines.append("menu %d" % rng.choice([0, -1, 1, 32771, 32786, 57666, 2**31 - 1]))
        elif kind == "msgbox":
            answer = rng.choice(["ok", "yes", "no"])
            if rng.random() < 0.3:
                answer += " wait %d" % self.wait_ms()
            lines.append("on msgbox " + answer)
        elif kind == "dialog":
            template = rng.choice(list(CONTROLS) + [rng.randint(0, 300)])
            actions = [self.action(template) for _ in range(rng.randint(0, 6))]
            lines.append("on dialog %d %s" % (template, "; ".join(actions)))
        elif kind == "colour":
            if rng.random() < 0.2:
                lines.append("on colour cancel")
            else:
                low, high = (0, 255) if rng.random() < 0.8 else (-20, 300)
                lines.append("on colour %d %d %d" % tuple(rng.randint(low, high)
                                                          for _ in range(3)))
        elif kind == "key":
            lines.append("key " + rng.choice(KEYS))
        elif kind == "size":
            lines.append("size %d %d" % (rng.randint(0, 2000), rng.randint(0, 1500)))
        elif kind == "dump":
            lines.append("dump")
        elif kind == "shot":
            lines.append("shot shot.bmp")
        elif kind == "sounds":
            lines.append("sounds")
        elif kind == "newgame":
            self.start_game(rng.randint(0, 8), rng.choice(MODES))
        elif kind == "end":
            lines += ["on msgbox " + rng.choice(["yes", "no"]), "menu %d" % END_GAME]
        else:
            lines.append(rng.choice(["", "# note", "click", "wait x", "on", "on dialog",
                                     "frobnicate 1 2", "click 1 2 3", "menu 32778 9"]))


def run_sim(sim, folder, args, script, timeout):
    """Runs the driver in folder; answers (problems, output lines, dumps)."""
    problems = []
    try:
        done = subprocess.run([sim] + args, cwd=folder, input=script.encode("utf-8"),
                              capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return ["hang: no end within %d s" % timeout], [], []
    if done.returncode != 0:
        problems.append("exit status %d" % done.returncode)
    stderr = done.stderr.decode("utf-8", "replace")
    if any(mark in stderr for mark in SANITIZER_MARKS):
        problems.append("sanitizer report: " + stderr.strip().splitlines()[0][:300])
    try:
        text = done.stdout.decode("utf-8")
    except UnicodeDecodeError as error:
        problems.append("output is not UTF-8: %s" % error)
        text = done.stdout.decode("utf-8", "replace")
    lines = text.splitlines()
    dumps = []
    for line in lines:
        if line.startswith("{"):
            try:
                dumps.append(json.loads(line))
            except ValueError as error:
                problems.append("dump is not JSON: %s" % error)
    if not lines or not lines[-1].startswith("exit "):
        problems.append("no exit line")
    return problems, lines, dumps


def counted_at_exit(state):
    """The statistics the program should save at exit, from the last dump before quit: a
    round under way or ended and not yet counted is counted then."""
    stats = {name: list(state["stats"][name]) for name in STAT_FIELDS}
    if (state["screenPhase"] == 3 and state["clockStarted"]) or state["roundUnrecorded"]:
        g = state["gameId"] - 1
        stats["roundsPlayed"][g] += 1
        stats["roundScoreTotal"][g] += state["score"] - state["roundStartScore"]
    return stats


def check_saved(final, saved):
    problems = []
    for g in range(9):
        played = saved["stats"]["roundsPlayed"][g]
        completed = saved["stats"]["roundsCompleted"][g]
        low = saved["stats"]["lowestRoundScore"][g]
        high = saved["stats"]["highestRoundScore"][g]
        if not 0 <= completed <= played:
            problems.append("game %d: %d completed of %d played" % (g + 1, completed, played))
        if low != 99999 and (played == 0 or low > high):
            problems.append("game %d: lowest %d, highest %d, %d played" % (g + 1, low, high,
                                                                           played))
    if final is not None:
        expected = counted_at_exit(final)
        for name in STAT_FIELDS:
            if saved["stats"][name] != expected[name]:
                problems.append("saved %s %s, counted %s" % (name, saved["stats"][name],
                                                             expected[name]))
        for name in ["options", "arcadeScores", "arcadeInitials", "challengeScores",
                     "challengeInitials"]:
            if saved[name] != final[name]:
                problems.append("saved %s differ from the program's" % name)
    return problems


class Lane:
    """Sessions one after another, each starting from the file the one before saved."""

    def __init__(self, options, number, default_file, game_dir):
        self.options = options
        self.number = number
        self.default_file = default_file
        self.game_dir = game_dir
        self.previous = None  # bytes of the last saved file
        self.results = []

    def session(self, index):
        options = self.options
        rng = random.Random("%d/%d" % (options.seed, index))
        script = Script(rng, index)
        folder = tempfile.mkdtemp(prefix="pipsquare-monkey-")
        try:
            data = os.path.join(folder, "FDWin.dat")
            if self.previous is not None and rng.random() < 0.85:
                with open(data, "wb") as out:
                    out.write(self.previous)
            else:
                shutil.copyfile(self.default_file, data)
            shutil.copyfile(data, os.path.join(folder, "start.dat"))
            for asset in ["pictures", "sound", "ranking.ini"]:
                os.symlink(os.path.join(self.game_dir, asset), os.path.join(folder, asset))
            with open(os.path.join(folder, "script.txt"), "w", encoding="utf-8") as out:
                out.write("\n".join(script.lines) + "\n")
            text = "\n".join(script.lines) + "\n"
            problems, lines, dumps = run_sim(options.sim, folder, script.args, text,
                                             options.timeout)
            # The last dump is the state at quit only when the script ran to its end (a menu
            # command or a key may end the program earlier).
            ran_out = len(dumps) == script.lines.count("dump")
            final = dumps[-1] if dumps and ran_out else None
            saved_problems, _, saved_dumps = run_sim(options.sim, folder, [], "dump\nquit\n",
                                                     options.timeout)
            problems += ["restart: " + p for p in saved_problems]
            if saved_dumps:
                problems += check_saved(final, saved_dumps[0])
            rounds = 0
            for before, after in zip(dumps + saved_dumps[:1], (dumps + saved_dumps[:1])[1:]):
                rounds += sum(max(0, a - b) for a, b in zip(after["stats"]["roundsPlayed"],
                                                            before["stats"]["roundsPlayed"]))
            if not problems:
                with open(data, "rb") as saved:
                    self.previous = saved.read()
            result = {"index": index, "problems": problems, "commands": len(script.lines),
                      "rounds": rounds, "args": script.args, "folder": None}
            if problems:
                kept = os.path.join(options.keep, "session-%d-%d" % (options.seed, index))
                shutil.rmtree(kept, ignore_errors=True)
                shutil.copytree(folder, kept, symlinks=True)
                with open(os.path.join(kept, "output.txt"), "w", encoding="utf-8") as out:
                    out.write("\n".join(lines) + "\n")
                result["folder"] = kept
            return result
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def run(self, indexes, deadline):
        for index in indexes:
            if time.time() > deadline:
                break
            self.results.append(self.session(index))
        return self.results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sessions", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2, help="lanes run side by side")
    parser.add_argument("--sim", default=default_sim())
    parser.add_argument("--game-dir", help="assets and default data file (the sim's folder)")
    parser.add_argument("--timeout", type=int, default=60, help="seconds per program run")
    parser.add_argument("--minutes", type=float, help="start no session after this long")
    parser.add_argument("--keep", default=os.path.join(tempfile.gettempdir(),
                                                       "pipsquare-monkey-failures"))
    options = parser.parse_args()
    options.sim = os.path.abspath(options.sim)
    game_dir = os.path.abspath(options.game_dir or os.path.dirname(options.sim))
    default_file = os.path.join(game_dir, "FDWin.dat")

    start = time.time()
    deadline = start + options.minutes * 60 if options.minutes else float("inf")
    lanes = [Lane(options, n, default_file, game_dir) for n in range(options.jobs)]
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        futures = [pool.submit(lane.run, range(n, options.sessions, options.jobs), deadline)
                   for n, lane in enumerate(lanes)]
        results = [r for f in futures for r in f.result()]
    results.sort(key=lambda r: r["index"])

    failed = [r for r in results if r["problems"]]
    for r in failed:
        print("session %d (%s) failed:" % (r["index"], " ".join(r["args"]) or "no options"))
        for problem in r["problems"][:8]:
            print("    " + problem)
        print("    replay: cd %s && cp start.dat FDWin.dat && %s %s < script.txt"
              % (r["folder"], options.sim, " ".join(r["args"])))
    print("monkey: %d sessions, %d commands, %d rounds counted, %d failed, seed %d, %s, %.0f s"
          % (len(results), sum(r["commands"] for r in results),
             sum(r["rounds"] for r in results), len(failed), options.seed,
             os.path.relpath(options.sim, ROOT), time.time() - start))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
