"""Selvane.html in a browser (browser.py): its reports against selvane-report's, every message, a
run by keyboard alone, a dropped file, a worker that fails, the conventions of a good page, and
no request beyond the page itself."""

import os
import subprocess
import unittest
from pathlib import Path

from selenium.webdriver.common.keys import Keys

from browser import ENGINE, WAIT_SECONDS, PageTestCase, chromium_only

REPORT_PROGRAM = os.environ["SELVANE_REPORT"]
CORPUS = Path(os.environ["SELVANE_CORPUS"])
AXE = os.environ.get("SELVANE_AXE", "")

EMPTY = "Please enter the number of models in the set (2-99).\n"
RANGE = "Please enter a valid number of models in the set (2-99).\n"
SORRY = "Sorry, can't find low BIC value. Check the data."
ZERO = "BIC value of zero. Results are probably invalid. Check the data."
EXAMPLE = "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\n"


def without_date(report):
    lines = report.split("\n")
    assert lines[0].startswith("Date: "), lines[0]
    return "\n".join(lines[1:])


class ReportTest(PageTestCase):
    """The page's report is selvane-report's, byte for byte but for the date line."""

    def data_files(self):
        """The analysis fuzz target's seeds (first byte: N from 2 to 99, the rest: the file),
        the worked example, models after a line longer than the slices the page reads a file
        in, and a 500 MB file whose first lines are the models: read only as far as the models
        go, and read to its end through a line of 500 MB."""
        rows = []
        for seed in sorted(CORPUS.iterdir()):
            data = seed.read_bytes()
            rows.append((seed.name, 2 + data[0] % 98, self.write(seed.name + ".txt", data[1:])))
        rows.append(("worked example", 3, self.write("models.txt", EXAMPLE)))
        first, rest = EXAMPLE.split("\n", 1)
        rows.append(("models across slices", 3,
                     self.write("slices.txt", first + " " * (3 * 1024 * 1024 // 2) + "\n" + rest)))
        large = self.write("large.txt", EXAMPLE)
        with open(large, "r+b") as file:
            file.truncate(500 * 1024 * 1024)  # sparse: no disk space
        rows.append(("500 MB file", 3, large))
        rows.append(("500 MB line", 4, large))
        return rows

    def test_report_equals_selvane_report(self):
        for name, count, path in self.data_files():
            with self.subTest(name):
                expected = subprocess.run([REPORT_PROGRAM, "-n", str(count), path.name],
                                          cwd=path.parent, capture_output=True, text=True)
                self.page.set_count(str(count))
                self.page.choose(path)
                messages = []
                if expected.stderr:
                    messages.append(self.page.wait_for_message())
                    self.page.press_ok()
                self.assertEqual("".join(m if m.endswith("\n") else m + "\n" for m in messages),
                                 expected.stderr)
                if expected.returncode != 0:
                    self.assertEqual(self.page.report_text(), "")
                    continue
                report = self.page.wait_for_reports(1)
                self.assertEqual(without_date(report), without_date(expected.stdout))

    def test_date_line_and_bold_head(self):
        self.page.set_count("3")
        self.page.choose(self.write("models.txt", EXAMPLE))
        report = self.page.wait_for_reports(1)
        date, time = self.page.script(
            "const now = new Date(); return ["
            "new Intl.DateTimeFormat(undefined, {dateStyle: 'short'}).format(now),"
            "new Intl.DateTimeFormat(undefined, {timeStyle: 'short'}).format(now)]")
        self.assertRegex(report.split("\n")[0], "^Date: " + date + "  \\d")
        self.assertTrue(report.split("\n")[0].endswith(time[-2:]))
        # The first 100 characters but the first, as the desktop sets them.
        self.assertEqual(self.page.bold_text(), [report[1:101]])

    def test_second_run_appends_and_a_new_count_empties(self):
        models = self.write("models.txt", EXAMPLE)
        self.page.set_count("3")
        self.page.choose(models)
        first = self.page.wait_for_reports(1)
        self.page.element("load").click()  # the chooser opens; the person picks the same file
        self.page.wait_for_chooser()
        self.page.choose(models)
        both = self.page.wait_for_reports(2)
        self.assertTrue(both.startswith(first))
        self.assertEqual(both[len(first):].split("\n")[1:], first.split("\n")[1:])
        self.assertEqual(self.page.bold_text(), [both[1:101]])

        self.page.element("count").send_keys(Keys.BACKSPACE)
        self.assertEqual(self.page.report_text(), "")
        self.assertTrue(self.page.report_shown())
        self.page.element("clear").click()
        self.assertFalse(self.page.report_shown())
        self.assertEqual(self.page.focused_id(), "count")


class MessageTest(PageTestCase):
    """Every message the page can show, as the desktop words it; focus then goes to the count
    field, and the page goes on working."""

    def run_case(self, count, act):
        self.page.set_count(count)
        act()
        messages = []
        while True:
            self.page.wait(lambda: self.page.message() or not self.page.busy(),
                           "a message or the end of the run")
            message = self.page.message()
            if message is None:
                return messages
            messages.append(message)
            self.page.press_ok()
            self.page.wait_for_focus("count")

    def test_messages(self):
        example = self.write("models.txt", EXAMPLE)
        folder = Path(self.files.name) / "fits"
        folder.mkdir()

        def changed():
            # A file changed after it was picked, before it is read: the browser refuses to
            # read what it no longer knows.
            path = self.write("changed.txt", EXAMPLE)
            self.page.pick(path)
            # The browser notes the file's size and time when first asked.
            self.assertEqual(self.page.script(
                "return document.getElementById('picked').files[0].size"), len(EXAMPLE))
            with open(path, "a", encoding="utf-8") as file:
                file.write("LAST\t1.5\n")
            later = path.stat().st_mtime + 10
            os.utime(path, (later, later))
            self.page.drop_picked()

        cases = [
            ("empty count", "", lambda: self.page.element("load").click(), [EMPTY], False),
            ("count of one", "1", lambda: self.page.element("load").click(), [RANGE], False),
            ("count of 00", "00", lambda: self.page.element("load").click(), [RANGE], False),
            # Without a count, a dropped file goes to the evidence table alone.
            ("no count for a dropped file", "", lambda: self.page.drop(example), [], False),
            ("no low BIC", "2", lambda: self.page.choose(
                self.write("high.txt", "A\t99999999999\nB\t123456789012\n")), [SORRY], False),
            ("zero BIC, then the report", "2",
             lambda: self.page.choose(self.write("zero.txt", "A\t12.5\nB\tnot a number\n")),
             [ZERO], True),
            ("empty file", "2", lambda: self.page.choose(self.write("empty.txt", "")), [ZERO], True),
            ("binary file", "2", lambda: self.page.choose(self.write(
                "picture.png", b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x03\xa7\0\0\0Z\x08\x02")),
             [ZERO], True),
            ("folder dropped", "3", lambda: self.page.drop(folder),
             ['The file "fits" cannot be read: it is a folder, not a data file.'], False),
            ("file changed before it was read", "3", changed,
             ['The file "changed.txt" could not be read to the end.'], False),
        ]
        for name, count, act, expected, reported in cases:
            with self.subTest(name):
                if act == changed and ENGINE == "firefox":
                    self.skipTest("Firefox reads a file that changed after it was picked as it now is")
                self.page.open()
                self.assertEqual(self.run_case(count, act), expected)
                if reported:
                    self.page.wait_for_reports(1)
                else:
                    self.assertEqual(self.page.report_text(), "")
                # The page is still usable.
                self.page.set_count("3")
                self.page.choose(example)
                self.assertIn("\nNCM              +67.82 ", self.page.wait_for_reports(1))

    def test_second_file_while_a_message_is_open(self):
        self.page.set_count("2")
        self.page.choose(self.write("zero.txt", "A\t12.5\nB\tx\n"))
        self.assertEqual(self.page.wait_for_message(), ZERO)
        self.page.choose(self.write("other.txt", EXAMPLE))
        self.page.drop(Path(self.files.name) / "other.txt")
        self.assertEqual(self.page.message(), ZERO)
        # Chromium keeps a drop from a page under a message; where the drop reaches the page, it
        # says so beside the evidence table, in place of a second message.
        self.assertIn(self.page.script("return document.getElementById('table-status').textContent"),
                      ["", '"other.txt" was not read, since a message is open: answer it, then drop '
                           'the file again.'])
        self.page.press_ok()
        self.page.wait_for_reports(1)
        # The first file's careful reading follows its report, and nothing of the second file:
        # that reader refuses what the report read as a BIC of 0.
        self.assertEqual(self.page.wait_for_table(), 'No table could be made of "zero.txt".')
        self.assertEqual(self.page.listed("table-problems-list"),
                         ['line 2: the BIC "x" is not a number.'])
        # Nothing of the second file came after: the next run's report is the second one.
        self.page.choose(Path(self.files.name) / "zero.txt")
        self.page.wait_for_message()
        self.page.press_ok()
        text = self.page.wait_for_reports(2)
        self.assertEqual(text.count("File: zero.txt\n"), 2)
        self.assertNotIn("other.txt", text)


class KeyboardTest(PageTestCase):
    """A whole session with the keyboard alone."""

    def keys(self, *keys):
        self.page.driver.switch_to.active_element.send_keys(*keys)

    def test_keyboard_only_run(self):
        self.assertEqual(self.page.focused_id(), "count")
        # The field takes what the desktop's takes: two digits, nothing else.
        self.keys("a-. 9", "42")
        self.assertEqual(self.page.element("count").get_attribute("value"), "94")
        self.keys(Keys.BACKSPACE, Keys.BACKSPACE, "1", Keys.TAB)
        self.assertEqual(self.page.focused_id(), "load")
        self.keys(Keys.ENTER)
        self.assertEqual(self.page.wait_for_message(), RANGE)
        self.assertEqual(self.page.focused_id(), "message-ok")
        self.keys(Keys.ENTER)
        self.page.wait(lambda: self.page.message() is None, "the message to close")
        self.page.wait_for_focus("count")

        self.keys(Keys.BACKSPACE, "3", Keys.TAB)
        self.keys(" ")
        self.page.wait_for_chooser()
        # The chooser is the browser's own window; the person picks the file there.
        self.page.choose(self.write("models.txt", EXAMPLE))
        self.page.wait_for_reports(1)
        self.assertEqual(self.page.focused_id(), "load")
        self.keys(Keys.TAB, Keys.TAB, Keys.TAB)
        self.assertEqual(self.page.focused_id(), "report")
        self.keys(Keys.TAB)
        self.assertEqual(self.page.focused_id(), "copy")

        self.keys(Keys.SHIFT, Keys.TAB)
        self.keys(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.page.focused_id(), "info")
        self.keys(Keys.ENTER)
        self.page.wait(lambda: self.page.script("return document.getElementById('help').open"),
                       "the help")
        self.assertIn("Schwarz, 1978", self.page.element("help").text)
        self.keys(Keys.ESCAPE)
        self.page.wait(lambda: not self.page.script("return document.getElementById('help').open"),
                       "the help to close")
        self.assertEqual(self.page.focused_id(), "info")

        self.keys(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.page.focused_id(), "clear")
        self.keys(" ")
        self.assertFalse(self.page.report_shown())
        self.assertEqual(self.page.focused_id(), "count")


class DropTest(PageTestCase):
    def test_dropped_file_runs_the_analysis(self):
        self.page.element("count").send_keys("3")
        self.page.drop(self.write("dropped.txt", EXAMPLE))
        report = self.page.wait_for_reports(1)
        self.assertIn("\nFile: dropped.txt\n", report)
        self.assertIn("\nCXM              +72.03 ", report)
        # And the evidence table of the same file after the report.
        self.assertEqual(self.page.wait_for_table(), 'The table of 3 models in "dropped.txt".')


@chromium_only("The log of the page's requests")
class NetworkTest(PageTestCase):
    """The page makes no request that leaves file:, data: and blob:, and breaks no rule of its
    Content-Security-Policy."""

    def test_no_request_leaves_the_page(self):
        self.page.requests()
        self.page.open()
        self.page.set_count("3")
        self.page.choose(self.write("models.txt", EXAMPLE))
        self.page.wait_for_reports(1)
        self.page.element("save").click()
        # The evidence table of the same file, with its chart, and its downloads.
        self.page.wait_for_table()
        self.page.element("download-csv").click()
        self.page.element("download-svg").click()
        self.page.wait(lambda: self.page.element("export-status").text == "Chart saved.",
                       "the chart saved")
        self.page.element("info").click()
        self.page.wait(lambda: self.page.script("return document.getElementById('help').open"),
                       "the help")
        urls = self.page.requests()
        self.assertTrue(any(url.startswith("file:") for url in urls), urls)
        self.assertTrue(any(url.startswith("blob:") for url in urls), urls)
        self.assertEqual([u for u in urls if u.split(":")[0] not in ("file", "data", "blob")], [])
        problems = [entry["message"] for entry in self.page.driver.get_log("browser")
                    if entry["level"] in ("SEVERE", "WARNING")]
        self.assertEqual(problems, [])



class WorkerFailureTest(PageTestCase):
    """A worker that fails, made so on purpose in a copy of the page: the page says so in a
    message and is released, never left busy; one that had started is replaced and works on."""

    START_FAILED = "The analysis could not be started in this browser: "
    RUN_FAILED = "The analysis stopped with an error: "
    MODULE = "const kModuleBase64 = '"

    def in_worker(self, code):
        """The page with `code` in its worker after emscripten's loader, before worker.js."""
        def change(text):
            end = text.index("';\n", text.index(self.MODULE)) + 3
            return text[:end] + code + "\n" + text[end:]
        return change

    def with_module(self, change_run, function="runAnalysis"):
        """The page whose module's `function` is `change_run` (JavaScript, given the module)."""
        return self.in_worker(
            "const WorkingModule = SelvaneModule;"
            "SelvaneModule = (settings) => WorkingModule(settings).then((module) => {"
            f"  module.{function} = ({change_run})(module); return module; }});")

    def broken_module(self, text):
        start = text.index(self.MODULE) + len(self.MODULE)
        # A WebAssembly module's magic number, and nothing after it.
        return text[:start] + "AGFzbQ==" + text[text.index("'", start):]

    def not_javascript(self, text):
        start = '<script type="text/js-worker" id="worker">'
        return text.replace(start, start + "this is ( not JavaScript\n", 1)

    def test_a_worker_that_cannot_start(self):
        for name, change in [("module that is not WebAssembly", self.broken_module),
                             ("worker script that is not JavaScript", self.not_javascript)]:
            with self.subTest(name):
                self.driver.get(self.copy_of_page(change).as_uri())
                self.assertTrue(self.page.wait_for_message().startswith(self.START_FAILED))
                self.page.press_ok()
                self.assertFalse(self.page.busy())
                self.assertFalse(self.page.element("load").is_enabled())
                # What needs no analysis still works.
                self.page.element("info").click()
                self.page.wait(lambda: self.page.script("return document.getElementById('help').open"),
                               "the help")

    def test_a_run_that_fails(self):
        throws = "() => () => { throw new Error('deliberate failure'); }"
        # An error in the worker, outside anything that answers the run. WebKit tells the worker
        # of it only as "Script error.", as of an error in a script from elsewhere.
        throws_later = ("() => () => { setTimeout(() => { throw new Error('deliberate failure'); });"
                        "  return new Promise(() => {}); }")
        for name, change_run, detail in [
                ("run throws", throws, "deliberate failure"),
                ("worker throws, run never ends", throws_later, "")]:
            with self.subTest(name):
                self.page.open(self.copy_of_page(self.with_module(change_run)))
                # Twice: the page that a failure released takes the next run, and fails it too.
                for _ in range(2):
                    self.page.set_count("3")
                    self.page.choose(self.write("models.txt", EXAMPLE))
                    message = self.page.wait_for_message()
                    self.assertTrue(message.startswith(self.RUN_FAILED), message)
                    self.assertIn(detail, message)
                    self.page.press_ok()
                    self.page.wait(lambda: not self.page.busy(), "the page to be released")
                    self.page.wait_for_focus("count")
                    self.assertEqual(self.page.report_text(), "")
                    self.page.wait_until_ready()


    def test_a_table_reading_that_fails(self):
        # Reads the table, then fails each reading after the first.
        fails_later = ("(module) => { const read = module.readTable; let first = true;"
                       "  return (request) => { if (first) { first = false; return read(request); }"
                       "    throw new Error('deliberate failure'); }; }")
        self.page.open(self.copy_of_page(self.with_module(fails_later, "readTable")))
        self.page.drop(self.write("models.txt", EXAMPLE))
        self.assertEqual(self.page.wait_for_table(), 'The table of 3 models in "models.txt".')
        shown = self.page.table_rows()
        self.page.drop(self.write("other.txt", "A\t1\nB\t2\n"))
        self.page.wait_for_table()
        # In the page, beside the table that stays, and never a message.
        self.assertEqual(self.page.listed("table-problems-list"),
                         ["the reading stopped with an error: deliberate failure"])
        self.assertEqual(self.page.table_rows(), shown)
        self.assertIsNone(self.page.message())

    def test_show_all_that_fails(self):
        # "Show all" asks for the rest first: where it cannot have them, the button stays, the
        # rows shown stay, and the page says why, beside the table and never in a message.
        refuses_once = ("(module) => { const more = module.moreRows; let first = true;"
                        "  return (...request) => { if (first) { first = false;"
                        "    throw new Error('deliberate failure'); } return more(...request); }; }")
        worker_dies = ("() => () => { setTimeout(() => { throw new Error('deliberate failure'); });"
                       "  return new Promise(() => {}); }")
        models = "".join(f"model_{i}\t{1000 + i}\n" for i in range(150))
        for name, change_rows, status_id, status in [
                ("the module refuses the rows once", refuses_once, "rows-status",
                 "The other 50 models could not be shown: deliberate failure"),
                ("the worker stops, and a new one reads the table again", worker_dies,
                 "table-status", 'The table of 150 models in "models.txt", read again after the '
                 "analysis stopped with an error: ")]:
            with self.subTest(name):
                self.page.open(self.copy_of_page(self.with_module(change_rows, "moreRows")))
                self.page.drop(self.write("models.txt", models))
                self.assertEqual(self.page.wait_for_table(), 'The table of 150 models in "models.txt".')
                self.page.element("show-all").click()
                self.page.wait(lambda: self.page.script(
                    "return document.getElementById(arguments[0]).textContent",
                    status_id).startswith(status), "the reason the rows are not shown")
                self.page.wait_for_table()
                self.assertEqual(len(self.page.table_rows()), 101)
                self.assertTrue(self.page.element("show-all").is_displayed())
                self.assertIsNone(self.page.message())
                if change_rows is refuses_once:
                    # The button still works.
                    self.page.element("show-all").click()
                    self.page.wait(lambda: len(self.page.table_rows()) == 151, "every row")
                    self.assertFalse(self.page.element("show-all").is_displayed())
                    self.assertEqual(self.page.script(
                        "return document.getElementById('rows-status').textContent"), "")


class ConventionsTest(PageTestCase):
    """The conventions of a good page, in every state the page can reach: the layout reflows at
    320 px wide and at 200 % zoom, every control takes the keyboard's focus in order and shows
    it, the dark scheme is followed, and axe-core finds nothing."""

    STATES = ["fresh page", "with a report", "with the evidence table", "with a message open",
              "with help open"]
    # Every control in the order Tab reaches it, on a page with a report and the evidence table
    # of its file (no id: the summary of the priors).
    TAB_ORDER = ["count", "load", "clear", "info", "report", "copy", "save", "paste", "open-table",
                 "bic-column", "name-column", "convention", "scale", "level", "copy-table", "copy-markdown", "copy-latex", "copy-methods",
                 "download-csv", "download-svg", "", "table-area", "chart"]
    AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]

    def reach(self, state):
        """The freshly opened page brought into `state`."""
        if state == "with a report":
            self.page.set_count("3")
            self.page.choose(self.write("models.txt", EXAMPLE))
            self.page.wait_for_reports(1)
            self.page.wait_for_table()
        elif state == "with the evidence table":
            # With everything it can show: the notices of another reading, the notes, the
            # priors open with a refused weight, and a file that made no table, with the
            # chooser that settles it.
            self.page.set_count("2")
            self.page.choose(self.write("models.txt", "Model\tBIC\n" + EXAMPLE))
            self.page.wait_for_message()
            self.page.press_ok()
            self.page.wait_for_table()
            self.page.element("clear").click()
            self.page.element("priors").click()
            self.page.element("prior-0").send_keys("x")
            self.page.wait(lambda: self.page.element("prior-error").is_displayed(), "the error")
            self.page.drop(self.write("two.csv", "Model,BIC.x,BIC.y\nA,1,2\nB,3,4\n"))
            self.page.wait_for_table()
        elif state == "with a message open":
            self.page.element("load").click()
            self.page.wait_for_message()
        elif state == "with help open":
            self.page.element("info").click()
            self.page.wait(lambda: self.page.script("return document.getElementById('help').open"),
                           "the help")

    def in_each_state(self, check):
        """`check(scheme)` on the page in each state and in both colour schemes, each a subtest
        of its own."""
        try:
            for scheme in ["light", "dark"]:
                self.page.emulate_scheme(scheme)
                for state in self.STATES:
                    with self.subTest(f"{scheme}, {state}"):
                        self.page.open()
                        self.reach(state)
                        check(scheme)
        finally:
            self.page.emulate_scheme("")

    def keys(self, *keys):
        self.driver.switch_to.active_element.send_keys(*keys)

    def focus_shown(self):
        return self.page.script(
            "const style = getComputedStyle(document.activeElement);"
            "return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;")

    def test_reflow(self):
        # What sticks out of the page's width, and which visible element sticks out.
        overflow = (
            "const width = document.documentElement.clientWidth;"
            "const out = [...document.querySelectorAll('body *')].filter((e) => {"
            "  const box = e.getBoundingClientRect();"
            "  return box.width > 0 && (box.left < -0.5 || box.right > width + 0.5)"
            # The report, the evidence table and the chart scroll inside their own areas:
            # two-dimensional content, which reflow exempts.
            "    && !e.closest('#report, .table-area, .chart');"
            "});"
            "return [document.documentElement.scrollWidth - width, out.map((e) => e.id || e.tagName)];")
        try:
            for width, what in [(320, "320 px wide"), (500, "this window at 200 % zoom")]:
                for state in self.STATES:
                    with self.subTest(f"{what}, {state}"):
                        self.page.open()
                        reached = self.page.view_at_width(width)
                        if reached > width:
                            self.skipTest(f"{ENGINE}'s window is at least {reached} px wide")
                        self.reach(state)
                        self.assertEqual(self.page.script(overflow), [0, []])
        finally:
            self.page.view_as_at_first()

    def test_focus_in_order_and_shown(self):
        self.reach("with a report")
        self.page.element("count").click()
        reached = []
        for _ in self.TAB_ORDER:
            if reached:
                # Not past the last control: the focus would leave the page for the browser's own.
                self.keys(Keys.TAB)
            reached.append(self.page.focused_id())
            self.assertTrue(self.focus_shown(), f"no visible focus on #{reached[-1]}")
        self.assertEqual(reached, self.TAB_ORDER)

        # A message and the help, opened from the keyboard.
        self.page.element("clear").click()
        self.keys(Keys.TAB)
        self.keys(Keys.ENTER)
        self.page.wait_for_message()
        self.assertEqual(self.page.focused_id(), "message-ok")
        self.assertTrue(self.focus_shown(), "no visible focus on the message's OK")
        self.keys(Keys.ENTER)
        self.page.wait_for_focus("count")
        self.keys(Keys.TAB, Keys.TAB, Keys.TAB)
        self.keys(Keys.ENTER)
        self.page.wait(lambda: self.page.script("return document.getElementById('help').open"),
                       "the help")
        self.assertEqual(self.page.focused_id(), "help-text")
        self.assertTrue(self.focus_shown(), "no visible focus on the help's text")
        self.keys(Keys.TAB)
        self.assertEqual(self.page.focused_id(), "help-close")
        self.assertTrue(self.focus_shown(), "no visible focus on the help's Close")

    def test_dark_scheme_followed(self):
        # The lightness (0 to 1) of the text and background of the page and of an open dialog.
        lightness = (
            "const shown = document.querySelector('dialog[open]') || document.body;"
            "const light = (colour) => {"
            "  const [r, g, b] = colour.match(/[0-9.]+/g).map(Number);"
            "  return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255; };"
            "const style = getComputedStyle(shown);"
            "const background = getComputedStyle(shown === document.body ?"
            "  document.documentElement : shown).backgroundColor;"
            "return [light(style.color), light(background)];")

        def check(scheme):
            text, background = self.page.script(lightness)
            self.assertEqual(background < 0.5, scheme == "dark", (text, background))
            self.assertEqual(text < 0.5, scheme == "light", (text, background))
        self.in_each_state(check)

    def test_axe_finds_nothing(self):
        if ENGINE != "chromium":
            self.skipTest("axe-core runs in the Chromium tests")
        if not AXE or not Path(AXE).is_file():
            self.skipTest("axe-core is missing: scripts/build-web installs it with npm "
                          "from tests/web/package-lock.json")
        source = Path(AXE).read_text(encoding="utf-8")
        # The page's Content-Security-Policy admits no script of the test's: axe comes in
        # through the driver, which the policy does not govern.
        run = (source + ";\nconst done = arguments[arguments.length - 1];"
               "axe.run(document, {runOnly: {type: 'tag', values: arguments[0]},"
               "                   resultTypes: ['violations']})"
               "  .then((results) => done(results.violations.map((v) => v.id + ' (' + v.help + '): '"
               "                    + v.nodes.map((n) => n.target.join(' ')).join(', '))),"
               "        (error) => done(['axe could not run: ' + error]));")
        self.driver.set_script_timeout(WAIT_SECONDS)
        self.in_each_state(
            lambda scheme: self.assertEqual(self.driver.execute_async_script(run, self.AXE_TAGS), []))


if __name__ == "__main__":
    unittest.main()
