#!/usr/bin/env python3
"""Plays a round of 5x5 Poker through pipsquare-sim with a greedy player and prints the
commands it sent, so that a replay can be recorded from a real game.

usage: play-five-by-five-poker.py SIM-PROGRAM EPOCH USES [MODE-ACTION]
  e.g. play-five-by-five-poker.py build/game/pipsquare-sim 1700001600 2 "click 1003"
Run it in a folder holding a data file. The player places each next card where the ten
lines gain most, replaces or skips up to USES times (0..3), and when the grid is full
with skips left it ends the round with the "end" button. Every dump is checked against
the script's own count of the hands.
"""
import sys

from simdriver import Sim

NEXT = 25
USED = 0


def line_payout(numbers):
    values = sorted(-1 if n == -1 else n % 13 for n in numbers)
    full = -1 not in numbers
    straight = full and all(values[k] == values[k - 1] + 1 for k in range(1, 5))
    flush = full and len({n // 13 for n in numbers}) == 1
    counts = {v: values.count(v) for v in values if v != -1}
    four = 4 in counts.values()
    three = any(c >= 3 for c in counts.values())
    paired = [v for v, c in counts.items() if c >= 2]
    pairs, high_pair = len(paired), max(paired, default=0)
    payout = 0
    if high_pair >= 9:
        payout = 1000
    if pairs >= 2:
        payout = 2000
    if three:
        payout = 4000
    if flush:
        payout = 6000
    if straight:
        payout = 7000
    if three and pairs >= 2:
        payout = 10000
    if four:
        payout = 12000
    if straight and flush:
        payout = 30000 if values[4] == 12 else 20000
    return payout


def lines(grid):
    rows = [grid[5 * r:5 * r + 5] for r in range(5)]
    columns = [grid[c::5] for c in range(5)]
    return rows + columns


def total(grid):
    return sum(line_payout(line) for line in lines(grid))


def promise(grid, slot, card):
    """A small tie-break: cards of a value or a suit shared with the slot's row and column."""
    row, column = grid[slot // 5 * 5:slot // 5 * 5 + 5], grid[slot % 5::5]
    others = [n for n in row + column if n != -1]
    same_value = sum(1 for n in others if n % 13 == card % 13)
    same_suit = sum(1 for n in others if n // 13 == card // 13)
    return 300 * same_value + 40 * same_suit


def click_slot(sim, slot):
    sim.send(f"click {162 + 57 * (slot % 5) + 20} {55 + 76 * (slot // 5) + 30}")


def play_round(sim, uses):
    while True:
        state = sim.dump()
        if state["screenPhase"] != 3:
            return state
        grid = [c["number"] for c in state["cards"][:25]]
        if state["game"]["handsTotal"] != total(grid):
            sys.exit(f"hands counted {state['game']['handsTotal']}, expected {total(grid)}")
        card = state["cards"][NEXT]["number"]
        used = len(state["columns"][USED]["cards"])
        before = total(grid)

        def gain(slot):
            trial = list(grid)
            trial[slot] = card
            return total(trial) - before

        empty = [s for s in range(25) if grid[s] == -1]
        if not empty:
            sim.send("click 596 379")  # the "end" button
            continue
        best = max(empty, key=lambda s: (gain(s), promise(grid, s, card)))
        if used < uses:
            placed = [s for s in range(25) if grid[s] != -1]
            swap = max(placed, key=gain, default=None)
            if swap is not None and gain(swap) >= 4000 and gain(swap) > gain(best):
                click_slot(sim, swap)
                sim.send("sounds")
                continue
            if gain(best) == 0 and promise(grid, best, card) < 300 and len(empty) < 10:
                sim.send("click 596 303")  # Skip
                sim.send("sounds")
                continue
        click_slot(sim, best)
        sim.send("sounds")


def main():
    program, epoch, uses = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    mode = sys.argv[4] + "; " if len(sys.argv) > 4 else ""
    sim = Sim(program, epoch)
    sim.send(f"on dialog 131 select 1006 3; {mode}click 1")
    sim.send("menu 32778")
    state = play_round(sim, uses)
    print(f"# reason {state['roundEndReason']} score {state['score']} used "
          f"{len(state['columns'][USED]['cards'])}", file=sys.stderr)
    sim.send("wait 1500")
    state = sim.dump()
    print(f"# after the tally: score {state['score']}", file=sys.stderr)
    sim.send("quit")
    print("\n".join(sim.sent))


if __name__ == "__main__":
    main()
