"""Selvane.html in headless Chromium, driven as a person uses it, for the page's tests.

Chromium runs with a fresh profile and without its own background traffic, since this
machine's network is closed; as root it needs --no-sandbox. Every wait is for something the
page shows, with a time-out, never a fixed sleep."""

import json
import os
import tempfile
import unittest
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.wait import WebDriverWait

PAGE = Path(os.environ["SELVANE_PAGE"])
WAIT_SECONDS = 60

CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--window-size=1000,900",
]


def start_chromium(user_data_dir):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in CHROMIUM_FLAGS:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_argument("--user-data-dir=" + user_data_dir)
    # The performance log carries the DevTools network events.
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class Page:
    """The page in one browser, with the controls a person sees and uses."""

    def __init__(self, driver):
        self.driver = driver

    def open(self):
        self.driver.get(PAGE.as_uri())
        self.wait(lambda: self.script("return document.documentElement.dataset.ready === 'true'"),
                  "the page to be ready")

    def script(self, code, *args):
        return self.driver.execute_script(code, *args)

    def wait(self, condition, what):
        return WebDriverWait(self.driver, WAIT_SECONDS).until(lambda _: condition(), "waiting for " + what)

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def focused_id(self):
        return self.driver.switch_to.active_element.get_attribute("id")

    def wait_for_focus(self, element_id):
        self.wait(lambda: self.focused_id() == element_id, f"the focus on #{element_id}")

    def report_text(self):
        return self.script("return document.getElementById('report').textContent")

    def report_shown(self):
        return self.script("return !document.getElementById('results').hidden")

    def bold_text(self):
        return self.script("return [...document.querySelectorAll('#report b')].map(b => b.textContent)")

    def message(self):
        """The text of the open message, or None."""
        return self.script(
            "return document.getElementById('message').open ? "
            "document.getElementById('message-text').textContent : null")

    def busy(self):
        """Whether a run or its messages are under way."""
        return self.script("return document.querySelector('main').getAttribute('aria-busy') === 'true'")

    def wait_for_message(self):
        return self.wait(self.message, "a message")

    def press_ok(self):
        self.element("message-ok").click()
        self.wait(lambda: self.message() is None, "the message to close")

    def set_count(self, text):
        self.element("clear").click()
        self.element("count").send_keys(text)

    def choose(self, path):
        """What the browser's file chooser does with the file a person picks."""
        self.element("file").send_keys(str(path))

    def drop(self, path):
        """A file or folder dragged from the desktop and dropped onto the page."""
        for event in ("dragEnter", "dragOver", "drop"):
            self.driver.execute_cdp_cmd("Input.dispatchDragEvent", {
                "type": event, "x": 200, "y": 200,
                "data": {"items": [], "files": [str(path)], "dragOperationsMask": 1}})

    def wait_for_reports(self, count):
        """Waits until the report area holds `count` whole reports and gives its text."""
        self.wait(lambda: self.report_text().count("\nSelvane ") >= count, f"{count} reports")
        return self.report_text()

    def requests(self):
        """The URL of every request the page has made since the last call."""
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"].startswith("Network."):
                request = message["params"].get("request") or {}
                url = request.get("url") or message["params"].get("url")
                if url:
                    urls.append(url)
        return urls


class PageTestCase(unittest.TestCase):
    """One browser for the tests of a class; each test starts on a freshly opened page."""

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.TemporaryDirectory()
        cls.driver = start_chromium(cls.profile.name)
        cls.page = Page(cls.driver)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.profile.cleanup()

    def setUp(self):
        self.page.open()
        self.files = tempfile.TemporaryDirectory()
        self.addCleanup(self.files.cleanup)

    def write(self, name, data):
        path = Path(self.files.name) / name
        path.write_bytes(data if isinstance(data, bytes) else data.encode("utf-8"))
        return path
