#!/usr/bin/env python3
"""Plays a round of Memory Deck through pipsquare-sim with a player who reads the card
numbers from the dump, and prints the commands it sent, so that a replay can be recorded.

usage: play-memory-deck.py SIM-PROGRAM EPOCH MODE-ACTIONS [MISS-EVERY] [SHOTS-FOLDER]
  e.g. play-memory-deck.py build/game/pipsquare-sim 1700000000 "click 1" 6
Run it in a folder holding a data file. The player takes the pair next in value to the
last pair when there is one, so that it scores double, and every MISS-EVERY-th try
(0: never) turns up two different cards on purpose; the first try of the round turns one
card up and back. After a few telling clicks it asks for the sounds and records what came
as "# output:" lines. With SHOTS-FOLDER it also takes screenshots of the dealt grid, a
miss and a cleared pair there (those commands are not printed).
"""
import json
import sys

from simdriver import Sim

GRID = 30


def adjacent(v, previous):
    return v in (previous + 1, previous - 1) or {v, previous} == {0, 12}


def click_card(sim, cards, p):
    sim.send(f"click {cards[p]['x'] + 20} {cards[p]['y'] + 30}")


def choose_pair(state):
    """The pair to take: next in value to the last pair if possible, else any pair."""
    cards = state["cards"][:GRID]
    by_value = {}
    for p, c in enumerate(cards):
        if c["number"] != -1:
            by_value.setdefault(c["number"] % 13, []).append(p)
    pairs = {v: ps[:2] for v, ps in by_value.items() if len(ps) >= 2}
    last = state["columns"][0]["cards"]
    previous = last[0] % 13 if last else -1
    good = [v for v in pairs if adjacent(v, previous)]
    if good:
        return pairs[min(good)], by_value
    if pairs:
        return pairs[min(pairs)], by_value
    return None, by_value


def main():
    program, epoch, select = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    miss_every = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    shots = sys.argv[5] if len(sys.argv) > 5 else None
    sim = Sim(program, epoch)
    sim.send(f"on dialog 131 {select}")
    sim.send("menu 32778")
    if shots:
        sim.send("wait 1000", record=False)
        sim.send(f"shot {shots}/dealt.bmp", record=False)
    tries = 0
    model = {"multiplier": 0, "streak": False, "previous": -1, "score": 0}
    while True:
        state = sim.dump()
        if state["screenPhase"] != 3:
            break
        cards = state["cards"]
        pair, by_value = choose_pair(state)
        tries += 1
        if tries == 1:
            # One card up and back again: no sound for the way back.
            click_card(sim, cards, pair[0])
            click_card(sim, cards, pair[0])
            sim.sounds()
            model["streak"] = False
        if pair is None or (miss_every and tries % miss_every == 0 and len(by_value) > 1):
            # Two cards of different values: a miss, turned back by the next click.
            first, second = sorted(by_value)[:2]
            click_card(sim, cards, by_value[first][0])
            click_card(sim, cards, by_value[second][0])
            model["streak"] = False
            if shots and tries == miss_every:
                sim.send(f"shot {shots}/miss.bmp", record=False)
            sim.send("wait 1000")
            continue
        last_pair = sum(c["number"] != -1 for c in cards[:GRID]) == 2
        if last_pair:
            sim.sounds(expect=False)
        for p in pair:
            click_card(sim, cards, p)
        # The rules, worked out here to cross-check the program's score.
        value = cards[pair[0]]["number"] % 13
        model["multiplier"] += 2 if model["streak"] else 1
        points = 50 * model["multiplier"] * (2 if adjacent(value, model["previous"]) else 1)
        model["score"] += points
        model["streak"], model["previous"] = True, value
        if tries <= miss_every + 2 or last_pair:
            sim.sounds()
        if shots and tries == 4:
            sim.send(f"shot {shots}/pair.bmp", record=False)
        if last_pair:
            # The last pair: the round is over, the tally not yet shown.
            end = sim.dump(record=True)
            sim.sent.append("# The grid is empty: the round is completed, before its tally.")
            for key in ("screenPhase", "score", "roundEndReason"):
                sim.sent.append(f'# expect: "{key}":{end[key]},')
            sim.sent.append(f'# expect: "gameCounter":{end["game"]["gameCounter"]},')
            if end["score"] != model["score"]:
                print(f"# score {end['score']}, by the rules {model['score']}", file=sys.stderr)
        sim.send("wait 1000")
    print(f"# round: reason {state['roundEndReason']} score {state['score']} "
          f"time {state['timeLeft']} multiplier {state['game']['gameCounter']}",
          file=sys.stderr)
    sim.send("wait 7000")
    after = sim.dump(record=True)
    sim.sent.append("# After the tally the next round is dealt; the round is in the statistics.")
    for key in ("screenPhase", "score", "roundNumber"):
        sim.sent.append(f'# expect: "{key}":{after[key]},')
    stats = after["stats"]
    for key in ("roundsPlayed", "roundsCompleted", "roundScoreTotal", "highestRoundScore"):
        sim.sent.append(f'# expect: "{key}":{json.dumps(stats[key], separators=(",", ":"))}')
    sim.send("quit")
    print("\n".join(sim.sent))


if __name__ == "__main__":
    main()
