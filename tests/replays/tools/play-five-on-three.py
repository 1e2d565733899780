#!/usr/bin/env python3
"""Plays 5-On-3 or 5-On-3 EX through pipsquare-sim with a greedy player and prints the
commands it sent, so that a replay can be recorded from a real game.

usage: play-five-on-three.py SIM-PROGRAM EPOCH MODE-ACTIONS ROUNDS
  e.g. play-five-on-three.py build/game/pipsquare-sim 1700000000 "select 1006 1; click 1" 1
Run it in a folder holding a data file. The game list entry 1 is 5-On-3, 6 is 5-On-3 EX.
Each round is played until it ends; between rounds the script lets the tally and the round
advance run (7 seconds). In EX, when only the Undo is left, the player waits for two blinks,
takes the last move back and plays another one.
"""
import sys

from simdriver import Sim

SPOTS = (0, 1, 2)
LOWER = (3, 4, 5, 6, 7)
EX_GAME = 7


def fits(spot_card, card):
    if card == -1:
        return False
    return spot_card == -1 or spot_card // 13 == card // 13 or spot_card % 13 == card % 13


def worth(state, place, spot):
    """What a move brings now, and a raise's worth for the plays to come."""
    cards = state["cards"]
    card, on = cards[place]["number"], cards[spot]["number"]
    value = cards[spot]["tag"]
    step = value if state["gameId"] != EX_GAME else (600, 400, 300)[spot]
    raise_ = on != -1 and on % 13 == card % 13
    if state["gameId"] == EX_GAME:
        return step if raise_ else value
    return value + step if raise_ else value


def click_card(sim, card):
    sim.send(f"click {card['x'] + 20} {card['y'] + 30}")


def play_round(sim):
    avoid = None  # the move just taken back
    waited = False
    while True:
        state = sim.dump()
        if state["screenPhase"] != 3:
            return state
        cards = state["cards"]
        if state["game"]["stuckWithUndo"] and state["buttons"][0]["active"]:
            if not waited:
                sim.send("wait 1000")  # the Undo blinks twice
                waited = True
                continue
            avoid = (3 + state["game"]["undoPlace"], state["game"]["undoSpot"])
            sim.send("click 165 415")  # Undo
            continue
        moves = [(p, s) for p in LOWER for s in SPOTS
                 if fits(cards[s]["number"], cards[p]["number"]) and (p, s) != avoid]
        if not moves:
            moves = [avoid]
        place, spot = max(moves, key=lambda m: worth(state, *m))
        avoid = None
        click_card(sim, cards[place])
        click_card(sim, cards[spot])


def main():
    program, epoch, select, rounds = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
    sim = Sim(program, epoch)
    sim.send(f"on dialog 131 {select}")
    sim.send("menu 32778")
    for r in range(rounds):
        state = play_round(sim)
        print(f"# round {r + 1}: reason {state['roundEndReason']} score {state['score']} "
              f"stuck {state['game']['stuckWithUndo']}", file=sys.stderr)
        sim.send("sounds")
        sim.send("wait 7000")
    state = sim.dump()
    print(f"# after: phase {state['screenPhase']} score {state['score']} round "
          f"{state['roundNumber']}", file=sys.stderr)
    sim.send("quit")
    print("\n".join(sim.sent))


if __name__ == "__main__":
    main()
