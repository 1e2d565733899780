#!/usr/bin/python3
"""Two drivers on one folder: each plays and saves, in every order the saves can come in.

For each case of a small table (rounds, score-table entries, options), two drivers start on
the same data file and take two steps each (every step ends with its save), in each of the
six orders of their four steps; then both quit. The file must then hold, field by field,
what one driver taking the same steps in the same order holds: both players' rounds, both
players' entries (equal scores in the order they were saved), both players' options.

    tests/savetrials/sharedfolder.py [--sim PATH]
"""
import argparse
import itertools
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ASSETS = ["pictures", "sound", "ranking.ini"]
ARCADE_AT = 4 + 4 * ((4 + 13) * 49 + (35 + 10) * 64)  # the first Arcade table in the file
ENTRY_BYTES = 8  # a score and three-letter initials
ENTRIES = 20


def start_game(initials, mode_click, game):
    return ("on dialog 131 type 1009 %s; %sselect 1006 %d; click 1\nmenu 32778\n"
            % (initials, mode_click, game))


def give_up(driver):
    """Clicks the round's give-up box, wherever the game has it, once the round is in play."""
    dump = wait_until(driver, "", lambda d: d["screenPhase"] == 3 and d["giveUpX"] >= 0)
    return "click %d %d\n" % (dump["giveUpX"] + 5, dump["giveUpY"] + 5)


def wait_until(driver, script, done):
    """Runs the script, then lets virtual time pass a second at a time until done(dump)."""
    dump = driver.step(script)
    for _ in range(60):
        if done(dump):
            return dump
        dump = driver.step("wait 1000\n")
    raise RuntimeError("the driver never reached the state waited for: phase %d, round %d"
                       % (dump["screenPhase"], dump["roundNumber"]))


def marathon_round(driver, initials, game):
    """A Marathon round given up at once; its statistics page saves; then the game ends."""
    if game < 0:
        game += len(driver.step("")["stats"]["roundsPlayed"])
    driver.step(start_game(initials, "click 1003; ", game))
    wait_until(driver, give_up(driver), lambda dump: dump["statsPageShown"])
    return driver.step("on msgbox yes\nmenu 32779\n")


def arcade_entry(driver, initials):
    """An Arcade game of Three Peaks, both rounds given up: its final 0 enters the table,
    whose entries the folder made lower, and the entry saves."""
    driver.step(start_game(initials, "click 1001; ", 0))
    wait_until(driver, give_up(driver), lambda dump: dump["roundNumber"] == 2)
    return wait_until(driver, give_up(driver), lambda dump: dump["screenPhase"] == 0)


def options(driver, actions, unranked):
    """The Options dialog closed with new values; they reach the file at the next save. Values
    that end ranking are confirmed in a message box first."""
    confirm = "on msgbox ok\n" if unranked else ""
    return driver.step(confirm + "on dialog 130 %s; click 1\nmenu 32772\n" % actions)


PLAYERS = {"A": "AAA", "B": "BBB"}
STEPS = {
    "round of game 1": lambda driver, who: marathon_round(driver, PLAYERS[who], 0),
    "round of game 2": lambda driver, who: marathon_round(driver, PLAYERS[who], 1),
    "round of the last game": lambda driver, who: marathon_round(driver, PLAYERS[who], -1),
    "entry": lambda driver, who: arcade_entry(driver, PLAYERS[who]),
    "card back": lambda driver, who: options(driver, "click 1023", False),
    "difficulty": lambda driver, who: options(driver, "scroll 1000 thumbposition 6", True),
}
CASES = [
    ("rounds", ["round of game 1", "round of game 1"], ["round of game 2", "round of game 1"]),
    ("entries", ["entry", "entry"], ["entry", "entry"]),
    ("options", ["card back", "round of the last game"], ["difficulty", "entry"]),
    ("mixed", ["entry", "round of game 2"], ["round of game 1", "entry"]),
]


def make_folder(game_dir):
    path = tempfile.mkdtemp(prefix="pipsquare-shared-")
    data = bytearray(open(os.path.join(game_dir, "FDWin.dat"), "rb").read())
    for e in range(ENTRIES):  # room in the first Arcade table for entries of 0
        at = ARCADE_AT + ENTRY_BYTES * e
        data[at:at + 4] = struct.pack("<i", -1000 - 10 * e)
    open(os.path.join(path, "FDWin.dat"), "wb").write(bytes(data))
    for asset in ASSETS:
        os.symlink(os.path.join(game_dir, asset), os.path.join(path, asset))
    return path


class Driver:
    """A driver process fed one step at a time; a step is done when its dump is read."""

    def __init__(self, sim, folder):
        self.process = subprocess.Popen([sim], cwd=folder, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def step(self, script):
        self.process.stdin.write((script + "dump\n").encode())
        self.process.stdin.flush()
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the driver ended during a step")
            if line.startswith(b"{"):
                return json.loads(line)

    def quit(self):
        self.process.stdin.write(b"quit\n")
        self.process.stdin.close()
        self.process.stdout.read()
        return self.process.wait(timeout=30)


def saved_fields(dump):
    """Every saved field of a dump under a name of its own."""
    fields = {"initials": dump["initials"]}
    for key, value in dump["options"].items():
        fields["options." + key] = value
    for key, value in dump["stats"].items():
        if not key.startswith("session"):
            for g, v in enumerate(value):
                fields["%s[%d]" % (key, g)] = v
    for key in ("arcadeScores", "arcadeInitials", "challengeScores", "challengeInitials"):
        for t, table in enumerate(dump[key]):
            for e, v in enumerate(table):
                fields["%s[%d][%d]" % (key, t, e)] = v
    return fields


def final_dump(sim, folder):
    done = subprocess.run([sim], cwd=folder, input=b"dump\nquit\n", capture_output=True,
                          timeout=30)
    return json.loads(next(l for l in done.stdout.splitlines() if l.startswith(b"{")))


def orders(first, second):
    """Every order of A's steps and B's steps that keeps each driver's own order."""
    for places in itertools.combinations(range(len(first) + len(second)), len(first)):
        steps, a, b = [], iter(first), iter(second)
        for i in range(len(first) + len(second)):
            steps.append(("A", next(a)) if i in places else ("B", next(b)))
        yield steps


def run_order(sim, game_dir, steps):
    """Answers (two drivers' file, one driver's file) after the steps."""
    shared = make_folder(game_dir)
    alone = make_folder(game_dir)
    try:
        drivers = {"A": Driver(sim, shared), "B": Driver(sim, shared)}
        for who, step in steps:
            STEPS[step](drivers[who], who)
        for who in ("A", "B"):
            if drivers[who].quit() != 0:
                raise RuntimeError("driver %s did not end cleanly" % who)
        single = Driver(sim, alone)
        for who, step in steps:
            STEPS[step](single, who)
        single.quit()
        return saved_fields(final_dump(sim, shared)), saved_fields(final_dump(sim, alone))
    finally:
        shutil.rmtree(shared, ignore_errors=True)
        shutil.rmtree(alone, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", required=True)
    options_ = parser.parse_args()
    sim = os.path.abspath(options_.sim)
    game_dir = os.path.dirname(sim)
    runs = failures = 0
    for name, first, second in CASES:
        for steps in orders(first, second):
            runs += 1
            label = "%s: %s" % (name, ", ".join("%s %s" % s for s in steps))
            try:
                got, want = run_order(sim, game_dir, steps)
            except RuntimeError as error:
                failures += 1
                print("FAILED %s: %s" % (label, error))
                continue
            wrong = sorted(k for k in want if got.get(k) != want[k])
            if wrong:
                failures += 1
                print("FAILED %s" % label)
                for key in wrong[:8]:
                    print("    %s: %r, one driver alone: %r" % (key, got.get(key), want[key]))
            else:
                print("ok     %s" % label)
    print("two drivers on one folder: %d orders of %d cases, %d failed"
          % (runs, len(CASES), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
