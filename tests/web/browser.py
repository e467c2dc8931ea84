"""Selvane.html in a browser, driven as a person uses it, for the page's tests: opened from
file:, as a downloaded page is, in the engine that SELVANE_BROWSER names:

- chromium: Debian's chromium, headless, through chromium-driver;
- webkit: WebKitGTK's MiniBrowser through WebKitWebDriver (webkit2gtk-driver), on an Xvfb
  display of its own;
- firefox: Firefox ESR, headless, through its Marionette protocol (marionette.py).

Each browser runs with a fresh profile and without its own background traffic, since this
machine's network is closed; Chromium as root needs --no-sandbox. An engine that is not
installed skips the tests with the reason. Every wait is for something the page shows, with a
time-out, never a fixed sleep."""

import json
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.wait import WebDriverWait

import marionette

PAGE = Path(os.environ["SELVANE_PAGE"])
ENGINE = os.environ.get("SELVANE_BROWSER", "chromium")
WAIT_SECONDS = 60
WIDTH, HEIGHT = 1000, 900

CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    f"--window-size={WIDTH},{HEIGHT}",
]
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

# What each engine needs, and the Debian package that holds it.
NEEDS = {
    "chromium": [("/usr/bin/chromium", "chromium"), ("/usr/bin/chromedriver", "chromium-driver")],
    "webkit": [("/usr/bin/WebKitWebDriver", "webkit2gtk-driver"), (MINIBROWSER, "webkit2gtk-driver"),
               ("/usr/bin/Xvfb", "xvfb")],
    "firefox": [("/usr/bin/firefox-esr", "firefox-esr")],
}


def skip_unless_installed(engine):
    missing = sorted({package for path, package in NEEDS[engine] if not os.access(path, os.X_OK)})
    if missing:
        raise unittest.SkipTest(f"{engine} cannot run here: install {' '.join(missing)}")


def start_chromium(user_data_dir):
    skip_unless_installed("chromium")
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


class Xvfb:
    """A display of its own for a browser that needs one; Xvfb picks a free number."""

    def __init__(self):
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", "1", "-screen", "0", f"{WIDTH + 280}x{HEIGHT + 124}x24",
             "-nolisten", "tcp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            preexec_fn=marionette.ends_with_parent)
        self.display = ":" + self.process.stdout.readline().decode("ascii").strip()

    def stop(self):
        self.process.terminate()
        self.process.wait()


class WebKit:
    """MiniBrowser through WebKitWebDriver on an Xvfb display; the Selenium driver's calls, and
    its display stopped with it."""

    def __init__(self):
        skip_unless_installed("webkit")
        self.xvfb = Xvfb()
        os.environ["DISPLAY"] = self.xvfb.display
        try:
            options = webdriver.WebKitGTKOptions()
            options.binary_location = MINIBROWSER
            options.add_argument("--automation")
            self.driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
            self.driver.set_window_size(WIDTH, HEIGHT)
        except BaseException:
            self.xvfb.stop()
            raise

    def __getattr__(self, name):
        return getattr(self.driver, name)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.xvfb.stop()


def start_browser(folder):
    """The engine SELVANE_BROWSER names, with its profile in `folder`."""
    if ENGINE == "chromium":
        return start_chromium(folder)
    if ENGINE == "webkit":
        return WebKit()
    if ENGINE == "firefox":
        skip_unless_installed("firefox")
        return marionette.Firefox("/usr/bin/firefox-esr", Path(folder) / "profile", WIDTH, HEIGHT,
                                  WAIT_SECONDS)
    raise ValueError(f"SELVANE_BROWSER names no engine the tests know: {ENGINE}")


def browser_version(driver):
    capabilities = driver.capabilities
    return f"{capabilities.get('browserName')} {capabilities.get('browserVersion')}"


class Page:
    """The page in one browser, with the controls a person sees and uses."""

    def __init__(self, driver, engine=ENGINE):
        self.driver = driver
        self.engine = engine

    def open(self, page=None):
        self.driver.get((page or PAGE).as_uri())
        self.wait_until_ready()

    def wait_until_ready(self):
        self.wait(lambda: self.script("return document.documentElement.dataset.ready === 'true'"),
                  "the page to be ready")

    def script(self, code, *args):
        return self.driver.execute_script(code, *args)

    def wait(self, condition, what):
        return WebDriverWait(self.driver, WAIT_SECONDS).until(lambda _: condition(), "waiting for " + what)

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def focused_id(self):
        # Marionette gives None for an element without an id, Selenium "".
        return self.driver.switch_to.active_element.get_attribute("id") or ""

    def wait_for_focus(self, element_id):
        self.wait(lambda: self.focused_id() == element_id, f"the focus on #{element_id}")

    def view_at_width(self, width):
        """The open page laid out `width` CSS pixels wide, as on a narrow screen or in a zoomed
        window: in Chromium, DevTools' emulation of a screen that wide; in Firefox, whose window is
        at least 500 px wide, a window twice as wide at 200 % zoom; in WebKit, a window that
        narrow, as far as it goes. The width reached."""
        if self.engine == "chromium":
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": 700, "deviceScaleFactor": 1, "mobile": False})
        else:
            frame = self.script("return window.outerWidth - window.innerWidth")
            zoom = 2 if hasattr(self.driver, "set_zoom") else 1
            if zoom != 1:
                self.driver.set_zoom(zoom)
            self.driver.set_window_size(zoom * width + frame, 700)
        return self.script("return window.innerWidth")

    def view_as_at_first(self):
        if self.engine == "chromium":
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            return
        if hasattr(self.driver, "set_zoom"):
            self.driver.set_zoom(1)
        self.driver.set_window_size(WIDTH, HEIGHT)

    def emulate_scheme(self, scheme):
        """The colour scheme that pages see: light, dark, or "" for the system's."""
        if self.engine == "chromium":
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
        elif hasattr(self.driver, "set_color_scheme"):
            self.driver.set_color_scheme(scheme)
        else:
            raise unittest.SkipTest(f"{self.engine}'s driver cannot choose the colour scheme")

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
        if text:
            self.element("count").send_keys(text)

    def wait_for_chooser(self):
        """Waits for the run that "Load Data File" started to end in the file chooser, which only
        then takes a file."""
        self.wait(lambda: not self.busy(), "the file chooser")

    def choose(self, path):
        """What the browser's file chooser does with the file a person picks."""
        self.element("file").send_keys(str(path))

    def pick(self, path, field="picked"):
        """`path` picked in a file field of the test's own (`field`, its id), where the browser
        keeps it as a File for drop_picked, as a person's file manager holds a file being
        dragged."""
        self.script(
            "if (!document.getElementById(arguments[0])) {"
            "  const input = document.createElement('input');"
            "  input.type = 'file'; input.id = arguments[0]; input.hidden = true;"
            "  document.body.append(input);"
            "}", field)
        self.element(field).send_keys(str(path))

    def drop_picked(self, fields=("picked",)):
        """The files picked in `fields` dropped onto the page together."""
        self.script(
            "const data = new DataTransfer();"
            "for (const field of arguments[0]) data.items.add(document.getElementById(field).files[0]);"
            "window.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true}));",
            list(fields))

    def drop(self, *paths):
        """Files or folders dragged from the desktop and dropped onto the page together: through
        DevTools in Chromium, which drags real files and folders; elsewhere files only, as a drop
        event that carries them."""
        if self.engine == "chromium":
            for event in ("dragEnter", "dragOver", "drop"):
                self.driver.execute_cdp_cmd("Input.dispatchDragEvent", {
                    "type": event, "x": 200, "y": 200,
                    "data": {"items": [], "files": [str(path) for path in paths],
                             "dragOperationsMask": 1}})
            return
        if any(Path(path).is_dir() for path in paths):
            raise unittest.SkipTest(f"only Chromium's DevTools drop a folder, not {self.engine}'s driver")
        fields = [f"picked-{i}" for i in range(len(paths))]
        for path, field in zip(paths, fields):
            self.pick(path, field)
        self.drop_picked(fields)

    def wait_for_reports(self, count):
        """Waits until the report area holds `count` whole reports and gives its text."""
        self.wait(lambda: self.report_text().count("\nSelvane ") >= count, f"{count} reports")
        return self.report_text()

    # ---- The evidence table ----

    def workbench_busy(self):
        return self.script(
            "return document.getElementById('workbench').getAttribute('aria-busy') === 'true'")

    def wait_for_table(self):
        """Waits for the evidence table's reading or change under way to end, and gives the
        status line under the box."""
        self.wait(lambda: not self.workbench_busy(), "the evidence table")
        return self.script("return document.getElementById('table-status').textContent")

    def table_rows(self):
        """The texts of the evidence table's cells: the heading's row, then each row shown."""
        return self.script(
            "return [...document.querySelectorAll('#evidence-table tr')]"
            "  .map((row) => [...row.children].map((cell) => cell.textContent))")

    def table_caption(self):
        return self.script("return document.querySelector('#evidence-table caption').textContent")

    def listed(self, list_id):
        """The items of a list of the workbench, [] while it is hidden."""
        return self.script(
            "const list = document.getElementById(arguments[0]);"
            "return list.closest('[hidden]') ? [] : [...list.children].map((i) => i.textContent)",
            list_id)

    def grant_clipboard(self):
        """Chromium: the page may read and write the clipboard without asking, as the tests
        read what it copied and paste through it."""
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def set_clipboard(self, text=None, script=None):
        """Chromium: puts `text` on the clipboard, or the text that `script` (JavaScript) makes
        in the page, which spares the driver a very long text."""
        self.driver.set_script_timeout(WAIT_SECONDS)
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            f"const text = {script or 'arguments[0]'};"
            "navigator.clipboard.writeText(text).then(() => done(), (e) => done(String(e)));",
            text)

    def clipboard(self):
        """Chromium: what the clipboard holds, by type."""
        self.driver.set_script_timeout(WAIT_SECONDS)
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.read().then(async (items) => {"
            "  const texts = {};"
            "  for (const item of items) for (const type of item.types)"
            "    texts[type] = await (await item.getType(type)).text();"
            "  done(texts); }, (error) => done({error: String(error)}));")

    def paste(self, text=None, script=None):
        """Chromium: `text` pasted into the box with the keyboard, in place of what it held."""
        from selenium.webdriver.common.keys import Keys
        self.set_clipboard(text, script)
        box = self.element("paste")
        box.click()
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(Keys.CONTROL, "v")

    def download(self, act, folder):
        """Chromium: the file that the button with the id `act` saves, or that `act()` has the
        page save, saved into `folder`, a new folder."""
        folder.mkdir(parents=True)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": str(folder)})
        if callable(act):
            act()
        else:
            self.element(act).click()

        def saved():
            files = list(folder.iterdir())
            done = [f for f in files if not f.name.endswith(".crdownload")]
            return done[0] if done and len(done) == len(files) else None
        return self.wait(saved, "the download")

    def requests(self):
        """The URL of every request the page has made since the last call (Chromium only)."""
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"].startswith("Network."):
                request = message["params"].get("request") or {}
                url = request.get("url") or message["params"].get("url")
                if url:
                    urls.append(url)
        return urls


def chromium_only(what):
    """Skips a test case outside Chromium, whose DevTools alone give what it needs."""
    def decorate(test_class):
        original = test_class.setUpClass.__func__

        @classmethod
        def set_up_class(cls):
            if ENGINE != "chromium":
                raise unittest.SkipTest(f"{what} needs Chromium's DevTools, not {ENGINE}")
            original(cls)
        test_class.setUpClass = set_up_class
        return test_class
    return decorate


class PageTestCase(unittest.TestCase):
    """One browser for the tests of a class; each test starts on a freshly opened page."""

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.TemporaryDirectory()
        try:
            cls.driver = start_browser(cls.profile.name)
        except BaseException:
            cls.profile.cleanup()
            raise
        print(f"\n{cls.__name__} in {browser_version(cls.driver)}", flush=True)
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

    def copy_of_page(self, change):
        """Selvane.html with `change` (text -> text) made to it, in the test's folder."""
        path = Path(self.files.name) / PAGE.name
        path.write_text(change(PAGE.read_text(encoding="utf-8")), encoding="utf-8")
        return path

