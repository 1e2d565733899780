#!/usr/bin/env python3
"""The browser page as a web app, in headless Chromium: a refused data file is kept and
replaced from the page, blocked storage is said, dialogs keep the keyboard and fit the
window, the tab's title, icon and manifest, the pause when hidden and the ticks of a frozen
page, one tab owning the saved data, a round closed with its tab counted once, a phone played
by taps, and the page played offline and replaced by a new build.

usage: web_app_test.py PAGE-FOLDER GAME-FOLDER SHOT-FOLDER [unittest arguments]
"""
import base64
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
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page_test as base  # noqa: E402
from web_page_test import (ActionChains, By, Keys, Page, PageSim, Select,  # noqa: E402
                           player, read_png)

DATA_FILE = "/saved/FDWin.dat"
DEFAULT_DATA_FILE = "/game/FDWin.dat"
START_NEW_GAME, PAUSE, ABOUT = base.START_NEW_GAME, base.PAUSE, 57664
FULL_SCREEN, SHARP_PIXELS, PAUSE_WHEN_HIDDEN = 32786, 32787, 32788
SELECT, PAUSED, ABOUT_BOX = base.SELECT, base.PAUSED, 100
PLAYING, ROUND_OVER = base.PLAYING, base.ROUND_OVER


def read_file(page, path):
    return base64.b64decode(page.js(
        "const b = Module.FS.readFile(arguments[0]); let s = '';"
        "for (let i = 0; i < b.length; i += 8192)"
        "  s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));"
        "return btoa(s);", path))


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def settle(page):
    """Waits until every write the page has asked for has reached IndexedDB."""
    page.driver.execute_async_script(
        "const done = arguments[0]; PipsquarePage.storageSettled().then(() => done(true));")


def write_data_file(page, data):
    page.js("Module.FS.writeFile(arguments[0], Uint8Array.from(atob(arguments[1]),"
            " (c) => c.charCodeAt(0))); PipsquarePage.syncStorage();",
            DATA_FILE, base64.b64encode(data).decode())
    settle(page)


def press_at(page, x, y):
    """A left press and release of the mouse at a point of the viewport."""
    at = {"x": x, "y": y, "button": "left", "clickCount": 1}
    for kind in ("mousePressed", "mouseReleased"):
        page.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, **at})


def box_answer(page, text):
    box = page.until(lambda: page.driver.find_element(By.CSS_SELECTOR, ".messagebox"))
    caption = box.find_element(By.CSS_SELECTOR, ".caption span").text
    box.find_element(By.XPATH, f".//button[normalize-space()='{text}']").click()
    page.panel_gone(".messagebox")
    return caption


def give_up_a_round(page, played=1):
    """A Marathon's first round (Three Peaks) started and given up at once, counted as the
    given number of rounds played."""
    state = page.start_game(1003)
    page.click(state["giveUpX"] + 5, state["giveUpY"] + 7)
    return page.wait_for(lambda s: s["stats"]["roundsPlayed"][0] == played, timeout=10)


def stop(page):
    """The program saves and ends, as when another tab takes over."""
    page.js("PipsquarePage.post(PipsquarePage.Kind.Stop)")
    page.until(lambda: page.js("return pipsquare.ended()") is not None)
    settle(page)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve(folder, port):
    server = subprocess.Popen([sys.executable, os.path.join(base.SOURCE, "hosts", "web", "serve.py"),
                               folder, str(port)], stdout=subprocess.PIPE, text=True)
    server.stdout.readline()  # serving
    return server


def tap(page, x, y):
    """A finger put on a point of the viewport and lifted."""
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                {"type": "touchEnd", "touchPoints": []})


def tap_element(page, element):
    x, y = page.js("const r = arguments[0].getBoundingClientRect();"
                   "return [r.x + r.width / 2, r.y + r.height / 2];", element)
    tap(page, x, y)


def playfield_point(page, x, y):
    """The viewport point over playfield pixel (x, y)."""
    core_w, core_h, css_w, css_h = page.sizes()
    left, top = page.js("const r = document.getElementById('window').getBoundingClientRect();"
                        "return [r.x, r.y];")
    return left + (x + 0.5) * css_w / 640, top + (y + 0.5) * css_h / 480


class TapSim(PageSim):
    """A replay player's clicks as taps of a finger."""

    def send(self, line, record=True):
        verb, *args = line.split()
        if verb == "click":
            tap(self.page, *playfield_point(self.page, int(args[0]), int(args[1])))
        else:
            super().send(line, record)


NO_WEB_LOCKS = ("Object.defineProperty(Navigator.prototype, 'locks',"
                " { get: () => undefined, configurable: true });")


class RecoveryTest(unittest.TestCase):
    def test_a_refused_data_file_is_kept_and_replaced_from_the_page(self):
        page = Page(800, 620)
        downloads = tempfile.mkdtemp(prefix="pipsquare-downloads-")
        try:
            page.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                        {"behavior": "allow", "downloadPath": downloads})
            good = read_file(page, DATA_FILE)
            default = read_file(page, DEFAULT_DATA_FILE)
            cases = [("truncated", good[:len(good) // 2], "Bad data file"),
                     ("empty", b"", "Bad data file"),
                     ("garbage", b"\xff" * 4 + bytes(range(256)) * 9, "Bad data file"),
                     ("too new", struct.pack("<i", 0x7FFFFFFF) + good[4:], "Data file too new")]
            for name, damaged, caption in cases:
                with self.subTest(name):
                    stop(page)
                    write_data_file(page, damaged)
                    # Every reload shows the program's message, then the page's offer.
                    for _ in range(2):
                        page.open(drawn=False)
                        self.assertEqual(box_answer(page, "OK"), caption)
                        offer = page.until(
                            lambda: page.driver.find_element(By.ID, "fresh-start"))
                    self.assertEqual(page.js("return pipsquare.ended()"), 0)
                    keep, fresh = offer.find_elements(By.TAG_NAME, "button")
                    self.assertIn("copy", keep.text)
                    keep.click()
                    kept = os.path.join(downloads, "FDWin.dat")
                    page.until(lambda: os.path.isfile(kept) and read_bytes(kept) == damaged)
                    os.remove(kept)
                    fresh.click()
                    page.until(lambda: not page.driver.find_elements(By.ID, "fresh-start"))
                    page.drawn()
                    state = page.dump()
                    self.assertEqual(state["screenPhase"], 0)
                    self.assertEqual(read_file(page, DATA_FILE), default)
            # Played again, the new file keeps what is played.
            give_up_a_round(page)
            settle(page)
            page.open()
            self.assertEqual(page.dump()["stats"]["roundsPlayed"][0], 1)
        finally:
            page.close()
            shutil.rmtree(downloads, ignore_errors=True)

    def test_blocked_storage_is_said_and_the_game_still_plays(self):
        page = Page(800, 620, prefs={"profile.default_content_setting_values.cookies": 2})
        try:
            line = page.until(lambda: page.driver.find_element(By.ID, "storage-blocked"))
            self.assertTrue(line.is_displayed())
            self.assertIn("nothing you play here will be kept", line.text)
            self.assertTrue(page.js("return pipsquare.storageBlocked()"))
            give_up_a_round(page)
        finally:
            page.close()


class FocusTest(unittest.TestCase):
    def setUp(self):
        self.page = Page(800, 620)

    def tearDown(self):
        self.page.close()

    def inside(self, panel):
        return self.page.js("return arguments[0].contains(document.activeElement)", panel)

    def test_an_open_dialog_keeps_the_keyboard_wherever_the_press(self):
        page = self.page

        def centre(element):
            r = page.js("const r = arguments[0].getBoundingClientRect();"
                        "return [r.x + r.width / 2, r.y + r.height / 2];", element)
            return r[0], r[1]

        # (where the press lands, the key then pressed, what opened the dialog)
        spots = [("beside the dialog", lambda panel: (6, 600), Keys.ESCAPE, START_NEW_GAME, SELECT),
                 ("on the menu bar", lambda panel: (30, 8), Keys.ESCAPE, START_NEW_GAME, SELECT),
                 ("on its caption", lambda panel: centre(
                     panel.find_element(By.CSS_SELECTOR, ".caption span")), Keys.ESCAPE,
                  START_NEW_GAME, SELECT),
                 ("on its text", lambda panel: centre(page.control(panel, 1062)), Keys.ESCAPE,
                  START_NEW_GAME, SELECT),
                 ("beside the About box", lambda panel: (790, 610), Keys.ENTER, ABOUT, ABOUT_BOX)]
        for name, where, key, command, template in spots:
            with self.subTest(name):
                page.menu(command)
                panel = page.dialog(template)
                page.until(lambda: self.inside(panel))
                press_at(page, *where(panel))
                self.assertTrue(self.inside(panel), "the focus left the dialog")
                ActionChains(page.driver).send_keys(key).perform()
                page.panel_gone(".panel")
        # Tab goes round the dialog's controls and never leaves it.
        page.menu(START_NEW_GAME)
        panel = page.dialog(SELECT)
        page.until(lambda: self.inside(panel))
        first = page.driver.switch_to.active_element
        seen = []
        for _ in range(40):
            ActionChains(page.driver).send_keys(Keys.TAB).perform()
            self.assertTrue(self.inside(panel))
            seen.append(page.driver.switch_to.active_element)
            if seen[-1] == first:
                break
        self.assertEqual(seen[-1], first, "Tab came back round to the first control")
        ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
            Keys.SHIFT).perform()
        self.assertEqual(page.driver.switch_to.active_element, seen[-2])
        ActionChains(page.driver).send_keys(Keys.ESCAPE).perform()
        page.panel_gone(".panel")

    def test_a_dialog_larger_than_the_window_scrolls_inside_it(self):
        page = Page(300, 200)
        try:
            page.menu(START_NEW_GAME)
            panel = page.dialog(SELECT)
            box = page.js("const r = arguments[0].getBoundingClientRect();"
                          "return [r.x, r.y, r.right, r.bottom];", panel)
            self.assertGreaterEqual(box[0], 0)
            self.assertGreaterEqual(box[1], 0)
            self.assertLessEqual(box[2], 300)
            self.assertLessEqual(box[3], 200)
            self.assertGreater(page.js("return arguments[0].scrollHeight - arguments[0].clientHeight",
                                       panel), 0)
            # The wheel over the panel brings its Start Game button into the window.
            ok = page.control(panel, 1)
            def settled_box():
                # The wheel scrolls smoothly: the box once two looks a moment apart agree.
                look = ("const r = arguments[0].getBoundingClientRect();"
                        "return [r.x + r.width / 2, r.y + r.height / 2, r.right, r.bottom];")
                seen = []

                def still():
                    seen.append(page.js(look, ok))
                    return len(seen) > 1 and seen[-1] == seen[-2] and seen[-1]
                return page.until(still)

            for _ in range(40):
                r = settled_box()
                if r[2] <= 300 and r[3] <= 200:
                    break
                page.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                    "type": "mouseWheel", "x": 150, "y": 100,
                    "deltaX": 60 if r[2] > 300 else 0, "deltaY": 60 if r[3] > 200 else 0})
            self.assertLessEqual(r[3], 200)
            self.assertLessEqual(r[2], 300)
            press_at(page, r[0], r[1])
            page.panel_gone(".panel")
            self.assertEqual(page.wait_for(lambda s: s["screenPhase"] == PLAYING)["screenPhase"],
                             PLAYING)
        finally:
            page.close()


class ChromeTest(unittest.TestCase):
    def test_the_tab_names_the_game_and_the_app_can_be_installed(self):
        page = Page(800, 620)
        try:
            self.assertEqual(page.driver.title, "Pipsquare")
            base_url = f"http://127.0.0.1:{base.PORT}/"

            def fetch(path):
                with urllib.request.urlopen(base_url + path) as response:
                    return response.read()

            def png_size(data):
                self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
                return struct.unpack(">II", data[16:24])

            icon = page.js("return document.querySelector('link[rel=icon]').getAttribute('href')")
            self.assertEqual(png_size(fetch(icon)), (192, 192))
            manifest_path = page.js(
                "return document.querySelector('link[rel=manifest]').getAttribute('href')")
            manifest = json.loads(fetch(manifest_path))
            self.assertEqual(manifest["name"], "Pipsquare")
            sizes = {}
            for entry in manifest["icons"]:
                sizes[entry["sizes"]] = png_size(fetch(entry["src"]))
                self.assertEqual(entry["type"], "image/png")
            self.assertEqual(sizes, {"192x192": (192, 192), "512x512": (512, 512)})
            # The icons are the icon painter's, as the desktop program's are.
            width, rows = read_png(fetch("icon-512.png"))
            self.assertEqual(width, 512)
            self.assertNotEqual(rows[256], rows[0])
            self.assertIn("width=device-width", page.js(
                "return document.querySelector('meta[name=viewport]').content"))
            # The canvas has a name; the menu keeps the program's texts.
            canvas = page.driver.find_element(By.ID, "window")
            self.assertTrue(canvas.get_attribute("aria-label"))
            self.assertEqual(canvas.get_attribute("role"), "img")
            titles = [t.get_attribute("textContent").split("\n")[0]
                      for t in page.driver.find_elements(By.CSS_SELECTOR, ".menu-title")]
            self.assertTrue(titles[0].startswith("Game"))
            about = page.driver.find_element(By.CSS_SELECTOR, f".item[data-command='{ABOUT}']")
            self.assertEqual(about.find_element(By.CSS_SELECTOR, "span").get_attribute(
                "textContent"), "About Pipsquare for Windows...")
        finally:
            page.close()


class HiddenTest(unittest.TestCase):
    def setUp(self):
        self.page = Page(800, 620)

    def tearDown(self):
        self.page.close()

    def hide_for(self, seconds):
        """The page hidden and frozen, as the browser does to a tab in the background, then
        shown again."""
        driver = self.page.driver
        driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
        time.sleep(seconds)
        driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "active"})
        driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": True})

    def running_round(self):
        page = self.page
        state = page.start_game(1001)
        page.click(state["giveUpX"] - 40, 5)  # the first click starts the clock
        return page.wait_for(lambda s: s["clockStarted"] and s["timeLeft"] < 120)

    def test_hiding_during_a_round_pauses_it_and_hides_the_playfield(self):
        page = self.page
        self.assertTrue(page.js("return document.querySelector("
                                f"\".item[data-command='{PAUSE_WHEN_HIDDEN}']\") !== null"))
        before = self.running_round()["timeLeft"]
        self.hide_for(3)
        paused = page.dialog(PAUSED)
        state = page.dump()
        self.assertTrue(state["playfieldHidden"])
        self.assertIn(before - state["timeLeft"], (0, 1), "hiding neither gains nor loses time")
        paused.find_element(By.CSS_SELECTOR, "button").click()
        page.panel_gone(".panel")
        self.assertFalse(page.dump()["playfieldHidden"])
        # At the title, hiding opens nothing.
        page.menu(base.END_CURRENT_GAME)
        box_answer(page, "Yes")
        page.wait_for(lambda s: s["screenPhase"] == 0)
        self.hide_for(1)
        page.dump()
        self.assertEqual(page.driver.find_elements(By.CSS_SELECTOR, ".panel"), [])

    def test_without_the_pause_a_frozen_page_gets_every_tick_it_missed(self):
        page = self.page
        self.assertTrue(self.checked(PAUSE_WHEN_HIDDEN))
        page.menu(PAUSE_WHEN_HIDDEN)
        self.assertFalse(self.checked(PAUSE_WHEN_HIDDEN))
        before = self.running_round()["timeLeft"]
        started = time.monotonic()
        self.hide_for(4)
        # The clock catches up with the time gone by, frozen seconds included: a clock that
        # only went on from the return would stay those seconds behind and never get there.
        def caught_up():
            asked = time.monotonic()  # the state is at least this late
            return before - page.dump()["timeLeft"] >= int(asked - started) - 1
        page.until(caught_up)
        self.assertEqual(page.driver.find_elements(By.CSS_SELECTOR, ".panel"), [])
        # The choice is kept for the next visit.
        page.open()
        self.assertFalse(self.checked(PAUSE_WHEN_HIDDEN))

    def checked(self, command):
        page = self.page
        item = page.driver.find_element(By.CSS_SELECTOR, f".item[data-command='{command}']")
        title = item.find_element(By.XPATH, "../..")
        title.click()
        page.until(lambda: item.is_displayed())
        checked = "checked" in item.get_attribute("class")
        title.click()
        return checked

    def test_full_screen_and_sharp_pixels_from_the_view_menu(self):
        page = self.page
        rendering = "return getComputedStyle(document.getElementById('window')).imageRendering"
        self.assertEqual(page.js(rendering), "auto")
        self.assertFalse(self.checked(SHARP_PIXELS))
        page.menu(SHARP_PIXELS)
        self.assertEqual(page.js(rendering), "pixelated")
        self.assertTrue(self.checked(SHARP_PIXELS))
        page.menu(FULL_SCREEN)
        page.until(lambda: page.js("return document.fullscreenElement !== null"))
        self.assertTrue(self.checked(FULL_SCREEN))
        page.menu(FULL_SCREEN)
        page.until(lambda: page.js("return document.fullscreenElement === null"))
        page.open()
        self.assertEqual(page.js(rendering), "pixelated")


class OwnerTest(unittest.TestCase):
    def test_one_tab_owns_the_saved_data_and_hands_it_over(self):
        for name, before_load in [("with web locks", None), ("without them", NO_WEB_LOCKS)]:
            with self.subTest(name):
                page = Page(800, 620, before_load=before_load)
                try:
                    self.hand_over_and_back(page)
                finally:
                    page.close()

    def test_without_web_locks_of_two_tabs_started_at_once_one_plays(self):
        for attempt in range(4):
            with self.subTest(attempt=attempt):
                page = Page(800, 620, before_load=NO_WEB_LOCKS, load=False)
                try:
                    self.start_two_tabs_at_once(page)
                finally:
                    page.close()

    def start_two_tabs_at_once(self, page):
        driver = page.driver
        # Both tabs wait on a page of the game's origin that does not run it, then leave it
        # for the game in the same millisecond.
        driver.get(page.url("manifest.webmanifest"))
        driver.switch_to.new_window("tab")
        page.prepare_tab()
        driver.get(page.url("manifest.webmanifest"))
        tabs = driver.window_handles
        at = page.js("return Date.now()") + 2500
        for tab in tabs:
            driver.switch_to.window(tab)
            self.assertIsNone(page.js("return navigator.locks"))
            page.js("const [url, at] = arguments;"
                    "setTimeout(() => { while (Date.now() < at) {} location.href = url; }, 0);",
                    page.url(f"?epoch={base.EPOCH}"), at)

        def outcome():
            if page.js("return !!(window.pipsquare && pipsquare.firstDrawMs())"):
                return "plays"
            if page.js("return !!document.getElementById('other-tab')"):
                return "offers"
            return None

        outcomes = []
        for tab in tabs:
            driver.switch_to.window(tab)
            outcomes.append(page.until(outcome, timeout=30))
        self.assertEqual(sorted(outcomes), ["offers", "plays"])
        # The one that offers to play here does not start later on its own, and the one that
        # plays answers a newcomer as the owner.
        loser = tabs[outcomes.index("offers")]
        driver.switch_to.window(tabs[outcomes.index("plays")])
        page.drawn()
        give_up_a_round(page, 1)
        driver.switch_to.window(loser)
        self.assertIsNone(page.js("return window.pipsquare ? pipsquare.firstDrawMs() : null"))
        self.assertIn("open in another tab", self.other_tab(page).text)

    def other_tab(self, page):
        return page.until(lambda: page.driver.find_element(By.ID, "other-tab"))

    def hand_over_and_back(self, page):
        driver = page.driver
        first = driver.current_window_handle
        if page.before_load:
            self.assertIsNone(page.js("return navigator.locks"))
        give_up_a_round(page, 1)
        settle(page)
        # A second tab finds the game open and does not start it.
        driver.switch_to.new_window("tab")
        second = driver.current_window_handle
        page.prepare_tab()
        page.open(drawn=False)
        offer = self.other_tab(page)
        self.assertIn("open in another tab", offer.text)
        self.assertIsNone(page.js("return pipsquare.firstDrawMs()"))
        # Playing here makes the first tab save and stop.
        offer.find_element(By.TAG_NAME, "button").click()
        page.drawn()
        self.assertEqual(page.dump()["stats"]["roundsPlayed"][0], 1)
        give_up_a_round(page, 2)
        driver.switch_to.window(first)
        self.assertIsNotNone(page.js("return pipsquare.ended()"))
        # And back: the first tab starts again with both rounds, and the second stops.
        self.other_tab(page).find_element(By.TAG_NAME, "button").click()
        page.drawn()
        self.assertEqual(page.dump()["stats"]["roundsPlayed"][0], 2)
        give_up_a_round(page, 3)
        settle(page)
        driver.switch_to.window(second)
        page.until(lambda: page.js("return pipsquare.ended()") is not None)
        self.other_tab(page)
        driver.close()
        driver.switch_to.window(first)
        page.open()
        self.assertEqual(page.dump()["stats"]["roundsPlayed"][0], 3)


# Keeps the name of every file the page writes to IndexedDB.
RECORD_STORED = ("window.storedFiles = []; const put = IDBObjectStore.prototype.put;"
                 "IDBObjectStore.prototype.put = function (value, key) {"
                 "  window.storedFiles.push(String(key)); return put.apply(this, arguments); };")


class UnfinishedTest(unittest.TestCase):
    def test_a_round_left_with_its_tab_is_counted_once(self):
        for how in ("tab closed", "page crashed", "page crashed while saving"):
            with self.subTest(how):
                page = Page(800, 620, before_load=RECORD_STORED)
                try:
                    state = page.start_game(1001)
                    page.click(state["giveUpX"] - 40, 5)  # the round counts from its first click
                    page.wait_for(lambda s: s["clockStarted"] and s["score"] >= 0)
                    settle(page)
                    self.assertTrue(page.js(
                        "return Module.FS.analyzePath('/saved/round-in-progress').exists"))
                    # Storage only ever gets whole files between two pieces of work, never a
                    # save's temporary file.
                    stored = page.js("return storedFiles")
                    self.assertIn(DATA_FILE, stored)
                    self.assertEqual([f for f in stored if ".save-" in f], [])
                    if how == "page crashed while saving":
                        # More work, each saved, and the page gone before storage has it all.
                        for _ in range(4):
                            page.click(state["giveUpX"] - 40, 5)
                    if how == "tab closed":
                        page.driver.switch_to.new_window("tab")
                        keep = page.driver.current_window_handle
                        page.driver.switch_to.window(page.driver.window_handles[0])
                        page.driver.close()
                        page.driver.switch_to.window(keep)
                    else:
                        try:
                            page.driver.execute_cdp_cmd("Page.crash", {})
                        except Exception:  # the page is gone before it answers
                            pass
                        # The browser with the crashed tab ends; the next one has its profile.
                        page.driver.quit()
                        page = Page(800, 620, profile=page.profile, before_load=RECORD_STORED)
                    for _ in range(2):
                        page.open()
                        state = page.dump()
                        self.assertEqual(state["stats"]["roundsPlayed"][0], 1)
                        self.assertEqual(state["stats"]["roundsCompleted"][0], 0)
                        self.assertFalse(page.js(
                            "return Module.FS.analyzePath('/saved/round-in-progress').exists"))
                        self.assertEqual([f for f in page.js("return Module.FS.readdir('/saved')")
                                          if ".save-" in f], [])
                finally:
                    page.close()


    def test_saves_within_one_millisecond_all_reach_storage(self):
        # Where the clock stands still, every save is made in the same millisecond.
        page = Page(800, 620, before_load="const now = Date.now(); Date.now = () => now;")
        try:
            for played in (1, 2):
                give_up_a_round(page, played)
                settle(page)
                page.open()
                self.assertEqual(page.dump()["stats"]["roundsPlayed"][0], played)
        finally:
            page.close()


class PhoneTest(unittest.TestCase):
    def test_a_phone_on_its_side_plays_a_round_by_taps(self):
        page = Page(844, 390, 3, mobile=True)
        try:
            # The largest 4:3 box under the menu bar, drawn in device pixels up to the largest
            # client area; the screen check counts device pixels.
            self.assertEqual(page.sizes(), [1280, 960, 492, 369])
            self.assertFalse(page.driver.find_element(By.ID, "turn").is_displayed())
            self.assertEqual(page.driver.find_elements(By.CSS_SELECTOR, ".messagebox"), [])
            tap_element(page, page.driver.find_element(By.CSS_SELECTOR, ".menu-title"))
            item = page.driver.find_element(By.CSS_SELECTOR,
                                            f".item[data-command='{START_NEW_GAME}']")
            page.until(lambda: item.is_displayed())
            tap_element(page, item)
            select = page.dialog(SELECT)
            tap_element(page, page.control(select, 1001, "input"))  # Arcade, Three Peaks first
            tap_element(page, page.control(select, 1))
            page.panel_gone(".panel")
            state = page.wait_for(lambda s: s["screenPhase"] == PLAYING)
            # The playfield takes every touch itself: it acts as the finger lands, with no wait
            # for a double tap and no zoom or scroll.
            self.assertEqual(page.js(
                "return getComputedStyle(document.getElementById('window')).touchAction"), "none")
            tap(page, *playfield_point(page, 320, 470))
            page.wait_for(lambda s: s["clockStarted"])
            # A tap on the playfield's top edge, just under the menu bar, is the playfield's.
            page.js("window.tapped = [];"
                    "document.addEventListener('pointerdown', (e) => tapped.push(e.target.id));")
            for x in (20, 120, 320):
                tap(page, *playfield_point(page, x, 4))
            page.until(lambda: len(page.js("return tapped")) == 3)
            self.assertEqual(page.js("return tapped"), ["window"] * 3)
            self.assertEqual(page.driver.find_elements(By.CSS_SELECTOR, ".popup.shown"), [])
            # Two quick taps neither zoom nor scroll the page.
            for _ in range(2):
                tap(page, *playfield_point(page, 320, 30))
            self.assertEqual(page.js("return [visualViewport.scale, scrollX, scrollY]"), [1, 0, 0])
            ended = player("play-three-peaks").play_round(TapSim(page))
            self.assertEqual(ended["screenPhase"], ROUND_OVER)
            self.assertIn(ended["roundEndReason"], (1, 2, 3), "the round was played to its end")
            page.shot("phone-round-over")
        finally:
            page.close()

    def test_the_screen_check_counts_device_pixels(self):
        # (screen in CSS pixels, device pixel ratio, refused): the menu bar's 20 pixels come off.
        cases = [((640, 500), 1, True), ((640, 500), 2, False), ((800, 550), 1, True), ((800, 551), 1, False),
                 ((800, 285), 2, True), ((800, 286), 2, False)]
        for screen, ratio, refused in cases:
            with self.subTest(screen=screen, ratio=ratio):
                page = Page(*screen, ratio, mobile=True, drawn=not refused)
                try:
                    if refused:
                        self.assertEqual(box_answer(page, "OK"), "Low resolution not supported")
                        page.until(lambda: page.js("return pipsquare.ended()") == 0)
                    else:
                        self.assertEqual(page.dump()["screenPhase"], 0)
                        self.assertEqual(
                            page.driver.find_elements(By.CSS_SELECTOR, ".messagebox"), [])
                finally:
                    page.close()

    def test_an_upright_phone_is_asked_to_turn(self):
        page = Page(390, 844, 3, mobile=True)
        try:
            turn = page.driver.find_element(By.ID, "turn")
            self.assertTrue(turn.is_displayed())
            self.assertIn("Turn your phone", turn.text)
            self.assertEqual(page.sizes(), [1164, 873, 388, 291])
            self.assertEqual(page.driver.find_elements(By.CSS_SELECTOR, ".messagebox"), [])
        finally:
            page.close()


class OfflineTest(unittest.TestCase):
    def test_the_page_plays_offline_and_a_new_build_takes_over(self):
        folder = os.path.join(tempfile.mkdtemp(prefix="pipsquare-offline-"), "page")
        shutil.copytree(base.PAGE, folder)
        port = free_port()
        server = serve(folder, port)
        page = Page(800, 620, port=port)
        try:
            # The worker keeps the page once it controls it.
            page.until(lambda: page.js("return navigator.serviceWorker.controller !== null"),
                       timeout=30)
            server.terminate()
            server.wait()
            page.open()
            give_up_a_round(page, 1)
            # A new build is served: the next load after its worker has taken over is the new
            # one, and the old build's files are gone.
            with open(os.path.join(folder, "index.html")) as f:
                html = f.read()
            with open(os.path.join(folder, "index.html"), "w") as f:
                f.write(html.replace("<head>", '<head>\n<meta name="build" content="next">'))
            with open(os.path.join(folder, "sw.js")) as f:
                worker = f.read()
            with open(os.path.join(folder, "sw.js"), "w") as f:
                f.write(worker.replace("const BUILD = '", "const BUILD = 'next-"))
            server = serve(folder, port)
            page.open()
            keys = "const done = arguments[0]; caches.keys().then(done);"
            page.until(lambda: [k for k in page.driver.execute_async_script(keys)
                                if k.startswith("pipsquare-")] and
                       all(k.startswith("pipsquare-next-")
                           for k in page.driver.execute_async_script(keys)), timeout=30)
            page.open()
            self.assertEqual(page.js("const m = document.querySelector('meta[name=build]');"
                                     "return m && m.content"), "next")
            self.assertEqual(page.dump()["stats"]["roundsPlayed"][0], 1)
        finally:
            page.close()
            server.terminate()
            server.wait()
            shutil.rmtree(os.path.dirname(folder), ignore_errors=True)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    base.PAGE, base.GAME, base.SHOTS = (os.path.abspath(p) for p in sys.argv[1:4])
    os.makedirs(base.SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)


setUpModule = base.setUpModule
tearDownModule = base.tearDownModule

if __name__ == "__main__":
    main()
