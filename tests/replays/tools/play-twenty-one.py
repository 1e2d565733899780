#!/usr/bin/env python3
"""Plays one round of 21 or 21 EX through pipsquare-sim with a player that looks six cards
ahead, and prints the commands it sent, so that a replay can be recorded from a real game.

usage: play-twenty-one.py SIM-PROGRAM EPOCH MODE-ACTIONS [MOVES-PER-SOUNDS]
  e.g. play-twenty-one.py build/game/pipsquare-sim 1700000000 "select 1006 2; click 1" 5
Run it in a folder holding a data file. Every few moves (5 unless told) are followed by a
`sounds` command, so the replay can check the cues. In 21 EX the script then asks for End
Current Game while the dealer draws and lets the dealer's seconds pass one by one until the
round is over.
"""
import sys

from simdriver import Sim

CURRENT = 0
ACE = 12


def points(number):
    value = number % 13
    return 1 if value == ACE else min(value + 2, 10)


def total(numbers):
    plain = sum(points(n) for n in numbers if n % 13 != ACE)
    aces = sum(1 for n in numbers if n % 13 == ACE)
    if aces == 0:
        return plain
    plain += aces - 1
    return plain + (11 if plain < 11 else 1)


def place(piles, i, card, count):
    """Pile i takes the card: the points it makes, the piles and the count of 21s after it.
    A busted pile becomes None; a 21 empties its pile."""
    after = piles[i] + [card]
    t = total(after)
    if t == 21:
        return 1000 * (count + 1) + 100, piles[:i] + [[]] + piles[i + 1:], count + 1
    if t > 21:
        return -4000, piles[:i] + [None] + piles[i + 1:], count  # what the pile can no longer make
    return 100, piles[:i] + [after] + piles[i + 1:], count


def moves(piles, upcoming, skips, count):
    """Each possible move for the first of the cards to come, with the value of the best line
    that starts with it: the button index and the value."""
    card, rest = upcoming[0], upcoming[1:]
    for i, pile in enumerate(piles):
        if pile is not None:
            gain, after, n = place(piles, i, card, count)
            yield i, gain + outlook(after, rest, skips, n)
    if skips > 0:
        yield 4, -1500 + outlook(piles, rest, skips - 1, count)


def outlook(piles, upcoming, skips, count):
    if not upcoming:
        return 0
    return max((value for _, value in moves(piles, upcoming, skips, count)), default=-10000)


def choose(state, depth=6):
    """The button to press: the first step of the best line through the next few cards."""
    columns, buttons = state["columns"], state["buttons"]
    piles = [list(columns[i]["cards"]) if buttons[i]["active"] else None for i in range(4)]
    upcoming = [state["cards"][CURRENT]["number"]] + state["stock"]["cards"][::-1][:depth - 1]
    skips = 3 - len(columns[5]["cards"]) if buttons[4]["active"] else 0
    count = state["game"]["twentyOnes"]
    return max((value, i) for i, value in moves(piles, upcoming, skips, count))[1]


def main():
    program, epoch, select = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    per_sounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    sim = Sim(program, epoch)
    sim.send(f"on dialog 131 {select}")
    sim.send("menu 32778")
    moves = 0
    while True:
        state = sim.dump()
        if state["screenPhase"] != 3 or state["game"]["dealerTurn"]:
            break
        b = state["buttons"][choose(state)]
        sim.send(f"click {b['x'] + 20} {b['y'] + 15}")
        moves += 1
        if moves % per_sounds == 0:
            sim.send("sounds")
    if state["game"]["dealerTurn"]:
        sim.send("menu 32779")
        while state["screenPhase"] == 3:
            sim.send("wait 1000")
            state = sim.dump()
    print(f"# reason {state['roundEndReason']} score {state['score']}", file=sys.stderr)
    sim.send("sounds")
    sim.send("wait 1500")
    sim.send("quit")
    print("\n".join(sim.sent))


if __name__ == "__main__":
    main()
