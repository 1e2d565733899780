#!/usr/bin/env python3
"""The browser page in headless Chromium: the title against the driver's screenshot, a course
of three games played with clicks, each of the nine games dealt, dialogs and a message box
answered through the page, Pause keeping the time, and the saved statistics after a reload.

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


def player(name):
    """A replay player's module from tests/replays/tools (their strategies are reused)."""
    sys.path.insert(0, PLAYERS)
    spec = importlib.util.spec_from_file_location(name.replace("-", "_"),
                                                  os.path.join(PLAYERS, name + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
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


class Page:
    """One browser on the page, with a profile of its own unless one is handed over."""

    def __init__(self, width=640, height=500, ratio=1, profile=None):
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
        driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.driver = webdriver.Chrome(service=Service(driver), options=options)
        # The viewport, its pixel density and a screen large enough for the program.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False,
            "screenWidth": 1600, "screenHeight": 1200})
        self.open()

    def open(self):
        self.driver.get(f"http://127.0.0.1:{PORT}/?epoch={EPOCH}")
        self.until(lambda: self.js("return window.pipsquare && pipsquare.firstDrawMs()"))
        self.canvas = self.driver.find_element(By.ID, "window")

    def close(self):
        self.driver.quit()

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


def main():
    global PAGE, GAME, SHOTS
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    PAGE, GAME, SHOTS = (os.path.abspath(p) for p in sys.argv[1:4])
    os.makedirs(SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)


if __name__ == "__main__":
    main()
