"""The evidence table of Selvane.html (browser.py): tables pasted and dropped, read by the
careful reader, against selvane-report's table and CSV; the notices where the report read the
same file otherwise; the copies and downloads; a run by keyboard alone; and bad input, which the
page names in its own words beside the table it keeps."""

import os
import re
import subprocess
import unittest
from html.parser import HTMLParser
from pathlib import Path

from selenium.webdriver.common.keys import Keys

from browser import ENGINE, PageTestCase, chromium_only

REPORT_PROGRAM = os.environ["SELVANE_REPORT"]
FIXTURES = Path(__file__).resolve().parent.parent / "fixtures"
EXAMPLE = "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\n"

# Every shape of table that the careful reader knows, as researchers' tools write them.
SHAPES = [
    ("tabs, as the window reads them", EXAMPLE),
    ("commas, CR LF and a byte-order mark",
     "\ufeffWGT,170.43\r\nWHP,162.52\r\nWQA,161.45\r\n"),
    ("a header naming its columns, the BIC last",
     "model,df,logLik,AIC,BIC\nWGT,3,-80.0,166.0,170.43\nWHP,4,-75,158,162.52\n"
     "WQA,5,-72.5,155,161.45\n"),
    ("semicolons and decimal commas, as R's write.csv2 writes them",
     '"Model";"BIC"\n"model_full_a";170,43\n"model_full_b";162,52\n"model_reduced";161,45\n'),
    ("R's console, as BIC(m1, m2, m3) prints it",
     "   df      BIC\nm1  3 170.4316\nm2  4 165.2071\nm3  5 168.9902\n"),
    ("one column of BICs", "170.43\n162.52\n161.45\n"),
    ("names that are numbers, as latent-class searches write them",
     "Classes,BIC\n1,2345.6\n2,2301.2\n3,2299.9\n"),
    ("a tab file with decimal commas", "A\t243,49\nB\t240,1\nC\t251,75\n"),
    ("a column of priors", "model,BIC,prior\nA,100,0.5\nB,101,0.25\nC,103,0.25\n"),
    ("quoted names with a comma and two blanks, a tie and CR line ends",
     '"m, 1",10\r"m  2",10\r"m 3",14.5\r\r'),
    ("a Bayes factor far beyond a double", "near,100\nfar,2100\n"),
    ("lme4's anova print, heading, stars and legend",
     (FIXTURES / "r" / "lme4-anova-print.txt").read_text(encoding="utf-8")),
    ("Stata's estimates stats, as its log holds it",
     (FIXTURES / "stata" / "estimates-stats.log").read_text(encoding="utf-8")),
]


def report(path, *options, sources=None):
    """selvane-report's standard output for the file at `path`, as bytes; or for `sources`,
    several files and folders in the folder `path`."""
    names = sources or [path.name]
    done = subprocess.run([REPORT_PROGRAM, *options, *names],
                          cwd=path if sources else path.parent, capture_output=True, check=True)
    return done.stdout


class TableCells(HTMLParser):
    """The texts of an HTML table's cells, row by row."""

    def __init__(self):
        super().__init__()
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("th", "td"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("th", "td"):
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def table_cells(path, *options, sources=None):
    """The cells of selvane-report's evidence table, which its HTML holds as the text table's
    texts: the heading, then the rows."""
    cells = TableCells()
    cells.feed(report(path, "--format", "html", *options, sources=sources).decode("utf-8"))
    return cells.rows


class WorkbenchTestCase(PageTestCase):
    def drop_table(self, name, data):
        """A file dropped onto the page while the count field is empty: its evidence table."""
        self.page.set_count("")
        self.page.drop(self.write(name, data))
        return self.page.wait_for_table()

    def paste_table(self, text=None, script=None):
        """`text` pasted into the box: its evidence table."""
        self.page.paste(text, script)
        return self.page.wait_for_table()

    def choose(self, chooser, value):
        """`value` chosen in the chooser with the id `chooser`: the table that follows."""
        self.page.script(
            "const chooser = document.getElementById(arguments[0]); chooser.value = arguments[1];"
            "chooser.dispatchEvent(new Event('change'));", chooser, value)
        return self.page.wait_for_table()


class InputsTest(WorkbenchTestCase):
    """Each shape, pasted and dropped, gives selvane-report's table; "Download CSV" saves the
    bytes of its CSV."""

    def test_pasted_and_dropped_tables_are_selvane_reports(self):
        if ENGINE == "chromium":
            self.page.grant_clipboard()
        for meaning, data in SHAPES:
            path = self.write("models.txt", data)
            expected = table_cells(path)
            for way in ["pasted", "dropped"]:
                with self.subTest(f"{meaning}, {way}"):
                    if way == "pasted":
                        if ENGINE != "chromium":
                            self.skipTest("pasting needs Chromium's clipboard through DevTools")
                        status = self.paste_table(data)
                        self.assertEqual(status, f"The table of {len(expected) - 1} models in "
                                                 "the pasted text.")
                    else:
                        status = self.drop_table("models.txt", data)
                        self.assertEqual(status, f'The table of {len(expected) - 1} models in '
                                                 '"models.txt".')
                        # No count typed: the evidence table alone, with no message or report.
                        self.assertIsNone(self.page.message())
                        self.assertEqual(self.page.report_text(), "")
                    self.assertEqual(self.page.table_rows(), expected)
                    self.assertEqual(self.page.listed("table-problems-list"), [])
                    if ENGINE == "chromium":
                        saved = self.page.download(
                            "download-csv", Path(self.files.name) / way / meaning)
                        self.assertEqual(saved.name, "Selvane evidence table.csv")
                        self.assertEqual(saved.read_bytes(), report(path, "--format", "csv"))

    def test_ninety_nine_models_whole_and_ten_thousand_on_asking(self):
        many = "".join(f"model_{i}\t{1000 + (i * 37 % 101) * 0.5}\n" for i in range(10_000))
        if ENGINE == "chromium":
            # Pasted: a text this long goes into the box by the page's hand, not the browser's.
            self.page.grant_clipboard()
            self.assertEqual(self.paste_table(many), "The table of 10000 models in the pasted text.")
            self.assertEqual(self.page.script("return document.getElementById('paste').value"), many)
        else:
            self.drop_table("many.txt", many)
        rows = self.page.table_rows()
        # The top 100 at once, the rest when asked for.
        self.assertEqual(len(rows), 101)
        self.page.element("show-all").click()
        self.page.wait(lambda: len(self.page.table_rows()) == 10_001, "every row")
        self.assertEqual(self.page.table_rows(), table_cells(self.write("many.txt", many)))
        # A change after that still shows every row, altered a few hundred at a time.
        self.choose("scale", "jeffreys")
        jeffreys = table_cells(self.write("many.txt", many), "--scale", "jeffreys")
        self.page.wait(lambda: self.page.table_rows() == jeffreys, "every row on the new scale")

        few = self.write("few.txt", many[:many.index("model_99\t")])
        self.drop_table("few.txt", few.read_text())
        # The scale chosen stays for the next table.
        self.assertEqual(self.page.table_rows(), table_cells(few, "--scale", "jeffreys"))
        self.assertFalse(self.page.element("show-all").is_displayed())


class NoticesTest(WorkbenchTestCase):
    """After a report, the evidence table of the same file, and where the report read it
    otherwise, a notice at the line where it shows."""

    CASES = [
        ("read alike", EXAMPLE, "3", []),
        ("a header", "Model,BIC\nA,170.43\nB,162.52\nC,161.45\n", "3",
         ['line 1: a header, which the report took for a model named "Model" with a BIC of 0.',
          'line 4: the report reads the first 3 lines only: "C" on this line is not in it.']),
        ("a count one too high", EXAMPLE, "4",
         ["line 3: the file holds 3 models, but the count is 4."]),
        ("a count one too low", EXAMPLE, "2",
         ["line 3: the file holds 3 models, but the count is 2.",
          'line 3: the report reads the first 2 lines only: "CXM" on this line is not in it.']),
        ("decimal commas", "A\t243,49\nB\t240,1\n", "2",
         ["line 1: the BIC is written with a decimal comma, where the report's number ends: it "
          "read 243 in place of 243.49."]),
        ("semicolons", "WGT;170,43\nWHP;162,52\n", "2",
         ["line 1: fields are separated by semicolons, which the report does not split at: it "
          'took the line for a model named "WGT;170" with a BIC of 43, not "WGT" with 170.43.']),
        ("names cut to 8 characters", "model_full_a\t10\nmodel_full_b\t12\n", "2",
         ['line 1: the report shows at most 8 characters of a name: "model_full_a" is '
          '"model_fu" there, and 1 more name is cut; "model_full_a" and "model_full_b" both '
          'became "model_fu".']),
    ]

    def test_notices_name_the_line(self):
        for meaning, data, count, notices in self.CASES:
            with self.subTest(meaning):
                self.page.set_count(count)
                self.page.choose(self.write("models.txt", data))
                # The report's own messages come first, as ever.
                while True:
                    self.page.wait(lambda: self.page.message() or not self.page.busy(),
                                   "a message or the end of the run")
                    if self.page.message() is None:
                        break
                    self.page.press_ok()
                self.page.wait_for_reports(1)
                expected = table_cells(Path(self.files.name) / "models.txt")
                self.assertEqual(self.page.wait_for_table(),
                                 f'The table of {len(expected) - 1} models in "models.txt".')
                self.assertEqual(self.page.listed("differences-list"), notices)
                self.assertEqual(self.page.table_rows(), expected)

    def test_a_large_file_is_read_again_only_as_far_as_the_careful_reader_goes(self):
        large = self.write("large.txt", EXAMPLE)
        with open(large, "r+b") as file:
            file.truncate(500 * 1024 * 1024)  # sparse: no disk space
        # Counts the slices of a file that the page reads from here on.
        self.page.script(
            "window.slicesRead = 0; const slice = Blob.prototype.slice;"
            "Blob.prototype.slice = function (...args) { ++window.slicesRead;"
            "  return slice.apply(this, args); };")
        self.page.set_count("3")
        self.page.choose(large)
        self.page.wait_for_reports(1)
        self.page.wait_for_table()
        self.assertEqual(self.page.listed("table-problems-list"),
                         ["line 4: the line is longer than 64 KiB, which no table of models "
                          "needs: is this the data file?"])
        self.assertFalse(self.page.busy())
        # One slice for the report, one for the table: never the 500 of the whole file.
        self.assertLessEqual(self.page.script("return window.slicesRead"), 2)


@chromium_only("Reading the clipboard and saving downloads")
class ExportTest(WorkbenchTestCase):
    """Every copy and download is selvane-report's text for the same table, scale, level and
    priors."""

    DATA = "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\nmodel_with_a_long_name\t80.1\n"

    def copied(self, button_id):
        self.page.set_clipboard("")
        self.page.element(button_id).click()
        return self.page.wait(lambda: self.page.clipboard().get("text/plain") and
                              self.page.clipboard(), "the copy")

    def test_copies_and_downloads(self):
        self.page.grant_clipboard()
        path = self.write("models.txt", self.DATA)
        self.drop_table("models.txt", self.DATA)
        folder = Path(self.files.name)

        def check(*options):
            table = self.copied("copy-table")
            self.assertEqual(table["text/plain"], report(path, "--format", "table",
                                                         *options).decode("utf-8"))
            # A real table for Word, Writer, Excel and Sheets, as the browser passes it on.
            html = report(path, "--format", "html", *options).decode("utf-8")
            caption = re.search("<caption>.*</caption>", html).group(0)
            self.assertIn(caption, table["text/html"])
            self.assertIn("<th scope=\"col\">Posterior</th>", table["text/html"])
            for button, format_options in [("copy-markdown", ["--format", "markdown"]),
                                           ("copy-latex", ["--format", "latex"]),
                                           ("copy-methods", ["--methods"])]:
                self.assertEqual(self.copied(button),
                                 {"text/plain": report(path, *format_options, *options)
                                  .decode("utf-8")}, button)
            for button, name, format_name in [("download-csv", "Selvane evidence table.csv", "csv"),
                                              ("download-svg", "Selvane chart.svg", "svg")]:
                saved = self.page.download(button, folder / f"{button}{len(options)}")
                self.assertEqual(saved.name, name)
                self.assertEqual(saved.read_bytes(), report(path, "--format", format_name, *options))

        check()
        # Another scale and level, and priors: the weights 2, 1, 1, 1 are the priors 0.4, 0.2,
        # 0.2, 0.2.
        for chooser, value in [("scale", "jeffreys"), ("level", "0.99")]:
            self.choose(chooser, value)
        self.page.element("priors").click()
        field = self.page.element("prior-0")
        field.send_keys(Keys.BACKSPACE, "2")
        self.page.wait(lambda: self.page.table_rows()[1][4] == "0.4000", "the new priors")
        priors = ["--prior", "NCM=0.4", "--prior", "DUM=0.2", "--prior", "CXM=0.2",
                  "--prior", "model_with_a_long_name=0.2"]
        check("--scale", "jeffreys", "--level", "0.99", *priors)


class KeyboardTest(WorkbenchTestCase):
    """Paste, the choosers, a prior and an export with the keyboard alone."""

    def keys(self, *keys):
        self.page.driver.switch_to.active_element.send_keys(*keys)

    def test_keyboard_only_run(self):
        self.assertEqual(self.page.focused_id(), "count")
        self.keys(Keys.TAB, Keys.TAB, Keys.TAB, Keys.TAB)
        self.assertEqual(self.page.focused_id(), "paste")
        # Typed rather than pasted, so that every engine takes it: the table comes after a pause.
        self.keys("A,170.43", Keys.ENTER, "B,162.52", Keys.ENTER, "C,161.45")
        self.page.wait(lambda: self.page.script(
            "return document.getElementById('table-status').textContent")
            == "The table of 3 models in the pasted text.", "the table of the typed text")
        path = self.write("typed.txt", "A,170.43\nB,162.52\nC,161.45\n")
        self.assertEqual(self.page.table_rows(), table_cells(path))

        # Past the reading's choosers, which this table leaves as they are.
        for control in ["open-table", "bic-column", "name-column", "convention", "scale"]:
            self.keys(Keys.TAB)
            self.assertEqual(self.page.focused_id(), control)
        self.keys(Keys.ARROW_DOWN)
        self.page.wait(lambda: self.page.table_rows() == table_cells(path, "--scale", "kass-raftery"),
                       "the table on the new scale")
        self.keys(Keys.TAB)
        self.assertEqual(self.page.focused_id(), "level")
        self.keys(Keys.ARROW_DOWN)
        options = ["--scale", "kass-raftery", "--level", "0.99"]
        self.page.wait(lambda: self.page.table_rows() == table_cells(path, *options),
                       "the table at the new level")

        # Past the six exports to the priors, opened with Enter; the first field's weight.
        self.keys(*[Keys.TAB] * 7)
        self.assertEqual(self.page.script("return document.activeElement.tagName"), "SUMMARY")
        self.keys(Keys.ENTER)
        self.keys(Keys.TAB)
        self.assertEqual(self.page.focused_id(), "prior-0")
        self.keys(Keys.BACKSPACE, "2")
        options += ["--prior", "A=0.5", "--prior", "B=0.25", "--prior", "C=0.25"]
        self.page.wait(lambda: self.page.table_rows() == table_cells(path, *options),
                       "the table with the new prior")

        # Back to "Download CSV", and Enter.
        self.keys(Keys.SHIFT, Keys.TAB)
        self.keys(Keys.SHIFT, Keys.TAB)
        self.keys(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.page.focused_id(), "download-csv")
        if ENGINE != "chromium":
            return  # saving a download needs Chromium's DevTools
        saved = self.page.download(lambda: self.keys(Keys.ENTER), Path(self.files.name) / "csv")
        self.assertEqual(saved.read_bytes(), report(path, "--format", "csv", *options))


class ReadingTest(WorkbenchTestCase):
    """What the data leaves open: a refusal that names the chooser that settles it, and the
    table once it is chosen; several files and a folder of Mplus outputs as one table."""

    # Each: what it is, the data, the words of the refusal, the chooser that settles it, the
    # value chosen, and selvane-report's options for the same.
    REFUSALS = [
        ("two BIC columns", (FIXTURES / "r" / "two-bic-columns.txt").read_text(encoding="utf-8"),
         'line 1: two columns could be the BIC, column 3, "BIC.x" and column 4, "BIC.y": name '
         'the one to compare with --bic-column.',
         '"BIC column" below settles this: it is selvane-report\'s --bic-column.',
         "bic-column", "BIC.y", ["--bic-column", "BIC.y"]),
        ("two columns of names", "fit,label,BIC\nm1,a,100\nm2,b,102\n",
         'line 1: two columns could hold the models\' names, column 1, "fit" and column 2, '
         '"label": name the one with --name-column.',
         '"Name column" below settles this: it is selvane-report\'s --name-column.',
         "name-column", "label", ["--name-column", "label"]),
        ("mclust's BICs, higher is better",
         (FIXTURES / "r" / "mclust-summary.txt").read_text(encoding="utf-8"),
         "line 2: the models are named as mclust names them (EII, VVV, ...), and mclust writes "
         "its BIC as 2 log L - k ln n, higher is better: give --bic-convention higher-is-better",
         '"BIC convention" below settles this: it is selvane-report\'s --bic-convention.',
         "convention", "higher-is-better", ["--bic-convention", "higher-is-better"]),
    ]

    def settle(self, chooser, value):
        """`value` typed into a field and Enter pressed, or chosen in a list, as a person does."""
        if self.page.script("return document.getElementById(arguments[0]).tagName", chooser) == "SELECT":
            self.choose(chooser, value)
        else:
            self.page.element(chooser).send_keys(value, Keys.ENTER)
            self.page.wait_for_table()

    def test_a_refusal_names_the_chooser_that_settles_it(self):
        for meaning, data, problem, settles, chooser, value, options in self.REFUSALS:
            with self.subTest(meaning):
                self.page.open()
                path = self.write("models.txt", data)
                self.assertEqual(self.drop_table("models.txt", data),
                                 'No table could be made of "models.txt".')
                self.assertTrue(self.page.listed("table-problems-list")[0].startswith(problem),
                                self.page.listed("table-problems-list"))
                self.assertEqual(self.page.script(
                    "return document.getElementById('table-settle').textContent"), settles)
                self.settle(chooser, value)
                self.assertEqual(self.page.listed("table-problems-list"), [])
                expected = table_cells(path, *options)
                self.assertEqual(self.page.table_rows(), expected)
                # Another file is read with the same choice.
                self.assertEqual(self.drop_table("again.txt", data),
                                 f'The table of {len(expected) - 1} models in "again.txt".')

    def test_several_files_and_a_folder_make_one_table(self):
        outputs = ["lca-2-classes.out", "lca-3-classes.out", "lca-4-classes.out",
                   "lca-5-not-replicated.out"]
        folder = Path(self.files.name)
        for name in outputs:
            self.write(name, (FIXTURES / "mplus" / name).read_bytes())
        self.page.set_count("")
        self.page.drop(*[folder / name for name in outputs])
        self.assertEqual(self.page.wait_for_table(), "The table of 4 models in 4 files.")
        self.assertEqual(self.page.table_rows(), table_cells(folder, sources=outputs))
        self.assertIn("lca-5-not-replicated.out:64: Mplus warns that the best log-likelihood was "
                      "not replicated", "\n".join(self.page.listed("notes")))

        # A folder of them, searched recursively, in natural order: c2/ before c10/.
        if ENGINE != "chromium":
            self.skipTest(f"only Chromium's DevTools drop a folder, not {ENGINE}'s driver")
        runs = folder / "runs"
        for classes, name in [(2, outputs[0]), (10, outputs[1]), (3, outputs[2])]:
            (runs / f"c{classes}").mkdir(parents=True)
            (runs / f"c{classes}" / name).write_bytes((folder / name).read_bytes())
        (runs / "notes.txt").write_text("not an output\n", encoding="utf-8")
        self.page.drop(runs)
        self.assertEqual(self.page.wait_for_table(), 'The table of 3 models in "runs".')
        self.assertEqual(self.page.table_rows(), table_cells(folder, sources=["runs"]))
        saved = self.page.download("download-csv", folder / "csv")
        self.assertEqual(saved.read_bytes(), report(folder, "--format", "csv", sources=["runs"]))

        # One output that cannot be read stops the whole, and is named.
        (runs / "c4").mkdir()
        (runs / "c4" / "cut-short.out").write_bytes((FIXTURES / "mplus" / "cut-short.out").read_bytes())
        self.page.drop(runs)
        self.assertEqual(self.page.wait_for_table(), 'No table could be made of "runs"; the table '
                                                     'below is still the one of "runs".')
        problems = self.page.listed("table-problems-list")
        self.assertTrue(problems[0].startswith("runs/c4/cut-short.out:"), problems)
        self.assertEqual(problems[-1], "runs/c4/cut-short.out: none of the 4 sources is compared "
                                       "without this one: a missing model would change every "
                                       "posterior.")
        self.assertEqual(len(self.page.table_rows()), 4)


class BadInputTest(WorkbenchTestCase):
    """Input that makes no table: a message in the page that names the line, and the page goes
    on with the table it had."""

    EARLIER = "Earlier\t10\nTable\t12.5\n"

    def test_bad_input_leaves_the_table_shown(self):
        folder = Path(self.files.name) / "fits"
        folder.mkdir()
        utf16 = EXAMPLE.encode("utf-16")
        cases = [
            ("a pasted text of 50 MB",
             lambda: self.paste_table(script="'Selvane reads tables, not prose.\\n'.repeat(1600000)"),
             "the pasted text", 'line 1: the BIC "not prose." is not a number.'),
            ("a binary file",
             lambda: self.drop_table("picture.png", b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x03\xa7"),
             # The first line, "\x89PNG", could be a name written in another encoding.
             '"picture.png"', "line 2: the line holds binary data, not text"),
            ("a UTF-16 file", lambda: self.drop_table("models.txt", utf16), '"models.txt"',
             "line 1: the data is UTF-16 text, which Selvane does not read. Save it as UTF-8"),
            ("a file with only a header", lambda: self.drop_table("header.csv", "Model,BIC\n"),
             '"header.csv"', "line 1: a header that names the columns, but no models follow it."),
            ("text with no numbers",
             lambda: self.drop_table("words.txt", "alpha,beta\ngamma,delta\n"), '"words.txt"',
             'line 1: the BIC "beta" is not a number.'),
            ("a dropped folder with no Mplus output",
             lambda: (self.page.set_count(""), self.page.drop(folder), self.page.wait_for_table()),
             '"fits"', 'The folder "fits" holds no Mplus output (.out) to read, in it or its '
                       'folders.'),
        ]
        if ENGINE == "chromium":
            self.page.grant_clipboard()
        earlier = self.drop_table("earlier.txt", self.EARLIER)
        shown = self.page.table_rows()
        for meaning, act, source, problem in cases:
            with self.subTest(meaning):
                if meaning == "a pasted text of 50 MB" and ENGINE != "chromium":
                    self.skipTest("pasting needs Chromium's clipboard through DevTools")
                act()
                self.assertEqual(self.page.script(
                    "return document.getElementById('table-status').textContent"),
                    f'No table could be made of {source}; the table below is still the one of '
                    '"earlier.txt".')
                self.assertTrue(self.page.listed("table-problems-list")[0].startswith(problem),
                                self.page.listed("table-problems-list"))
                self.assertIsNone(self.page.message())
                self.assertEqual(self.page.table_rows(), shown)
                # The box never holds what is too long to edit.
                self.assertEqual(self.page.script("return document.getElementById('paste').value"), "")
        # The page goes on.
        self.assertEqual(self.drop_table("earlier.txt", self.EARLIER), earlier)
        self.assertEqual(self.page.listed("table-problems-list"), [])

    def test_a_non_positive_prior_is_refused_in_words(self):
        self.drop_table("earlier.txt", self.EARLIER)
        shown = self.page.table_rows()
        self.page.element("priors").click()
        field = self.page.element("prior-1")
        for typed, error in [
                ("0", 'The prior weight of "Table" must be above 0, and 0 is not: a model with no '
                      'prior probability could never be chosen. The table still uses 1.'),
                ("-2", 'The prior weight of "Table" must be above 0, and -2 is not: a model with '
                       'no prior probability could never be chosen. The table still uses 1.'),
                ("x", 'The prior weight of "Table" must be a number above 0, and "x" is not a '
                      'number. The table still uses 1.')]:
            with self.subTest(typed):
                field.send_keys(Keys.CONTROL, "a")
                field.send_keys(typed)
                self.page.wait(lambda: self.page.script(
                    "return document.getElementById('prior-error').textContent") == error,
                    "the error")
                self.assertEqual(field.get_attribute("aria-invalid"), "true")
                self.assertEqual(self.page.table_rows(), shown)
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("3")
        self.page.wait(lambda: self.page.table_rows()[1][4] == "0.2500", "the new prior")
        self.assertFalse(self.page.element("prior-error").is_displayed())


if __name__ == "__main__":
    unittest.main()
