#!/usr/bin/env python3
"""Plays Form-11 through pipsquare-sim with a greedy player and prints the commands it sent,
so that a replay can be recorded from a real game.

usage: play-form-eleven.py SIM-PROGRAM EPOCH MODE-ACTIONS ROUNDS
  e.g. play-form-eleven.py build/game/pipsquare-sim 1700000000 "select 1006 4; click 1" 1
Run it in a folder holding a data file. Each round is played until it ends; between
rounds the script lets the tally and the round advance run (7 seconds). Each round opens
with a click on a blocked card and a selection worth more than 11, and every move is
followed by a `sounds` command, so the replay can check the cues.
"""
import itertools

from simdriver import play_game

CURRENT = 22
BLOCKERS = [(3, 4), (5, 6), (7, 8), (9, 10), (10, 11), (11, 12), (12, 13), (13, 14), (14, 15),
            (16,), (16, 17), (17,), (), (18,), (18, 19), (19,), (20,), (20,), (21,), (21,),
            (), ()]


def points(number):
    value = number % 13
    return 1 if value == 12 else value + 2


def free_positions(numbers):
    free = []
    for p in range(CURRENT + 1):
        if numbers[p] == -1:
            continue
        if p < CURRENT and any(numbers[b] != -1 for b in BLOCKERS[p]):
            continue
        free.append(p)
    return free


def elevens(numbers):
    free = free_positions(numbers)
    for n in range(2, 6):
        for combo in itertools.combinations(free, n):
            if sum(points(numbers[p]) for p in combo) == 11:
                yield combo


def outlook(numbers, depth):
    """How many playfield cards the best line of 11s clears from here (stock left alone)."""
    if depth == 0:
        return 0
    best = 0
    for combo in elevens(numbers):
        rest = list(numbers)
        for p in combo:
            rest[p] = -1
        cleared = sum(1 for p in combo if p != CURRENT)
        best = max(best, cleared + outlook(rest, depth - 1))
    return best


def click_card(sim, card):
    sim.send(f"click {card['x'] + 20} {card['y'] + 30}")


def try_the_refusals(sim):
    """A blocked card, then two free cards worth more than 11 together: both are refused."""
    cards = sim.dump()["cards"]
    numbers = [c["number"] for c in cards[:CURRENT + 1]]
    click_card(sim, cards[0])
    sim.send("sounds")
    free = free_positions(numbers)
    for a, b in itertools.combinations(free, 2):
        if points(numbers[a]) + points(numbers[b]) > 11:
            click_card(sim, cards[a])
            click_card(sim, cards[b])
            sim.send("sounds")
            return


def play_round(sim):
    try_the_refusals(sim)
    while True:
        state = sim.dump()
        if state["screenPhase"] != 3:
            return state
        cards = state["cards"]
        numbers = [c["number"] for c in cards[:CURRENT + 1]]
        combos = list(elevens(numbers))
        if combos:
            # Taking the current card brings a fresh one from the stock without a draw.
            def value(combo):
                rest = list(numbers)
                for p in combo:
                    rest[p] = -1
                cleared = sum(1 for p in combo if p != CURRENT)
                return (cleared + outlook(rest, 2), CURRENT in combo, len(combo))
            combo = max(combos, key=value)
            for p in combo:
                click_card(sim, cards[p])
        elif state["stock"]["cards"]:
            sim.send("click 260 420")
        else:
            raise SystemExit("no 11 and no stock, yet the round goes on")
        sim.send("sounds")


if __name__ == "__main__":
    play_game(play_round)
