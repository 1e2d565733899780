#!/usr/bin/env python3
"""The browser page in headless Chromium: the title against the driver's screenshot, a course
of three games played with clicks, each of the nine games dealt, dialogs and a message box
answered through the page, Pause keeping the time, the saved statistics after a reload, and
keyboard play: a round played with keys alone, the focus ring over the canvas, the shortcuts'
enabling, and Enter answering No where Yes would wipe data; a ranked game's replay offered by
the page, kept after a reload, and played back natively.

usage: web_page_test.py PAGE-FOLDER GAME-FOLDER SHOT-FOLDER [unittest arguments]
The game folder holds pipsquare-sim and the assets the page was packaged with; screenshots
of the title, a round, a dialog and the tally are left in the shot folder.
"""
import importlib.util
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
PLAYERS = os.path.join(SOURCE, "tests", "replays", "tools")
EPOCH = 1700000000
PAGE = GAME = SHOTS = None
SERVER = None
PORT = 0

# Ids of the menu, the templates and their controls.
START_NEW_GAME, END_CURRENT_GAME, GAME_OPTIONS, PAUSE = 32778, 32779, 32772, 32781
SELECT, OPTIONS, PAUSED = 131, 130, 139
PLAYING, ROUND_OVER, GAME_OVER = 3, 4, 5
CLEAR_ALL = 1059


def player(name):
    """A replay player's module from tests/replays/tools (their strategies are reused)."""
    sys.path.insert(0, PLAYERS)
    found = importlib.util.spec_from_file_location(name.replace("-", "_"),
                                                   os.path.join(PLAYERS, name + ".py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def read_bmp(path):
    """A 24-bit BMP as (width, height, rows of RGB bytes, top row first)."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        source = y if height < 0 else abs(height) - 1 - y
        row = data[offset + source * stride: offset + source * stride + width * 3]
        rows.append(bytes(b for x in range(width) for b in row[x * 3: x * 3 + 3][::-1]))
    return width, abs(height), rows


def read_png(data):
    """An 8-bit RGB or RGBA PNG (as the browser's screenshots are) as (width, rows of RGB)."""
    pos, chunks, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8: pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            chunks += body
        pos += 12 + length
    width, height, depth, colour = header
    assert depth == 8 and colour in (2, 6), header
    step = 4 if colour == 6 else 3
    raw, stride, rows, previous = zlib.decompress(chunks), width * step, [], bytearray(width * step)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(v for x in range(width) for v in line[x * step: x * step + 3]))
        previous = line
    return width, rows


class Page:
    """One browser on the page, with a profile of its own unless one is handed over; the
    profile is removed when the page is closed."""

    def __init__(self, width=640, height=500, ratio=1, profile=None, mobile=False, prefs=None,
                 before_load=None, port=None, drawn=True, load=True):
        self.port = port
        self.before_load = before_load
        self.profile = profile or tempfile.mkdtemp(prefix="pipsquare-web-")
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for arg in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--disable-dev-shm-usage",
                    f"--user-data-dir={self.profile}", "--window-size=1400,1100"]:
            options.add_argument(arg)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        if prefs:
            options.add_experimental_option("prefs", prefs)
        driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.driver = webdriver.Chrome(service=Service(driver), options=options)
        # The viewport, its pixel density and a screen large enough for the program; a phone's
        # screen is its viewport, and it has touch.
        screen = (width, height) if mobile else (1600, 1200)
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile,
            "screenWidth": screen[0], "screenHeight": screen[1]})
        if mobile:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                        {"enabled": True, "maxTouchPoints": 5})
        self.prepare_tab()
        if load:
            self.open(drawn)

    def prepare_tab(self):
        """What runs in the current tab before each page's own scripts."""
        if self.before_load:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": self.before_load})

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port or PORT}/{path}"

    def open(self, drawn=True):
        self.driver.get(self.url(f"?epoch={EPOCH}"))
        if drawn:
            self.drawn()

    def drawn(self):
        """Waits for the program's first drawing of the window."""
        self.until(lambda: self.js("return window.pipsquare && pipsquare.firstDrawMs()"))
        self.canvas = self.driver.find_element(By.ID, "window")

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def until(self, test, timeout=20):
        return WebDriverWait(self.driver, timeout, poll_frequency=0.05).until(lambda _: test())

    def dump(self):
        return self.driver.execute_async_script(
            "const done = arguments[0]; pipsquare.dump().then(done);")

    def wait_for(self, test, timeout=20):
        """Dumps until the state passes the test; returns that state."""
        return self.until(lambda: (lambda s: s if test(s) else None)(self.dump()), timeout)

    def sizes(self):
        """The canvas in core pixels and in CSS pixels."""
        return self.js("const c = document.getElementById('window');"
                       "return [c.width, c.height, c.clientWidth, c.clientHeight];")

    def click(self, x, y):
        """A left click on the playfield pixel (x, y), through the browser's input: the
        window shows the playfield scaled to its core pixels, shown at its CSS size."""
        core_w, core_h, css_w, css_h = self.sizes()
        box = self.js("const r = arguments[0].getBoundingClientRect(); return [r.x, r.y];",
                      self.canvas)
        core_x, core_y = (x + 0.5) * core_w / 640, (y + 0.5) * core_h / 480
        at = {"x": box[0] + core_x * css_w / core_w, "y": box[1] + core_y * css_h / core_h,
              "button": "left", "clickCount": 1}
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, **at})

    def canvas_rgb(self):
        """The canvas's pixels as rows of RGB bytes."""
        import base64
        w, h = self.sizes()[:2]
        data = base64.b64decode(self.js(
            "const c = document.getElementById('window');"
            "const p = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            "const rgb = new Uint8Array(p.length / 4 * 3);"
            "for (let i = 0, j = 0; i < p.length; i += 4) {"
            "  rgb[j++] = p[i]; rgb[j++] = p[i + 1]; rgb[j++] = p[i + 2]; }"
            "let s = ''; for (let i = 0; i < rgb.length; i += 8192)"
            "  s += String.fromCharCode.apply(null, rgb.subarray(i, i + 8192));"
            "return btoa(s);"))
        return [data[y * w * 3:(y + 1) * w * 3] for y in range(h)]

    def targets(self):
        """The keyboard's targets of the screen, in reading order, the focused one marked."""
        return self.driver.execute_async_script(
            "const done = arguments[0]; pipsquare.targets().then(done);")

    def keys(self, *names):
        """Key presses by the program's names, as the browser's keyboard sends them."""
        special = {"Left": Keys.ARROW_LEFT, "Right": Keys.ARROW_RIGHT, "Up": Keys.ARROW_UP,
                   "Down": Keys.ARROW_DOWN, "Enter": Keys.ENTER, "Space": Keys.SPACE,
                   "Tab": Keys.TAB, "F1": Keys.F1, "F2": Keys.F2, "Pause": Keys.PAUSE,
                   "P": "p", "S": "s"}
        chain = ActionChains(self.driver)
        for name in names:
            if name == "BackTab":
                chain.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT)
            elif name.startswith("Ctrl+"):
                chain.key_down(Keys.CONTROL).send_keys(name[5:].lower()).key_up(Keys.CONTROL)
            else:
                chain.send_keys(special[name])
        chain.perform()

    def ring(self):
        """The focus ring's box in CSS pixels of the canvas, or None while it is hidden."""
        return self.js("const r = document.getElementById('ring');"
                       "if (r.hidden) return null;"
                       "const a = r.getBoundingClientRect();"
                       "const c = document.getElementById('window').getBoundingClientRect();"
                       "return [a.x - c.x, a.y - c.y, a.width, a.height];")

    def menu(self, command):
        """Chooses a menu command as a player does: its popup, then the item."""
        item = self.driver.find_element(By.CSS_SELECTOR, f".item[data-command='{command}']")
        title = item.find_element(By.XPATH, "../..")
        title.click()
        self.until(lambda: item.is_displayed())
        item.click()

    def menu_enabled(self, command):
        item = self.driver.find_element(By.CSS_SELECTOR, f".item[data-command='{command}']")
        title = item.find_element(By.XPATH, "../..")
        title.click()
        self.until(lambda: item.is_displayed())
        enabled = "disabled" not in item.get_attribute("class")
        title.click()
        return enabled

    def dialog(self, template):
        return self.until(lambda: self.driver.find_element(
            By.CSS_SELECTOR, f".panel[data-template='{template}']"))

    def control(self, dialog, control_id, inner=""):
        return dialog.find_element(By.CSS_SELECTOR, f"[data-id='{control_id}'] {inner}".strip())

    def panel_gone(self, css):
        self.until(lambda: not self.driver.find_elements(By.CSS_SELECTOR, css))

    def shot(self, name):
        self.driver.save_screenshot(os.path.join(SHOTS, name + ".png"))

    def start_game(self, mode_id, initials=None, course=None):
        """Start New Game, the mode chosen in the Select dialog, then Start Game."""
        self.menu(START_NEW_GAME)
        select = self.dialog(SELECT)
        self.control(select, mode_id, "input").click()
        if course is not None:
            Select(self.control(select, 1006)).select_by_index(course)
        if initials is not None:
            edit = self.control(select, 1009)
            edit.clear()
            edit.send_keys(initials)
        self.control(select, 1).click()
        self.panel_gone(".panel[data-template='131']")
        return self.wait_for(lambda s: s["screenPhase"] == PLAYING)


class PageSim:
    """What the replay players ask of the driver, done on the page in real time."""

    def __init__(self, page):
        self.page = page

    def dump(self, record=False):
        return self.page.dump()

    def send(self, line, record=True):
        verb, *args = line.split()
        if verb == "click":
            self.page.click(int(args[0]), int(args[1]))
        elif verb == "wait":
            time.sleep(int(args[0]) / 1000)


class KeySim:
    """A replay player's clicks done with the keyboard on the page: each click becomes the
    keys that bring the focus to the object it hits, as tools/to-keys.py chooses them, then
    Enter. No click reaches the canvas."""

    def __init__(self, page):
        self.page = page
        self.to_keys = player("to-keys")
        self.pressed = 0

    def dump(self, record=False):
        return self.page.dump()

    def targets(self):
        return [{"kind": t["kind"], "index": t["index"], "box": tuple(t["box"]),
                 "focused": t["focused"], "name": t["name"], "acts": t["canAct"]}
                for t in self.page.targets()]

    def press(self, *names):
        self.page.keys(*names)
        self.pressed += len(names)

    def send(self, line, record=True):
        verb, *args = line.split()
        if verb == "wait":
            time.sleep(int(args[0]) / 1000)
            return
        assert verb == "click", line
        x, y = int(args[0]), int(args[1])
        for _ in range(5):
            targets = self.targets()
            goal = self.to_keys.hit(targets, x, y)
            assert goal is not None, f"nothing to reach with the keys for {line}"
            start = next((t for t in targets if t["focused"]), None)
            if start is None:
                self.press("Tab")  # the first key shows the ring
                continue
            if self.to_keys.same(start, goal):
                self.press("Enter")
                return
            self.press(*self.to_keys.path(targets, start, goal))
        raise AssertionError(f"the focus never reached the target of {line}")


def setUpModule():
    global SERVER, PORT
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        PORT = s.getsockname()[1]
    SERVER = subprocess.Popen([sys.executable, os.path.join(SOURCE, "hosts", "web", "serve.py"),
                               PAGE, str(PORT)], stdout=subprocess.PIPE, text=True)
    SERVER.stdout.readline()  # serving


def tearDownModule():
    SERVER.terminate()
    SERVER.wait()


class TitleTest(unittest.TestCase):
    def test_title_equals_the_drivers_shot_at_each_size_and_density(self):
        # (viewport at load, viewport shown, device pixel ratio) -> the canvas in core and CSS
        # pixels; the last row is resized after the load.
        cases = [((640, 500), (640, 500), 1, (640, 480), (640, 480)),
                 ((1000, 720), (1000, 720), 1, (1000, 700), (1000, 700)),
                 ((700, 560), (700, 560), 2, (1280, 960), (700, 540)),
                 ((640, 500), (1000, 720), 1, (1000, 700), (1000, 700))]
        for loaded, viewport, ratio, core, css in cases:
            with self.subTest(loaded=loaded, viewport=viewport, ratio=ratio):
                page = Page(*loaded, ratio)
                try:
                    if viewport != loaded:
                        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                            "width": viewport[0], "height": viewport[1],
                            "deviceScaleFactor": ratio, "mobile": False,
                            "screenWidth": 1600, "screenHeight": 1200})
                        page.until(lambda: page.sizes() == [*core, *css])
                        page.dump()  # the resize has been handled
                    self.assertEqual(page.sizes(), [*core, *css])
                    shot = os.path.join(SHOTS, f"sim-title-{core[0]}x{core[1]}.bmp")
                    subprocess.run([os.path.join(GAME, "pipsquare-sim"), "--epoch", str(EPOCH),
                                    "--size", str(core[0]), str(core[1])],
                                   input=f"shot {shot}\nquit\n", text=True, cwd=GAME,
                                   check=True, capture_output=True)
                    w, h, expected = read_bmp(shot)
                    actual = page.canvas_rgb()
                    differing = [y for y in range(h) if actual[y] != expected[y]]
                    if differing:
                        page.shot(f"title-{core[0]}x{core[1]}-actual")
                    self.assertEqual((w, h), core)
                    self.assertEqual(differing, [], "rows that differ from the driver's shot")
                    if ratio == 1 and core == (640, 480):
                        page.shot("title")
                finally:
                    page.close()


class PlayTest(unittest.TestCase):
    def setUp(self):
        self.page = Page(800, 620)

    def tearDown(self):
        self.page.close()

    def test_a_course_of_three_games_played_with_clicks(self):
        peaks = player("play-three-peaks")
        five_on_three = player("play-five-on-three")
        twenty_one = player("play-twenty-one")
        page, sim = self.page, PageSim(self.page)

        def play_twenty_one(_):
            while True:
                state = page.dump()
                if state["screenPhase"] != PLAYING:
                    return state
                button = state["buttons"][twenty_one.choose(state)]
                page.click(button["x"] + 20, button["y"] + 15)

        # Challenge, the first course (Three Peaks, 5-On-3, 21).
        state = page.start_game(1010, initials="WEB", course=0)
        self.assertEqual((state["gameMode"], state["courseGames"]), (3, [1, 2, 3]))
        for stage, (game, play) in enumerate(
                [(1, peaks.play_round), (2, five_on_three.play_round), (3, play_twenty_one)]):
            state = page.wait_for(lambda s: s["screenPhase"] == PLAYING and
                                  s["gameId"] == game)
            if stage == 0:
                page.shot("round")
            start = state["score"]
            ended = play(sim)
            self.assertEqual(ended["screenPhase"], ROUND_OVER, f"stage {stage + 1}")
            self.assertIn(ended["roundEndReason"], (1, 2, 3))
            self.assertGreater(ended["score"], start, f"stage {stage + 1} scored nothing")
            tally = page.wait_for(lambda s: s["stats"]["roundsPlayed"][game - 1] == 1, timeout=5)
            if stage == 0:
                time.sleep(0.5)
                page.shot("tally")
            self.assertEqual(tally["initials"], "WEB")
        state = page.wait_for(lambda s: s["screenPhase"] != ROUND_OVER, timeout=10)
        self.assertIn(state["screenPhase"], (GAME_OVER, 0))
        self.assertEqual(state["stats"]["roundsPlayed"][:3], [1, 1, 1])

    def test_each_game_deals_and_counts_a_round_given_up(self):
        page = self.page
        for index in range(9):
            with self.subTest(game=index + 1):
                page.menu(START_NEW_GAME)
                select = page.dialog(SELECT)
                page.control(select, 1001, "input").click()  # Arcade: the list of games
                Select(page.control(select, 1006)).select_by_index(index)
                page.control(select, 1).click()
                state = page.wait_for(lambda s: s["screenPhase"] == PLAYING)
                self.assertEqual(state["gameId"], index + 1)
                self.assertGreater(sum(c["number"] >= 0 for c in state["cards"]), 0)
                page.click(state["giveUpX"] + 5, state["giveUpY"] + 7)
                state = page.wait_for(lambda s: s["stats"]["roundsPlayed"][index] == 1,
                                      timeout=5)
                self.assertEqual(state["roundEndReason"], 4)
                page.menu(END_CURRENT_GAME)
                box = page.until(lambda: page.driver.find_element(By.CSS_SELECTOR, ".messagebox"))
                box.find_element(By.XPATH, ".//button[normalize-space()='Yes']").click()
                page.wait_for(lambda s: s["screenPhase"] == 0, timeout=15)

    def test_the_canvas_holds_the_window_surface_after_each_change(self):
        """The canvas takes each changed rectangle from the window surface in the module's
        memory: after single cards change (drawn from the stock, smoothed at this size), after
        the memory grows under the surface's view, and after the window takes another size,
        every canvas pixel is the surface's, alpha included."""
        page = self.page

        def differing():
            return page.js(
                "const c = document.getElementById('window'), s = pipsquare.windowSurface();"
                "if (!s || s.width !== c.width || s.height !== c.height) return -1;"
                "const shown = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
                "let n = 0; for (let i = 0; i < shown.length; i++) n += shown[i] !== s.data[i];"
                "return s.data.length === shown.length ? n : -1;")

        def drawn_since(draws):
            return page.until(lambda: page.js("return pipsquare.draws()") > draws)

        state = page.start_game(1001)
        stock = state["stock"]
        self.assertNotIn(page.sizes()[0], (640, 1280), "a smoothed size")
        for turn in range(3):
            draws = page.js("return pipsquare.draws()")
            page.click(stock["x"] + 10, stock["y"] + 10)
            page.wait_for(lambda s: len(s["stock"]["cards"]) == len(stock["cards"]) - turn - 1)
            drawn_since(draws)
            self.assertEqual(differing(), 0, f"after drawing card {turn + 1}")
        # Memory grown from outside: the surface's old view is detached, the next draw makes
        # another.
        draws = page.js("return pipsquare.draws()")
        grown = page.js("const before = HEAPU8.buffer;"
                        "Module._free(Module._malloc(before.byteLength));"
                        "return HEAPU8.buffer !== before && before.byteLength === 0;")
        self.assertTrue(grown)
        page.click(stock["x"] + 10, stock["y"] + 10)
        drawn_since(draws)
        self.assertEqual(differing(), 0, "after the memory grew")
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 1000, "height": 720, "deviceScaleFactor": 1, "mobile": False,
            "screenWidth": 1600, "screenHeight": 1200})
        page.until(lambda: page.sizes()[:2] == [1000, 700])
        page.dump()
        self.assertEqual(differing(), 0, "after a resize")

    def test_pause_keeps_the_time(self):
        page = self.page
        state = page.start_game(1001)
        page.click(state["giveUpX"] - 40, 5)  # the first click starts the clock
        state = page.wait_for(lambda s: s["clockStarted"] and s["timeLeft"] < 120)
        page.menu(PAUSE)
        paused = page.dialog(PAUSED)
        before = page.dump()["timeLeft"]
        time.sleep(2.5)
        self.assertEqual(page.dump()["timeLeft"], before)
        page.control(paused, 1).click()
        page.panel_gone(".panel[data-template='139']")
        page.wait_for(lambda s: s["timeLeft"] < before - 1, timeout=5)

    def test_a_message_box_answered_while_the_clock_runs(self):
        page = self.page
        state = page.start_game(1001)
        page.click(state["giveUpX"] - 40, 5)
        page.wait_for(lambda s: s["clockStarted"])
        self.assertTrue(page.menu_enabled(END_CURRENT_GAME))
        page.menu(END_CURRENT_GAME)
        box = page.until(lambda: page.driver.find_element(By.CSS_SELECTOR, ".messagebox"))
        self.assertIn("end the current game", box.text)
        # The box is modal: the clock goes on, and clicks do not reach the playfield.
        before = page.dump()["timeLeft"]
        page.wait_for(lambda s: s["timeLeft"] <= before - 2, timeout=5)
        box.find_element(By.XPATH, ".//button[normalize-space()='No']").click()
        page.panel_gone(".messagebox")
        self.assertEqual(page.dump()["screenPhase"], PLAYING)
        page.menu(END_CURRENT_GAME)
        box = page.until(lambda: page.driver.find_element(By.CSS_SELECTOR, ".messagebox"))
        box.find_element(By.XPATH, ".//button[normalize-space()='Yes']").click()
        page.panel_gone(".messagebox")
        self.assertNotEqual(page.wait_for(lambda s: s["screenPhase"] != PLAYING)["screenPhase"],
                            PLAYING)


class DialogTest(unittest.TestCase):
    def setUp(self):
        self.page = Page(800, 620)

    def tearDown(self):
        self.page.close()

    def test_select_dialog_filled_and_cancelled(self):
        page = self.page
        before = page.dump()
        # The menu's rules are asked as it opens: at the title there is nothing to pause.
        self.assertFalse(page.menu_enabled(PAUSE))
        self.assertFalse(page.menu_enabled(END_CURRENT_GAME))
        page.menu(START_NEW_GAME)
        select = page.dialog(SELECT)
        title = page.control(select, 1062)
        self.assertEqual(title.text, "Game Select")
        page.control(select, 1010, "input").click()  # Challenge: the list shows the courses
        page.until(lambda: title.text == "Course Select")
        courses = Select(page.control(select, 1006))
        courses.select_by_index(3)
        description = page.control(select, 1007).text
        courses.select_by_index(4)
        page.until(lambda: page.control(select, 1007).text != description)
        edit = page.control(select, 1009)
        edit.clear()
        edit.send_keys("xyzw")
        page.until(lambda: edit.get_attribute("value").upper().startswith("XYZ"))
        self.assertLessEqual(len(edit.get_attribute("value")), 3)
        page.shot("dialog")
        page.control(select, 2).click()
        page.panel_gone(".panel")
        after = page.dump()
        for field in ("screenPhase", "gameMode", "gameId", "initials", "courseId"):
            self.assertEqual(after[field], before[field], field)

    def test_menu_and_dialog_from_the_keyboard(self):
        page = self.page
        keys = ActionChains(page.driver)
        keys.send_keys(Keys.F10).perform()
        item = page.driver.find_element(By.CSS_SELECTOR, f".item[data-command='{START_NEW_GAME}']")
        page.until(lambda: item.is_displayed())
        keys.send_keys(Keys.ARROW_DOWN, Keys.ENTER).perform()
        page.dialog(SELECT)
        keys.send_keys(Keys.ESCAPE).perform()
        page.panel_gone(".panel")
        keys.key_down(Keys.ALT).send_keys("h").key_up(Keys.ALT).send_keys("a").perform()
        page.dialog(100)
        keys.send_keys(Keys.ENTER).perform()
        page.panel_gone(".panel")
        self.assertEqual(page.dump()["screenPhase"], 0)

    def test_options_dialog_filled_and_cancelled(self):
        page = self.page
        before = page.dump()
        page.menu(GAME_OPTIONS)
        options = page.dialog(OPTIONS)
        # The bars are named by their labels and read the values the dialog shows.
        bonus = page.control(options, 1002, "input")
        self.assertEqual(bonus.accessible_name, "Bonus Score (70K-90K): 80000")
        self.assertEqual(bonus.get_attribute("aria-valuetext"), "80000")
        self.assertEqual(page.control(options, 1001, "input").accessible_name, "Sound Effects On")
        label = page.control(options, 1018)
        text = label.text
        page.control(options, 1000, "button:last-child").click()  # one step harder
        page.until(lambda: label.text != text)
        page.control(options, 1003, "input").click()  # sound off
        self.assertTrue(page.control(options, 1003, "input").is_selected())
        self.assertFalse(page.control(options, 1001, "input").is_selected())
        # A solid colour, set by the colour chooser on the three bars.
        page.control(options, 1011, "input").click()
        page.until(lambda: page.control(options, 1020).is_enabled())
        page.shot("options")
        page.control(options, 1020).click()
        chooser = page.until(lambda: page.driver.find_element(By.CSS_SELECTOR, ".colourchooser"))
        colour = chooser.find_element(By.CSS_SELECTOR, "input[type=color]")
        page.js("arguments[0].value = '#336699';"
                "arguments[0].dispatchEvent(new Event('input', {bubbles: true}));", colour)
        chooser.find_element(By.XPATH, ".//button[normalize-space()='OK']").click()
        page.panel_gone(".colourchooser")
        page.until(lambda: [page.control(options, i).text for i in (1015, 1016, 1017)] ==
                   ["51", "102", "153"])
        page.control(options, 2).click()
        page.panel_gone(".panel")
        after = page.dump()
        self.assertEqual(after["options"], before["options"])


class KeysTest(unittest.TestCase):
    def setUp(self):
        self.page = Page(800, 620)

    def tearDown(self):
        self.page.close()

    def test_a_round_of_21_played_with_keys_alone(self):
        page, sim = self.page, KeySim(self.page)
        twenty_one = player("play-twenty-one")
        page.keys("F2")
        select = page.dialog(SELECT)
        page.control(select, 1001, "input").send_keys(Keys.SPACE)  # Arcade
        games = page.control(select, 1006)
        games.send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN)  # Three Peaks, 5-On-3, 21
        page.until(lambda: Select(games).first_selected_option.text == "21")
        games.send_keys(Keys.ENTER)
        page.panel_gone(".panel")
        state = page.wait_for(lambda s: s["screenPhase"] == PLAYING)
        self.assertEqual(state["gameId"], 3)
        # The live region says the status at the round's start, and again on S.
        # It is not drawn: the playfield shows the same, and nothing may cover it.
        status = page.driver.find_element(By.ID, "game-status")
        self.assertEqual(status.get_attribute("aria-live"), "polite")
        box = page.js("const r = arguments[0].getBoundingClientRect(); return r.width * r.height;",
                      status)
        self.assertLessEqual(box, 1, "the status is drawn over the playfield")
        said = lambda: status.get_attribute("textContent").startswith("Score 0, best")
        page.until(said)
        page.js("arguments[0].textContent = '';", status)
        page.keys("S")
        page.until(said)
        while state["screenPhase"] == PLAYING:
            button = state["buttons"][twenty_one.choose(state)]
            sim.send(f"click {button['x'] + 20} {button['y'] + 15}")
            state = page.dump()
            if sim.pressed in range(10, 14):
                page.shot("keys-round")
        self.assertEqual(state["screenPhase"], ROUND_OVER)
        self.assertIn(state["roundEndReason"], (1, 2, 3), "the round was played to its end")
        self.assertGreater(state["score"], 0)
        page.shot("keys-round-over")
        state = page.wait_for(lambda s: s["stats"]["roundsPlayed"][2] == 1, timeout=10)
        # Enter goes on from the tally as a click does.
        page.until(lambda: page.targets() and page.targets()[0]["name"] == "Continue")
        sim.send("click 320 240")
        page.wait_for(lambda s: s["screenPhase"] != ROUND_OVER, timeout=10)
        self.assertGreater(sim.pressed, 30)

    def test_the_ring_shows_over_the_canvas_and_never_in_it(self):
        page = Page(640, 500)
        try:
            page.keys("Tab")
            page.until(lambda: page.ring() is not None)
            focused = next(t for t in page.targets() if t["focused"])
            x, y, w, h = focused["box"]
            self.assertEqual(page.ring(), [x - 5, y - 5, w + 10, h + 10])
            page.keys("Tab")
            page.until(lambda: page.ring() != [x - 5, y - 5, w + 10, h + 10])
            focused = next(t for t in page.targets() if t["focused"])
            x, y, w, h = focused["box"]
            # The canvas holds the window surface alone: the driver's shot with the same focus.
            shot = os.path.join(SHOTS, "sim-title-ring.bmp")
            subprocess.run([os.path.join(GAME, "pipsquare-sim"), "--epoch", str(EPOCH)],
                           input=f"key Tab\nkey Tab\nshot {shot}\nquit\n", text=True,
                           cwd=GAME, check=True, capture_output=True)
            _, height, expected = read_bmp(shot)
            actual = page.canvas_rgb()
            self.assertEqual([r for r in range(height) if actual[r] != expected[r]], [],
                             "rows of the canvas that differ from the driver's shot")
            # On the screen the ring is there, in its colour, around the box.
            page.shot("ring")
            _, screen = read_png(page.driver.get_screenshot_as_png())
            top = page.js("return document.getElementById('window').getBoundingClientRect().y")
            row = screen[int(top) + y - 4]
            self.assertEqual(row[(x + w // 2) * 3:(x + w // 2) * 3 + 3], bytes([255, 210, 40]))
            # A click hides it; the next key shows it where it was.
            page.click(600, 20)
            page.until(lambda: page.ring() is None)
            page.keys("Right")
            page.until(lambda: page.ring() == [x - 5, y - 5, w + 10, h + 10])
        finally:
            page.close()

    def test_shortcuts_follow_their_items_enabling(self):
        page = self.page
        # At the title there is nothing to pause or undo.
        page.keys("P", "Pause", "Ctrl+Z")
        self.assertEqual(page.dump()["screenPhase"], 0)
        self.assertEqual(page.driver.find_elements(By.CSS_SELECTOR, ".panel"), [])
        self.assertFalse(page.menu_enabled(PAUSE))
        state = page.start_game(1001)
        page.click(state["giveUpX"] - 40, 5)  # the first click starts the clock
        page.wait_for(lambda s: s["clockStarted"])
        for key in ("P", "Pause"):
            with self.subTest(key=key):
                page.keys(key)
                paused = page.dialog(PAUSED)
                paused.find_element(By.CSS_SELECTOR, "button").send_keys(Keys.ENTER)
                page.panel_gone(".panel")
        # F1: How To Play of the game being played, shown beside its item.
        page.keys("F1")
        help_panel = page.until(lambda: page.driver.find_element(By.CSS_SELECTOR, ".panel"))
        self.assertIn("Three Peaks", help_panel.find_element(By.CSS_SELECTOR, ".caption").text)
        ActionChains(page.driver).send_keys(Keys.ESCAPE).perform()
        page.panel_gone(".panel")
        item = page.driver.find_element(By.CSS_SELECTOR, ".item[data-command='32773']")
        self.assertTrue(page.menu_enabled(32773))
        self.assertEqual(item.find_element(By.CSS_SELECTOR, ".keys").get_attribute("textContent"),
                         "F1")
        # Ctrl+Z in a game without Undo changes nothing.
        before = page.dump()
        page.keys("Ctrl+Z")
        after = page.dump()
        self.assertEqual([c["number"] for c in after["cards"]],
                         [c["number"] for c in before["cards"]])
        # Ctrl+Q ends the program as Exit does.
        page.keys("Ctrl+Q")
        self.assertEqual(page.until(lambda: page.js("return pipsquare.ended()") is not None and
                                    [page.js("return pipsquare.ended()")]), [0])

    def test_enter_answers_no_where_yes_would_wipe_data(self):
        page = self.page
        page.menu(GAME_OPTIONS)
        options = page.dialog(OPTIONS)
        page.control(options, CLEAR_ALL).click()
        box = page.until(lambda: page.driver.find_element(By.CSS_SELECTOR, ".messagebox"))
        buttons = box.find_elements(By.CSS_SELECTOR, ".boxbuttons button")
        self.assertEqual([b.text for b in buttons], ["Yes", "No"])
        page.until(lambda: page.driver.switch_to.active_element == buttons[1])
        page.shot("wipe-confirmation")
        ActionChains(page.driver).send_keys(Keys.ENTER).perform()
        page.panel_gone(".messagebox")
        page.dump()
        # No second question: the first was answered No, and the Options dialog stays.
        self.assertEqual(page.driver.find_elements(By.CSS_SELECTOR, ".messagebox"), [])
        self.assertTrue(page.dialog(OPTIONS).is_displayed())


class StorageTest(unittest.TestCase):
    def test_statistics_of_a_round_are_there_after_a_reload(self):
        page = Page(800, 620)
        try:
            self.assertEqual(page.dump()["stats"]["roundsPlayed"][0], 0)
            page.until(lambda: not page.js("return pipsquare.syncing()"))
            synced = page.js("return pipsquare.syncs()")
            state = page.start_game(1003)  # Marathon, Three Peaks
            page.click(state["giveUpX"] + 5, state["giveUpY"] + 7)
            # The statistics page after the round saves the data file.
            page.wait_for(lambda s: s["statsPageShown"], timeout=12)
            page.until(lambda: page.js("return pipsquare.syncs() > arguments[0] &&"
                                       " !pipsquare.syncing()", synced))
            page.open()
            self.assertEqual(page.dump()["stats"]["roundsPlayed"][0], 1)
        finally:
            page.close()


class ReplayTest(unittest.TestCase):
    def test_a_ranked_games_replay_is_offered_kept_and_plays_back_natively(self):
        page = Page(800, 620)
        try:
            page.menu(START_NEW_GAME)
            select = page.dialog(SELECT)
            page.control(select, 1001, "input").click()  # Arcade, Three Peaks
            edit = page.control(select, 1009)
            edit.clear()
            edit.send_keys("WEB")
            page.control(select, 1021, "input").click()  # Internet Ranking
            page.control(select, 1).click()
            page.panel_gone(".panel[data-template='131']")
            state = page.wait_for(lambda s: s["screenPhase"] == PLAYING)
            self.assertTrue(state["rankingWanted"] and state["rankingEligible"])
            # The first round played by the Three Peaks player, the second given up; once
            # each tally shows, a click goes on; the last ends the "game over" wait.
            player("play-three-peaks").play_round(PageSim(page))
            for _ in range(2):
                state = page.wait_for(lambda s: s["screenPhase"] != ROUND_OVER or
                                      not s["roundUnrecorded"], timeout=10)
                if state["screenPhase"] == PLAYING:
                    page.click(state["giveUpX"] + 5, state["giveUpY"] + 7)
                    state = page.wait_for(lambda s: s["screenPhase"] == ROUND_OVER and
                                          not s["roundUnrecorded"], timeout=10)
                page.click(320, 240)
            state = page.wait_for(lambda s: s["screenPhase"] == GAME_OVER, timeout=10)
            page.click(320, 240)
            dialog = page.dialog(167)
            password = page.control(dialog, 1070).get_property("value")
            self.assertRegex(password, r"^....-....-....-....$")

            # Offered on the page itself, outside the panel, under its own name.
            link = page.until(lambda: page.driver.find_element(By.CSS_SELECTOR,
                                                               "#replays a.replay"))
            name = link.get_attribute("download")
            self.assertRegex(name, rf"-three-peaks-{state['score']}\.pipreplay$")
            self.assertFalse(page.driver.find_elements(
                By.CSS_SELECTOR, ".panel[data-template='167'] a.replay"))
            text = page.driver.execute_async_script(
                "fetch(arguments[0]).then(r => r.text()).then(arguments[1]);",
                link.get_attribute("href"))

            # Played back natively: the same password and score.
            folder = tempfile.mkdtemp(prefix="pipsquare-web-replay-")
            try:
                shutil.copy(os.path.join(GAME, "ranking.ini"), folder)
                with open(os.path.join(folder, name), "w") as f:
                    f.write(text)
                played = subprocess.run([os.path.join(GAME, "pipsquare-sim"), "--replay", name],
                                        cwd=folder, capture_output=True, text=True, timeout=60)
            finally:
                shutil.rmtree(folder)
            self.assertEqual(played.returncode, 0, played.stdout)
            self.assertIn(f"replay ok\npassword {password}\n", played.stdout)
            final = json.loads(next(l for l in played.stdout.splitlines() if l.startswith("{")))
            self.assertEqual(final["score"], state["score"])

            # Kept in IndexedDB: offered again after a reload.
            page.control(dialog, 1).click()
            page.panel_gone(".panel[data-template='167']")
            page.until(lambda: not page.js("return pipsquare.syncing()"))
            page.open()
            again = page.until(lambda: page.driver.find_element(By.CSS_SELECTOR,
                                                                "#replays a.replay"))
            self.assertEqual(again.get_attribute("download"), name)
        finally:
            page.close()


def main():
    global PAGE, GAME, SHOTS
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    PAGE, GAME, SHOTS = (os.path.abspath(p) for p in sys.argv[1:4])
    os.makedirs(SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)


if __name__ == "__main__":
    main()
