#!/usr/bin/env python3
"""The desktop program read as a screen reader reads it, through AT-SPI: every focusable
control of every dialog has a name, the Bonus bar reads the value the dialog shows, the
status is there, changes and is said on S, each game's first screen reads its focus and its
texts, and a whole round each of Form-11 and Memory Deck is played by keys (atspi_rounds.py).

Runs inside a session bus of its own (dbus-run-session) on an X display with a window
manager; keys go in with xdotool. Usage: atspi_test.py PIPSQUARE GAME-FOLDER WORK-FOLDER
[REPORT-FILE]"""

import os
import shutil
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

import atspi_rounds  # noqa: E402

PROGRAM, GAME, WORK = sys.argv[1:4]
REPORT = sys.argv[4] if len(sys.argv) > 4 else None
report_lines = []
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def until(test, timeout=10.0, step=0.1):
    """The first true answer of test() within timeout seconds, else None."""
    end = time.monotonic() + timeout
    while True:
        try:
            answer = test()
        except gi.repository.GLib.GError:
            answer = None
        if answer:
            return answer
        if time.monotonic() > end:
            return None
        time.sleep(step)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(names), check=True)
    time.sleep(0.2)


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def states(node):
    return node.get_state_set()


def focusable(node):
    s = states(node)
    return s.contains(Atspi.StateType.FOCUSABLE) and s.contains(Atspi.StateType.SHOWING)


def value_of(node):
    try:
        iface = node.get_value_iface()
    except (AttributeError, gi.repository.GLib.GError):
        return None
    return iface.get_current_value() if iface is not None else None


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "pipsquare":
            return app
    return None


def window_named(app, title):
    for i in range(app.get_child_count()):
        child = app.get_child_at_index(i)
        if child is not None and child.get_name() == title:
            return child
    return None


def role_in(node, role):
    return [n for n in walk(node) if n.get_role() == role]


# --- The program, in a folder of its own, with assistive technology always answered ---

shutil.copy(os.path.join(GAME, "FDWin.dat"), os.path.join(WORK, "FDWin.dat"))
for folder in ("pictures", "sound"):
    if os.path.isdir(os.path.join(GAME, folder)):
        os.symlink(os.path.join(GAME, folder), os.path.join(WORK, folder))
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=os.path.join(WORK, "config"))
env.pop("QT_QPA_PLATFORM", None)
log = open(os.path.join(WORK, "program.log"), "w")
program = subprocess.Popen([PROGRAM], cwd=WORK, env=env, stdout=log, stderr=subprocess.STDOUT)

try:
    app = until(application, 20)
    if app is None:
        print("FAIL: the program never reached the accessibility bus", file=sys.stderr)
        sys.exit(1)
    main = until(lambda: window_named(app, "Pipsquare for Windows"), 10)
    if main is None:
        print("FAIL: no main window in the tree", file=sys.stderr)
        sys.exit(1)
    subprocess.run(["xdotool", "search", "--sync", "--name", "Pipsquare for Windows",
                    "windowactivate", "--sync"], check=False, capture_output=True)
    time.sleep(0.5)

    # --- Every focusable control of every dialog has a name ---

    def read_dialog(open_keys, title, check=None):
        keys(*open_keys)
        dialog = until(lambda: window_named(app, title), 5)
        if dialog is None:
            fail("the dialog %r did not open" % title)
            return
        time.sleep(0.3)
        report_lines.append("dialog %s:" % title)
        controls = [n for n in walk(dialog) if focusable(n) and n is not dialog and
                    n.get_role() not in (Atspi.Role.DIALOG, Atspi.Role.FRAME, Atspi.Role.WINDOW)]
        if not controls:
            fail("%s: no focusable control found" % title)
        for control in controls:
            name = control.get_name()
            value = value_of(control)
            report_lines.append("  %s %r%s" % (control.get_role_name(), name,
                                               "" if value is None else " value %g" % value))
            if not name:
                fail("%s: a %s without a name" % (title, control.get_role_name()))
        if check:
            check(controls)
        keys("Escape")
        if not until(lambda: window_named(app, title) is None, 5):
            fail("the dialog %r did not close" % title)

    def by_name(controls, name):
        return next((c for c in controls if c.get_name() == name), None)

    def options_check(controls):
        bonus = by_name(controls, "Bonus Score (70K-90K): 80000")
        if bonus is None:
            fail("Options: no bar named by the Bonus Score label")
        elif value_of(bonus) != 80000:
            fail("Options: the Bonus bar reads %r, not 80000" % value_of(bonus))
        for name in ("Sound Effects On", "Sound Effects Off", "Time Limit On", "Time Limit Off",
                     "Card Back 1"):
            radio = by_name(controls, name)
            if radio is None or radio.get_role() != Atspi.Role.RADIO_BUTTON:
                fail("Options: no radio button named %r" % name)
        if by_name(controls, "Time Difficulty (1-8): 4") is None:
            fail("Options: no bar named by the Time Difficulty label")

    def select_check(controls):
        if by_name(controls, "Player") is None:
            fail("Select: the initials edit is not named Player")
        if by_name(controls, "Game Select") is None:
            fail("Select: the list is not named by its label")

    read_dialog(["alt+g", "o"], "Game Options", options_check)
    read_dialog(["F2"], "Select", select_check)
    read_dialog(["alt+g", "r"], "Records")
    read_dialog(["alt+h", "a"], "About Pipsquare for Windows")
    read_dialog(["F1"], "How to Play Three Peaks")

    # --- The status: shown, read, changing, and said on S ---

    bars = role_in(main, Atspi.Role.STATUS_BAR)
    if len(bars) != 1:
        fail("%d status elements instead of one" % len(bars))
        sys.exit(1)
    status = bars[0]
    if not states(status).contains(Atspi.StateType.VISIBLE):
        fail("the status is not visible")
    extents = status.get_extents(Atspi.CoordType.SCREEN)
    if extents.width <= 0 or extents.height <= 0:
        fail("the status has no place on the screen")
    title_status = status.get_name()
    report_lines.append("status at the title: %r" % title_status)

    keys("F2")
    until(lambda: window_named(app, "Select"), 5)
    time.sleep(0.3)
    keys("Return")
    if not until(lambda: "time" in status.get_name(), 10):
        fail("the status never showed a round: %r" % status.get_name())
    first = status.get_name()
    report_lines.append("status at the round's start: %r" % first)
    keys("Tab", "Return")  # a move, which starts the clock
    changed = until(lambda: status.get_name() != first and status.get_name(), 5)
    if not changed:
        fail("the status did not change: %r" % first)
    report_lines.append("status a moment later: %r" % changed)
    canvas = role_in(main, Atspi.Role.CANVAS)
    if not canvas:
        fail("no playfield in the tree")
    else:
        keys("s")
        said = until(lambda: canvas[0].get_name().startswith("Score"), 3)
        if not said:
            fail("S did not say the status: %r" % canvas[0].get_name())
        report_lines.append("on S the playfield reads: %r" % canvas[0].get_name())

    # --- Each game's first screen, as the focus reads it ---

    def end_game():
        keys("alt+g", "e")
        box = until(lambda: window_named(app, "End Current Game"), 5)
        if box is None:
            fail("End Current Game asked nothing")
            return
        keys("y")
        until(lambda: status.get_name() == "Title screen", 5)

    player = None  # made when the first round is played by keys

    end_game()
    games = 0
    played = []
    while True:
        keys("F2")
        select = until(lambda: window_named(app, "Select"), 5)
        if select is None:
            fail("no Select dialog for the next game")
            break
        time.sleep(0.3)
        lists = role_in(select, Atspi.Role.COMBO_BOX)
        if not lists:
            fail("no list in the Select dialog")
            break
        lists[0].get_component_iface().grab_focus()
        time.sleep(0.2)
        if games > 0:
            keys("Down")
        # The game chosen, as the dialog's description of it names it.
        described = [n.get_name() for n in role_in(select, Atspi.Role.LABEL)
                     if ": " in n.get_name() and " Mode: " not in n.get_name()]
        game = described[0].split(":")[0] if described else "?"
        if game in played:  # Down found no further game: every one has been read
            keys("Escape")
            break
        played.append(game)
        keys("Return")
        if not until(lambda: window_named(app, "Select") is None, 5):
            fail("Enter did not start the game")
            break
        if not until(lambda: "time" in status.get_name(), 10):
            fail("no round started")
            break
        time.sleep(0.5)
        report_lines.append("%s:" % game)
        report_lines.append("  status %r" % status.get_name())
        seen = []
        for _ in range(4):
            keys("Tab")
            seen.append("%s (%s)" % (canvas[0].get_name(), canvas[0].get_description()))
        report_lines.append("  Tab: " + "; ".join(seen))
        keys("Right")
        report_lines.append("  Right: %s (%s)" % (canvas[0].get_name(),
                                                  canvas[0].get_description()))
        texts = [canvas[0].get_child_at_index(i).get_name()
                 for i in range(1, canvas[0].get_child_count())]
        if texts:
            report_lines.append("  texts: " + "; ".join(texts))
        if game in ("Form-11", "Memory Deck"):
            started = time.monotonic()
            try:
                if player is None:
                    player = atspi_rounds.Player(canvas[0], status, fail, report_lines.append)
                if game == "Form-11":
                    atspi_rounds.play_form_eleven(player,
                                                  status.get_extents(Atspi.CoordType.SCREEN))
                else:
                    atspi_rounds.play_memory_deck(player)
            except RuntimeError as error:  # a key the program never answered
                fail("%s: %s" % (game, error))
            report_lines.append("  (the round took %.1f s)" % (time.monotonic() - started))
        games += 1
        end_game()
    if len(played) < 2:
        fail("only %d game read" % len(played))
finally:
    program.terminate()
    try:
        program.wait(10)
    except subprocess.TimeoutExpired:
        program.kill()
    if REPORT:
        with open(REPORT, "w") as out:
            out.write("\n".join(report_lines) + "\n")
    print("\n".join(report_lines))

if failures:
    print("%d failures" % len(failures), file=sys.stderr)
    sys.exit(1)
print("ok")
