#!/usr/bin/env python3
"""The ceilings against what the headless driver's players reach: each game's player script
plays one ranked round of its game on several deals, the commands it sent are played again
to the tally's end, and no round may score above the game's round ceiling that
`pipsquare-ranking admin ceilings` lists. Prints the best round of each game beside its
ceiling.

usage: ceiling-test.py GAME-DIR RANKING-PROGRAM TOOLS-FOLDER
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

GAME_DIR, RANKING, TOOLS = (os.path.abspath(path) for path in sys.argv[1:4])
SIM = os.path.join(GAME_DIR, "pipsquare-sim")
EPOCHS = [1700000000 + 86400 * k + 3571 * k for k in range(6)]

# The player of each game and its words after SIM-PROGRAM EPOCH; the Select dialog's game
# list holds the games in id order. Three Peaks EX has Three Peaks' ceiling, and its player
# does not make the reveals.
PLAYERS = {
    "three-peaks": ("play-three-peaks.py", ["click 1", "1"]),
    "5-on-3": ("play-five-on-three.py", ["select 1006 1; click 1", "1"]),
    "21": ("play-twenty-one.py", ["select 1006 2; click 1"]),
    "5x5-poker": ("play-five-by-five-poker.py", ["0"]),
    "form-11": ("play-form-eleven.py", ["select 1006 4; click 1", "1"]),
    "5-on-3-ex": ("play-five-on-three.py", ["select 1006 6; click 1", "1"]),
    "21-ex": ("play-twenty-one.py", ["select 1006 7; click 1"]),
    "memory-deck": ("play-memory-deck.py", ["select 1006 8; click 1", "0"]),
}


def ceilings():
    listed = subprocess.run([RANKING, "admin", "ceilings"], capture_output=True, text=True,
                            check=True).stdout.splitlines()
    rounds = {}
    for line in listed[1:]:
        board, _, round_ceiling = line.split("\t")
        if round_ceiling:
            rounds[board] = int(round_ceiling)
    return rounds


def round_score(folder, script, words, epoch):
    """The score after the first round's tally, from the player's own commands."""
    for name in ("FDWin.dat", "ranking.ini"):
        shutil.copy(os.path.join(GAME_DIR, name), folder)
    played = subprocess.run([sys.executable, os.path.join(TOOLS, script), SIM, str(epoch)] + words,
                            cwd=folder, capture_output=True, text=True, timeout=120, check=True)
    commands = [line for line in played.stdout.splitlines() if line.strip() != "quit"]
    for name in ("FDWin.dat",):
        shutil.copy(os.path.join(GAME_DIR, name), folder)
    replay = "\n".join(commands + ["wait 1500", "dump", "quit"]) + "\n"
    again = subprocess.run([SIM, "--epoch", str(epoch)], cwd=folder, input=replay,
                           capture_output=True, text=True, timeout=120, check=True)
    dumps = [line for line in again.stdout.splitlines() if line.startswith("{")]
    state = json.loads(dumps[-1])
    return state["score"]


def main():
    rounds = ceilings()
    failures = []
    folder = tempfile.mkdtemp(prefix="pipsquare-ceilings-")
    try:
        for board, (script, words) in PLAYERS.items():
            best = max(round_score(folder, script, words, epoch) for epoch in EPOCHS)
            ceiling = rounds[board]
            print(f"{board:12} best round {best:7} ceiling {ceiling:7} ({100 * best // ceiling}%)")
            if best <= 0:
                failures.append(f"{board}: the player scored nothing, so nothing was tried")
            if best > ceiling:
                failures.append(f"{board}: a round scored {best}, above its ceiling {ceiling}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
