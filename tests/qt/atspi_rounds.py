"""Whole rounds played by keys alone, as a screen reader user plays them: moves are chosen from
what the focus reads, each card the focus stops on must say it can act, Enter on it must do
what a click there does, and the round's end must be read (the tally, Continue, the status).

Keys go in through the XTest extension; after each key the player waits until what the
playfield reads has changed, so every read answers the key before it, however loaded the
machine. Name-change events of the status tell that it was told."""

import ctypes
import itertools
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

MOST_STOPS = 40  # more Tab stops than either game's screen has
# Form-11's points of each rank: no court cards, the Ace counts one.
POINTS = {"Two": 2, "Three": 3, "Four": 4, "Five": 5, "Six": 6, "Seven": 7, "Eight": 8,
          "Nine": 9, "Ten": 10, "Ace": 1}
FIELD_CARD = re.compile(r"^(Waste|Row \d+, card \d+): (\w+) of \w+$")
GRID_PLACE = re.compile(r"^Row (\d+), column (\d+): (.*)$")
SCORE = re.compile(r"^Score (\d+),")


class Player:
    def __init__(self, canvas, status, fail, report):
        self.canvas, self.status, self.fail, self.report = canvas, status, fail, report
        self.told = 0  # name changes of the status seen so far
        self.context = GLib.MainContext.default()
        self.listener = Atspi.EventListener.new(self._heard)
        self.listener.register("object:property-change:accessible-name")
        x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                 ctypes.c_ulong]
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)
        self.codes = {}

    def _heard(self, event):
        try:
            if event.source.get_role() == Atspi.Role.STATUS_BAR:
                self.told += 1
        except GLib.GError:
            pass

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def send(self, key):
        code = self.codes.setdefault(key, self.x11.XKeysymToKeycode(
            self.display, self.x11.XStringToKeysym(key.encode())))
        self.xtest.XTestFakeKeyEvent(self.display, code, 1, 5)
        self.xtest.XTestFakeKeyEvent(self.display, code, 0, 5)
        self.x11.XFlush(self.display)

    def press(self, key, changed=None, timeout=10):
        """Presses a key and waits until what the playfield reads changes (or changed() holds):
        the read that follows is then the key's answer, not an earlier state."""
        if changed is None:
            before = self.said()
            changed = lambda: self.said() != before  # noqa: E731
        self.send(key)
        if not self.until(changed, timeout, step=0.002):
            raise RuntimeError("nothing changed after %s: %s" % (key, self.said()))
        if os.environ.get("ATSPI_DEBUG"):
            print("key %s -> %s" % (key, self.said()), file=sys.stderr)

    def said(self):
        return (self.canvas.get_name(), self.canvas.get_description())

    def texts(self):
        return [self.canvas.get_child_at_index(i).get_name()
                for i in range(1, self.canvas.get_child_count())]

    def score(self):
        match = SCORE.match(self.status.get_name())
        return int(match.group(1)) if match else -1

    def until(self, test, timeout=10.0, step=0.01):
        end = time.monotonic() + timeout
        while True:
            self.pump()
            answer = test()
            if answer or time.monotonic() > end:
                return answer
            time.sleep(step)

    def survey(self):
        """Every Tab stop once round, in Tab order, as (name, description)."""
        stops = []
        for _ in range(MOST_STOPS):
            self.press("Tab")
            now = self.said()
            if now in stops:
                return stops
            stops.append(now)
        self.fail("more than %d Tab stops: %s" % (MOST_STOPS, stops))
        return stops

    def focus_on(self, name):
        """Tabs to the stop of this name; its (name, description), or None."""
        for _ in range(MOST_STOPS):
            if self.said()[0] == name:
                return self.said()
            self.press("Tab")
        return None

    def ended(self):
        return self.said()[0] in ("Playfield", "Continue")

    def round_end(self, game, told):
        """The tally read as text, Continue read with the score, the status told."""
        tally = self.until(lambda: [t for t in self.texts() if t.startswith("round score")])
        if not tally:
            self.fail("%s: the round ended but no tally was read: %s" % (game, self.texts()))
        self.until(lambda: self.said()[0] == "Continue")
        name, description = self.said()
        score = self.score()
        self.report("  round end: focus %s (%s); status %r" % (name, description,
                                                            self.status.get_name()))
        self.report("  round end texts: " + "; ".join(self.texts()))
        if name != "Continue" or description != "round over, score %d" % score:
            self.fail("%s: after the tally the focus reads %s (%s), the status %r" %
                      (game, name, description, self.status.get_name()))
        if not self.until(lambda: self.told > told, 5):
            self.fail("%s: the status was not told at the round's end" % game)


# --- Form-11: free cards selected into 11s, the stock drawn when none is there ---

def eleven_among(cards):
    """The most cards (two to five) of [(name, points)] adding up to 11, or None."""
    for size in range(min(5, len(cards)), 1, -1):
        for combination in itertools.combinations(cards, size):
            if sum(points for _, points in combination) == 11:
                return [name for name, _ in combination]
    return None


def play_form_eleven(p, field, most_moves=200):
    """field: the playfield's extents on the screen, for the one click on a blocked card."""
    game = "Form-11"
    if p.said()[0] == "Playfield":
        p.press("Tab")

    # A card held by the cards below it reads blocked and cannot be reached by keys; a click
    # on it (the first card of the top row, held at the deal) changes nothing.
    before, score = p.survey(), p.score()
    x = field.x + (170 + 25) * field.width // 640
    y = field.y + (35 + 34) * field.height // 480
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
    p.until(lambda: p.said()[0] == "Playfield", 5)
    p.press("Tab")
    after = p.survey()
    if sorted(after) != sorted(before) or p.score() != score:
        p.fail("%s: a click on a blocked card changed the screen: %s to %s" %
               (game, before, after))

    elevens = draws = 0
    gone = []
    told = p.told
    for _ in range(most_moves):
        stops = p.survey()
        for name, description in stops:
            if "blocked" in description or description == "selected":
                p.fail("%s: Tab stops on %s (%s)" % (game, name, description))
            if name in gone:
                p.fail("%s: %s is still there after the move that took it: %s" %
                       (game, name, stops))
        cards = [(name, POINTS[m.group(2)]) for name, description in stops
                 for m in [FIELD_CARD.match(name)] if m and description == "free"]
        combination = eleven_among(cards)
        told = p.told
        ended = False
        if combination:
            score = p.score()
            for k, name in enumerate(combination):
                before = p.focus_on(name)
                if before is None or before[1] != "free":
                    p.fail("%s: %s reads %s" % (game, name, before))
                    return
                # The card that makes 11 takes them all: the waste's new card may be the
                # old one's twin, and the score tells.
                p.press("Return", changed=lambda: (p.said(), p.score()) != (before, score))
                if k < len(combination) - 1 and p.said() != (name, "selected"):
                    p.fail("%s: Enter on %s (free) made it %s" % (game, name, p.said()))
                    return
            if p.score() <= score:
                p.fail("%s: the 11 of %s scored nothing" % (game, combination))
            # The field places the 11 took stay empty until a draw: no longer stops.
            gone = [name.split(":")[0] for name in combination if name.startswith("Row ")]
            elevens += 1
        else:
            stock = next((s for s in stops if s[0] == "Stock"), None)
            waste = next((s for s in stops if s[0].startswith("Waste")), None)
            if stock is None:
                p.fail("%s: no 11 and no stock, yet the round goes on: %s" % (game, stops))
                return
            left = int(stock[1].split()[0])
            p.focus_on("Stock")
            # A draw with no empty place puts the waste under the stock, whose count then
            # stays; the deal has twins, so the new waste may read as the old. S, said after
            # Enter, shows when Enter has been played; the description is still the stock's.
            p.send("Return")
            p.press("s", changed=lambda: p.said()[0].startswith("Score"))
            description = p.said()[1]
            # The spoken status follows the clock: a key that moves the focus ends it.
            p.press("Tab", changed=lambda: not p.said()[0].startswith("Score"))
            if description == "":
                ended = True  # the last draw left no 11: the focus has left the field
            elif description not in ("%d cards" % left,
                                     "%d card%s" % (left - 1, "" if left == 2 else "s")):
                p.fail("%s: Enter on the stock of %d made it %s" % (game, left, description))
                return
            gone = []
            draws += 1
        if ended or p.ended():
            p.report("  played by keys: %d 11s, %d stock draws" % (elevens, draws))
            p.round_end(game, told)
            return
    p.fail("%s: no end after %d moves" % (game, most_moves))


# --- Memory Deck: cards turned two at a time; what was seen is remembered ---

def play_memory_deck(p, most_moves=400):
    game = "Memory Deck"
    if p.said()[0] == "Playfield":
        p.press("Tab")
    places = {(row, column) for row in range(1, 6) for column in range(1, 7)}
    known = {}  # place -> rank of the cards seen
    up = []     # the places face up now
    pairs = turns = 0

    def place_of(name):
        m = GRID_PLACE.match(name)
        return (int(m.group(1)), int(m.group(2))) if m else None

    def distance(a, b):
        return abs(a[0] - b[0]) + abs(a[1] - b[1])

    def go_to(place):
        # Arrows while they bring the focus nearer (empty places can turn them aside), then
        # Tab in reading order.
        for _ in range(20):
            at = place_of(p.said()[0])
            if at == place:
                return True
            if at is None:
                p.press("Tab")
                continue
            (r, c), (row, column) = at, place
            p.press("Right" if column > c else "Left" if column < c else
                    "Down" if row > r else "Up")
            now = place_of(p.said()[0])
            if now is None or distance(now, place) >= distance(at, place):
                break
        prefix = "Row %d, column %d:" % place
        for _ in range(MOST_STOPS):
            if p.said()[0].startswith(prefix):
                return True
            p.press("Tab")
        return False

    def learn_places():
        # The stock is spent: the places a pair left are empty and no longer stops.
        stops = {place_of(name) for name, _ in p.survey()} - {None}
        for place in places - stops:
            known.pop(place, None)
        places.intersection_update(stops)

    told = p.told
    for _ in range(most_moves):
        at = place_of(p.said()[0]) or (1, 1)
        down = [q for q in places if q not in up]
        ranks = {}
        for q, rank in known.items():
            ranks.setdefault(rank, []).append(q)
        pair = next((qs for qs in ranks.values() if len(qs) >= 2), None)
        if len(up) == 1 and known[up[0]] in ranks and len(ranks[known[up[0]]]) >= 2:
            target = next(q for q in ranks[known[up[0]]] if q != up[0])
        elif pair is not None and len(up) != 1:
            target = next(q for q in pair if q not in up)
        else:
            unseen = [q for q in down if q not in known]
            if not unseen:
                p.fail("%s: nothing left to turn: %s" % (game, known))
                return
            target = min(unseen, key=lambda q: distance(q, at))
        if not go_to(target):
            p.fail("%s: the keys never reached Row %d, column %d" % (game, *target))
            return
        before = p.said()
        if before[1] != "face down":
            p.fail("%s: %s reads %s, not face down" % (game, before[0], before[1]))
            return
        score, told = p.score(), p.told
        # A pair cleared can leave a new face-down card reading as the old one: the score
        # tells then.
        p.press("Return", changed=lambda: (p.said(), p.score()) != (before, score))
        turns += 1
        name, description = p.said()
        shown = GRID_PLACE.match(name).group(3) if place_of(name) == target else None
        face = re.match(r"^(\w+) of \w+$", shown or "")
        if face and description == "free":
            up = [target] if len(up) == 2 else up + [target]
            known[target] = face.group(1)
            if len(up) == 2 and known[up[0]] == known[up[1]]:
                p.fail("%s: a pair of %ss stays face up" % (game, known[target]))
                return
            continue
        # Anything else is a pair cleared: the card the focus is on, and the one face up.
        if len(up) != 1:
            p.fail("%s: Enter on %s (face down) made it %s (%s)" % (game, before[0], name,
                                                                    description))
            return
        if not p.until(lambda: p.score() > score, 5):
            p.fail("%s: a pair at %s scored nothing" % (game, before[0]))
        pairs += 1
        for q in (target, up[0]):
            known.pop(q, None)
        up = []
        if p.ended():
            p.report("  played by keys: %d pairs in %d turns" % (pairs, turns))
            p.round_end(game, told)
            return
        if shown != "Face-down card":
            learn_places()
    p.fail("%s: no end after %d moves" % (game, most_moves))
