#!/usr/bin/env python3
"""Plays Three Peaks through pipsquare-sim with a greedy player and prints the commands it
sent, so that a replay can be recorded from a real game.

usage: play-three-peaks.py SIM-PROGRAM EPOCH MODE-ACTIONS ROUNDS
  e.g. play-three-peaks.py build/game/pipsquare-sim 1700000000 "click 1" 2
Run it in a folder holding a data file. Each round is played until it ends; between
rounds the script lets the tally and the round advance run (7 seconds).
"""

from simdriver import play_game

CURRENT = 30


def adjacent(a, b):
    return abs(a - b) == 1 or {a, b} == {0, 12}


def chain_length(value, faceup, depth=0):
    """The longest run reachable through the face-up values alone."""
    if depth > 6:
        return 0
    best = 0
    for i, v in list(faceup.items()):
        if adjacent(v, value):
            del faceup[i]
            best = max(best, 1 + chain_length(v, faceup, depth + 1))
            faceup[i] = v
    return best


def play_round(sim):
    while True:
        state = sim.dump()
        if state["screenPhase"] != 3:
            return state
        cards = state["cards"]
        current = cards[CURRENT]["number"] % 13
        faceup = {i: c["number"] % 13 for i, c in enumerate(cards[:30])
                  if c["number"] != -1 and not c["faceDown"]}
        moves = [i for i, v in faceup.items() if adjacent(v, current)]
        if moves:
            def score(i):
                rest = dict(faceup)
                v = rest.pop(i)
                return chain_length(v, rest)
            i = max(moves, key=score)
            sim.send(f"click {cards[i]['x'] + 20} {cards[i]['y'] + 30}")
        elif state["stock"]["cards"]:
            sim.send("click 260 420")
        else:
            sim.send("click 630 5")  # nothing left: the round ends on this click


if __name__ == "__main__":
    play_game(play_round)
