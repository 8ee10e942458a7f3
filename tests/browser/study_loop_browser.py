#!/usr/bin/env python3
"""A parent's study loop in a real browser: headless Chromium, driven by Selenium, against a
hemo-server on 127.0.0.1 with the test's own user folders. Pair with the code, add and choose a
child, pick a lesson, dictate three words (the audio element loads each and reports a plausible
duration), tick one wrong, save; the wrong word is due tomorrow and hemo-sheets reads the same
record. Done at a phone's size (360 x 740) with a screenshot of every step.

Usage: study_loop_browser.py HEMO_SERVER HEMO_SHEETS SCREENSHOT_FOLDER
Prints "N passed, N failed" at the end; exits non-zero on a failure.
"""
import datetime
import json
import os
import re
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as seen
from selenium.webdriver.support.ui import Select, WebDriverWait

WAIT_SECONDS = 15
CHILD = "小明"


class Server:
    """hemo-server on a free loopback port; its address and pairing code from its output."""

    def __init__(self, program):
        self.process = subprocess.Popen([program, "--listen", "127.0.0.1:0"], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.url = self.code = None
        deadline = time.monotonic() + 30
        while (self.url is None or self.code is None) and time.monotonic() < deadline:
            line = self.process.stdout.readline()
            if not line:
                break
            if m := re.search(r"(http://127\.0\.0\.1:\d+/)", line):
                self.url = m.group(1)
            if m := re.search(r"配对码：(\d{6})", line):
                self.code = m.group(1)
        if self.url is None or self.code is None:
            self.stop()
            raise RuntimeError("hemo-server did not start: " + self.process.stderr.read())

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def chromium(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--no-first-run", "--disable-dev-shm-usage",
                 "--autoplay-policy=no-user-gesture-required", "--window-size=360,740",
                 "--user-data-dir=" + profile):
        options.add_argument(flag)
    # A phone's screen: 360 CSS pixels wide.
    options.add_experimental_option("mobileEmulation", {"deviceMetrics": {"width": 360, "height": 740,
                                                                          "pixelRatio": 2.0}})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class Checks:
    def __init__(self):
        self.passed = self.failed = 0

    def check(self, what, ok, detail=""):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print("FAILED:", what, detail, flush=True)


def visible(driver, element_id):
    return WebDriverWait(driver, WAIT_SECONDS).until(seen.visibility_of_element_located((By.ID, element_id)))


def fetch_json(driver, path):
    """A GET through the page's own session (its cookie is HttpOnly)."""
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "fetch(arguments[0]).then(r => r.json()).then(done, e => done({error: String(e)}));", path)


def page_ready_ms(driver):
    """Navigation Timing: from the start of the navigation to the end of DOMContentLoaded."""
    timing = driver.execute_script(
        "const n = performance.getEntriesByType('navigation')[0];"
        "return n ? [n.responseEnd, n.domContentLoadedEventEnd] : [-1, -1];")
    print(f"  (page's answer complete at {timing[0]:.1f} ms)", flush=True)
    return timing[1]


def audio_duration(driver):
    """The duration the audio element reports once the word's sound is loaded."""
    WebDriverWait(driver, WAIT_SECONDS).until(
        lambda d: d.find_element(By.ID, "word-audio").get_attribute("data-duration"))
    return float(driver.find_element(By.ID, "word-audio").get_attribute("data-duration"))


def run(driver, server, sheets, shots, checks):
    def shot(name):
        driver.save_screenshot(os.path.join(shots, name + ".png"))

    driver.get(server.url)
    print(f"page ready, first visit: {page_ready_ms(driver):.1f} ms", flush=True)
    visible(driver, "pair-code").send_keys(server.code)
    shot("1-pairing")
    driver.find_element(By.ID, "pair-button").click()

    visible(driver, "child-name").send_keys(CHILD)
    driver.find_element(By.CSS_SELECTOR, "#child-form button").click()
    visible(driver, "lesson")
    checks.check("the chosen child is shown", driver.find_element(By.ID, "child-shown").text == CHILD)

    lesson = Select(driver.find_element(By.ID, "lesson"))
    WebDriverWait(driver, WAIT_SECONDS).until(lambda d: len(lesson.options) > 1)
    lesson.select_by_index(1)
    WebDriverWait(driver, WAIT_SECONDS).until(lambda d: d.find_element(By.ID, "start-dictation").is_enabled())
    shot("2-words")
    driver.find_element(By.ID, "start-dictation").click()

    visible(driver, "play")
    words_heard = 3
    for n in range(1, words_heard + 1):
        checks.check(f"word {n} shows its number only",
                     driver.find_element(By.ID, "dictation-number").text == str(n))
        duration = audio_duration(driver)
        checks.check(f"word {n}'s sound has a plausible duration", 0.2 < duration < 5, f"{duration} s")
        if n == 1:
            driver.find_element(By.ID, "play").click()
            WebDriverWait(driver, WAIT_SECONDS).until(
                lambda d: d.execute_script("return document.getElementById('word-audio').currentTime > 0"))
            shot("3-dictation")
            driver.find_element(By.ID, "pause").click()
        if n < words_heard:
            driver.find_element(By.ID, "next").click()
    message = driver.find_element(By.ID, "message")
    checks.check("no playback failure is shown", not message.is_displayed(), message.text)
    driver.find_element(By.ID, "to-check").click()

    visible(driver, "save")
    items = driver.find_elements(By.CSS_SELECTOR, "#check-list li")
    checks.check("the check lists the three words heard", len(items) == words_heard, str(len(items)))
    wrong_word = items[1].find_element(By.CLASS_NAME, "word").text
    checks.check("each word shows its pinyin", all(i.find_element(By.CLASS_NAME, "pinyin").text for i in items))
    driver.find_element(By.ID, "wrong-1").click()
    shot("4-check")
    driver.find_element(By.ID, "save").click()
    visible(driver, "due-summary")
    shot("5-review")
    checks.check("the save is confirmed", "已保存 3" in driver.find_element(By.ID, "message").text)

    tomorrow = (datetime.date.today() + datetime.timedelta(days=1)).isoformat()
    children = fetch_json(driver, "/api/children")["children"]
    child_id = next(c["id"] for c in children if c["name"] == CHILD)
    due = fetch_json(driver, f"/api/due?child={child_id}&day={tomorrow}")
    checks.check("the wrong word is due tomorrow", [w["word"] for w in due["words"]] == [wrong_word], str(due))

    listed = subprocess.run([sheets, "--child", CHILD, "--due"], capture_output=True, text=True, timeout=60)
    checks.check("hemo-sheets reads the same record (nothing due today)",
                 listed.returncode == 0 and wrong_word not in listed.stdout, listed.stdout + listed.stderr)

    driver.find_element(By.ID, "tab-sheet").click()
    visible(driver, "sheet-link")
    shot("6-sheet")
    link = driver.find_element(By.ID, "sheet-link").get_attribute("href")
    checks.check("the sheet link asks for the words", link and "/sheet.pdf?" in link, str(link))

    driver.get(server.url)
    print(f"page ready, next visit: {page_ready_ms(driver):.1f} ms", flush=True)
    checks.check("a paired browser comes back to the child's choice", visible(driver, "child-name"))


def main():
    server_program, sheets_program, shots = sys.argv[1:4]
    os.makedirs(shots, exist_ok=True)
    checks = Checks()
    started = time.monotonic()
    server = Server(server_program)
    try:
        with tempfile.TemporaryDirectory() as profile:
            driver = chromium(profile)
            try:
                run(driver, server, sheets_program, shots, checks)
            except Exception as error:  # a step that never came is one failure, with its reason
                checks.check("the loop ran to its end", False, repr(error))
                driver.save_screenshot(os.path.join(shots, "failure.png"))
            finally:
                driver.quit()
    finally:
        server.stop()
    print(f"browser study loop: {time.monotonic() - started:.1f} s")
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
