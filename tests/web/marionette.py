"""Firefox driven over Marionette, its own remote protocol, for the page's tests: Debian has no
geckodriver, but Firefox answers Marionette by itself when started with --marionette.

The protocol is JSON behind its length in decimal and a colon, over a local socket: Firefox
first sends a greeting, then answers each [0, id, command, parameters] with
[1, id, error, result]. Its commands are WebDriver's, named "WebDriver:...". This client offers
the few calls the tests make, with the names Selenium gives them, so that one Page class drives
every engine."""

import base64
import ctypes
import json
import signal
import socket
import subprocess
from pathlib import Path

from selenium.webdriver.support.wait import WebDriverWait

ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"

# A fresh profile's first-run pages and background services stay away; Marionette sets the
# rest of what automation needs by itself. Port 0: Firefox picks a free port and writes it into
# the profile, so that several browsers can run at once.
PREFERENCES = {
    "marionette.port": 0,
    "browser.shell.checkDefaultBrowser": False,
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    # A zoom the tests set stays with the tab, whatever page it shows.
    "browser.zoom.siteSpecific": False,
}


class MarionetteError(Exception):
    pass


def ends_with_parent():
    """For subprocess.Popen's preexec_fn: the child gets SIGTERM when the test that started it
    ends, even when it is killed (a CTest time-out), so that no browser or display outlives it."""
    pr_set_pdeathsig = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(pr_set_pdeathsig, signal.SIGTERM)


class Element:
    def __init__(self, driver, reference):
        self.driver = driver
        self.reference = reference

    def _command(self, command, **parameters):
        return self.driver.command(command, id=self.reference, **parameters)

    def click(self):
        self._command("WebDriver:ElementClick")

    def send_keys(self, *keys):
        self._command("WebDriver:ElementSendKeys", text="".join(keys))

    def get_attribute(self, name):
        # As Selenium's: the current value of a field, not the attribute it started with.
        if name == "value":
            return self._command("WebDriver:GetElementProperty", name=name)
        return self._command("WebDriver:GetElementAttribute", name=name)

    def is_enabled(self):
        return self._command("WebDriver:IsElementEnabled")

    def is_displayed(self):
        return self._command("WebDriver:IsElementDisplayed")

    @property
    def text(self):
        return self._command("WebDriver:GetElementText")


class SwitchTo:
    def __init__(self, driver):
        self.driver = driver

    @property
    def active_element(self):
        return self.driver.command("WebDriver:GetActiveElement")


class Firefox:
    """Firefox ESR, headless, with a profile of its own in `profile`."""

    def __init__(self, binary, profile, width, height, wait_seconds=60):
        profile = Path(profile)
        profile.mkdir(parents=True, exist_ok=True)
        (profile / "user.js").write_text(
            "".join(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n" for k, v in PREFERENCES.items()),
            encoding="utf-8")
        self.process = subprocess.Popen(
            [binary, "--headless", "--marionette", "--remote-allow-system-access", "--no-remote",
             "--profile", str(profile)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=ends_with_parent)
        self.socket = None
        self.next_id = 0
        self.switch_to = SwitchTo(self)
        try:
            port_file = profile / "MarionetteActivePort"
            WebDriverWait(self, wait_seconds, poll_frequency=0.1).until(
                lambda _: port_file.exists() and port_file.read_text().strip(),
                "waiting for Firefox to open its Marionette port")
            self.socket = socket.create_connection(("127.0.0.1", int(port_file.read_text())))
            # Twice the longest wait of a test, and well within CTest's limit, so that a Firefox
            # that stops answering fails the test with the command it did not answer.
            self.socket.settimeout(wait_seconds * 2)
            self._receive()  # the greeting
            self.capabilities = self.command("WebDriver:NewSession", capabilities={})["capabilities"]
            self.command("WebDriver:SetWindowRect", width=width, height=height)
        except BaseException:
            self.quit()
            raise

    def _receive(self):
        length = b""
        while not length.endswith(b":"):
            byte = self.socket.recv(1)
            if not byte:
                raise MarionetteError("Firefox closed the Marionette connection")
            length += byte
        remaining = int(length[:-1])
        data = b""
        while remaining > 0:
            chunk = self.socket.recv(remaining)
            if not chunk:
                raise MarionetteError("Firefox closed the Marionette connection")
            data += chunk
            remaining -= len(chunk)
        return json.loads(data)

    def _wrap(self, value):
        if isinstance(value, dict) and set(value) == {ELEMENT_KEY}:
            return Element(self, value[ELEMENT_KEY])
        if isinstance(value, list):
            return [self._wrap(item) for item in value]
        if isinstance(value, dict):
            return {key: self._wrap(item) for key, item in value.items()}
        return value

    def command(self, command, **parameters):
        self.next_id += 1
        message = json.dumps([0, self.next_id, command, parameters]).encode("utf-8")
        try:
            self.socket.sendall(str(len(message)).encode("ascii") + b":" + message)
            while True:
                kind, message_id, error, result = self._receive()
                if kind == 1 and message_id == self.next_id:
                    break
        except TimeoutError as timeout:
            raise MarionetteError(f"{command}: Firefox gave no answer in "
                                  f"{self.socket.gettimeout():.0f} s") from timeout
        if error:
            raise MarionetteError(f"{command}: {error.get('error')}: {error.get('message')}")
        if isinstance(result, dict) and set(result) == {"value"}:
            result = result["value"]
        return self._wrap(result)

    def get(self, url):
        self.command("WebDriver:Navigate", url=url)

    def execute_script(self, script, *args):
        arguments = [{ELEMENT_KEY: a.reference} if isinstance(a, Element) else a for a in args]
        return self.command("WebDriver:ExecuteScript", script=script, args=arguments)

    def find_element(self, by, value):
        if by != "id":
            raise MarionetteError(f"only elements by id are looked up, not by {by}")
        return self.command("WebDriver:FindElement", using="css selector", value=f'[id="{value}"]')

    def set_window_size(self, width, height):
        self.command("WebDriver:SetWindowRect", width=width, height=height)

    def _in_browser(self, script, *args):
        """Runs `script` in the browser's own window, where its settings are reached."""
        self.command("Marionette:SetContext", value="chrome")
        try:
            self.command("WebDriver:ExecuteScript", script=script, args=list(args))
        finally:
            self.command("Marionette:SetContext", value="content")

    def set_zoom(self, factor):
        """The zoom of the page, as View > Zoom sets it."""
        self._in_browser("gBrowser.selectedBrowser.fullZoom = arguments[0];", factor)

    def set_color_scheme(self, scheme):
        """The scheme pages see in prefers-color-scheme: light, dark, or "" for the system's."""
        override = {"dark": 0, "light": 1, "": 2}[scheme]
        self._in_browser("Services.prefs.setIntPref("
                         "'layout.css.prefers-color-scheme.content-override', arguments[0]);", override)

    def get_screenshot_as_png(self):
        return base64.b64decode(self.command("WebDriver:TakeScreenshot", full=False))

    def save_screenshot(self, path):
        Path(path).write_bytes(self.get_screenshot_as_png())

    def quit(self):
        if self.socket is not None:
            try:
                self.command("Marionette:Quit", flags=["eForceQuit"])
            except (OSError, MarionetteError):
                pass
            self.socket.close()
            self.socket = None
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
