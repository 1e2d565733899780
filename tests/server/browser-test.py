#!/usr/bin/env python3
"""A ranked game played to its end in pipsquare-sim, its password entered in a real browser
(headless Chromium driven through chromedriver) on the ranking server's entry page, the entry
found on its board, and a refused entry showing its reason. Screenshots of each page are left
in the output folder.

usage: browser-test.py GAME-DIR RANKING-PROGRAM PLAYER-TOOLS-DIR OUTPUT-DIR
"""
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

GAME_DIR, RANKING, TOOLS, OUTPUT = sys.argv[1:5]
sys.path.insert(0, TOOLS)
from simdriver import Sim  # noqa: E402

found = importlib.util.spec_from_file_location("three_peaks", os.path.join(TOOLS, "play-three-peaks.py"))
three_peaks = importlib.util.module_from_spec(found)
found.loader.exec_module(three_peaks)

GAME_OVER = 5


def play_ranked_game(folder):
    """Plays an Arcade game of Three Peaks with "Internet Ranking" ticked, today, and returns
    the initials, score and password the ranking dialog shows."""
    os.chdir(folder)
    sim = Sim(os.path.join(GAME_DIR, "pipsquare-sim"), int(time.time()))
    sim.send("on dialog 131 type 1009 kit; click 1021; click 1")
    sim.send("menu 32778")
    for _ in range(3):
        three_peaks.play_round(sim)
        sim.send("wait 7000")
        if sim.dump()["screenPhase"] == GAME_OVER:
            break
    assert sim.dump()["screenPhase"] == GAME_OVER, "the game did not end"
    sim.send("on dialog 167 click 1")
    sim.send("wait 3000")
    shown = {}
    for _ in range(40):
        line = sim.read_until(lambda line: True)
        found = re.match(r'\s+(\d+) "(.*)"$', line)
        if found:
            shown[int(found.group(1))] = found.group(2)
        if line.startswith("dialog 167 closed"):
            break
    sim.send("quit")
    sim.proc.wait(timeout=10)
    return shown[1071], int(shown[1072]), shown[1070]


def start_server(folder):
    server = subprocess.Popen(
        [RANKING, "--listen", "127.0.0.1:0", "--database", "sqlite:" + os.path.join(folder, "ranking.db"),
         "--settings", os.path.join(GAME_DIR, "ranking.ini")],
        stdout=subprocess.PIPE, text=True)
    first = server.stdout.readline()
    port = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", first)
    assert port, first
    return server, int(port.group(1))


def browser(profile):
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=900,900", "--user-data-dir=" + profile]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def enter(driver, address, initials, password, name):
    driver.get(address + "/entry")
    driver.find_element(By.NAME, "initials").send_keys(initials)
    driver.find_element(By.NAME, "password").send_keys(password)
    driver.find_element(By.NAME, "name").send_keys(name)
    form_heading = driver.find_element(By.TAG_NAME, "h1").text
    driver.find_element(By.CSS_SELECTOR, "form.entry button").click()
    # The answer is another page: its heading, once the form's page has gone (while the
    # browser swaps them, asking may fail).
    waiting = WebDriverWait(driver, 10, ignored_exceptions=[WebDriverException])
    return waiting.until(lambda d: d.find_element(By.TAG_NAME, "h1").text != form_heading
                         and d.find_element(By.TAG_NAME, "h1").text)


def main():
    os.makedirs(OUTPUT, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="pipsquare-browser-")
    server = None
    driver = None
    try:
        for name in ("FDWin.dat", "ranking.ini"):
            shutil.copy(os.path.join(GAME_DIR, name), folder)
        initials, score, password = play_ranked_game(folder)
        print(f"game over: initials {initials!r} score {score} password {password}")
        assert re.fullmatch(r"[0-9A-F]{4}(-[0-9A-F]{4}){3}", password), password
        ranked = score // 50 * 50

        server, port = start_server(folder)
        address = f"http://127.0.0.1:{port}"
        driver = browser(os.path.join(folder, "profile"))

        driver.get(address + "/entry")
        driver.save_screenshot(os.path.join(OUTPUT, "entry.png"))
        assert enter(driver, address, initials, password, "Kit <3") == "Ranked", driver.page_source
        driver.save_screenshot(os.path.join(OUTPUT, "ranked.png"))
        assert driver.find_element(By.CSS_SELECTOR, "dd.table").text == "Three Peaks"
        assert driver.find_element(By.CSS_SELECTOR, "dd.score").text == str(ranked)
        assert driver.find_element(By.CSS_SELECTOR, "dd.initials").text == "KIT"
        assert driver.find_element(By.CSS_SELECTOR, "dd.name").text == "Kit <3"
        assert "Place 1 on Three Peaks, Today" in driver.find_element(By.CSS_SELECTOR, "ul.places").text

        driver.find_element(By.LINK_TEXT, "Three Peaks, All time").click()
        WebDriverWait(driver, 10).until(expected_conditions.presence_of_element_located((By.CSS_SELECTOR, "table.board")))
        rows = [[cell.text for cell in row.find_elements(By.TAG_NAME, "td")]
                for row in driver.find_elements(By.CSS_SELECTOR, "table.board tbody tr")]
        assert rows == [["1", "KIT", "Kit <3", str(ranked), time.strftime("%Y-%m-%d", time.gmtime()), ""]], rows
        driver.save_screenshot(os.path.join(OUTPUT, "board.png"))

        assert enter(driver, address, initials, password, "") == "Not ranked"
        reason = driver.find_element(By.CSS_SELECTOR, ".refused").text
        assert "entered for these initials already" in reason, reason
        driver.save_screenshot(os.path.join(OUTPUT, "refused-again.png"))
        assert enter(driver, address, "kis", password, "") == "Not ranked"
        reason = driver.find_element(By.CSS_SELECTOR, ".refused").text
        assert "does not belong to the initials KIS" in reason, reason
        assert driver.find_element(By.NAME, "initials").get_attribute("value") == "kis"
        driver.save_screenshot(os.path.join(OUTPUT, "refused-initials.png"))

        driver.get(address + "/boards")
        assert f"{ranked} KIT" in driver.find_element(By.CSS_SELECTOR, "table.boards").text
        driver.save_screenshot(os.path.join(OUTPUT, "boards.png"))
        print("1 passed, 0 failed")
    finally:
        if driver:
            driver.quit()
        if server:
            server.terminate()
            server.wait(timeout=10)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
