"""The Python package over the analysis library: its inputs, its refusals and its columns."""

import json
import math
import os
import subprocess
import sys
import unittest
import warnings

import selvane

try:
    import pandas as pd
except ImportError:  # the package's list of dicts is tested on its own below
    pd = None

MTCARS = {"WGT": 170.43, "WHP": 162.52, "WQA": 161.45}
REPORT = os.environ.get("SELVANE_REPORT", "")


def cli_records(text):
    """selvane-report's JSON records of a table, by model name."""
    out = subprocess.run([REPORT, "--format", "json", "-"], input=text.encode(),
                         capture_output=True, check=True).stdout
    return {record["name"]: record for record in json.loads(out)}


@unittest.skipIf(pd is None, "pandas is not installed (Debian's python3-pandas)")
class FrameTest(unittest.TestCase):
    def test_inputs_give_the_same_table(self):
        frame = pd.DataFrame({"model": list(MTCARS), "BIC": list(MTCARS.values())})
        cases = {
            "a dict of BICs": dict(models=MTCARS),
            "a list of BICs with names": dict(models=list(MTCARS.values()), names=list(MTCARS)),
            "a DataFrame": dict(models=frame),
            "a text": dict(models="model\tBIC\nWGT\t170.43\nWHP\t162.52\nWQA\t161.45\n"),
        }
        for meaning, arguments in cases.items():
            with self.subTest(meaning):
                table = selvane.compare_bic(**arguments)
                self.assertEqual(list(table.index), ["WQA", "WHP", "WGT"])
                self.assertEqual(list(table["rank"]), [1, 2, 3])
                self.assertAlmostEqual(table.loc["WGT", "bayes_factor"], 89.12144587865946,
                                       delta=1e-12)
                self.assertEqual(table.attrs["scale"], "raftery")

    def test_columns_are_the_records_in_their_order(self):
        table = selvane.compare_bic(MTCARS, sort=False)
        self.assertEqual(table.index.name, "name")
        self.assertEqual(list(table.index), list(MTCARS))
        self.assertEqual(list(table.columns), [
            "rank", "bic", "delta_bic", "posterior", "bayes_factor", "log10_bayes_factor",
            "cumulative_posterior", "evidence", "parameters", "prior", "log10_posterior",
            "in_confidence_set", "tied", "n", "log_likelihood", "sabic", "caic"])
        self.assertEqual(str(table["rank"].dtype), "int64")
        self.assertEqual(str(table["tied"].dtype), "bool")
        self.assertTrue(math.isnan(table.loc["WGT", "parameters"]))

    def test_bad_input_is_refused_naming_the_value(self):
        cases = {
            "a NaN BIC": (dict(models=[1.0, math.nan]), "model2"),
            "an infinite BIC": (dict(models={"a": 1.0, "b": math.inf}), "'b'"),
            "NA in a table": (dict(models="model,BIC\na,1\nb,NA\n"), "line 3"),
            "a prior of 0": (dict(models=MTCARS, prior={"WGT": 0}), "WGT"),
            "a negative prior weight": (dict(models=MTCARS, prior=[1, 1, -1]), "WQA"),
            "a repeated name": (dict(models=[1, 2], names=["a", "a"]), "'a'"),
            "one model": (dict(models=[1]), "at least 2"),
            "an unknown scale": (dict(models=MTCARS, scale="kass"), "'kass'"),
            "a level of 95": (dict(models=MTCARS, level=95), "95"),
        }
        for meaning, (arguments, named) in cases.items():
            with self.subTest(meaning):
                with self.assertRaises(ValueError) as raised:
                    selvane.compare_bic(**arguments)
                self.assertIn(named, str(raised.exception))

    def test_input_is_never_modified(self):
        models = dict(MTCARS)
        prior = {"WGT": 0.5}
        frame = pd.DataFrame({"model": list(MTCARS), "BIC": list(MTCARS.values())})
        before = frame.copy()
        selvane.compare_bic(models, prior=prior)
        selvane.compare_bic(frame)
        self.assertEqual(models, MTCARS)
        self.assertEqual(prior, {"WGT": 0.5})
        pd.testing.assert_frame_equal(frame, before)

    def test_forms_are_the_librarys(self):
        table = selvane.compare_bic(MTCARS, scale="kass-raftery", level=0.99)
        self.assertIn("<table", table._repr_html_())
        self.assertIn("| 1 | WQA |", table.to_markdown())
        self.assertIn("\\toprule", table.to_latex())
        self.assertIn("Kass", table.methods_text())
        self.assertEqual(table.attrs["level"], 0.99)

    def test_different_n_is_a_warning_naming_the_models(self):
        text = "model,df,logLik,n,BIC\na,3,-100.5,50,212.736\nb,4,-98,60,211.648\n"
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            selvane.compare_bic(text)
        self.assertTrue(any("n = 60: b" in str(w.message) for w in caught), caught)


@unittest.skipIf(pd is None, "pandas is not installed (Debian's python3-pandas)")
class StatsmodelsTest(unittest.TestCase):
    def test_fits_agree_with_the_command_line(self):
        try:
            import numpy as np
            import statsmodels.api as sm
        except ImportError:
            self.skipTest("statsmodels is not installed (Debian's python3-statsmodels)")
        if not REPORT:
            self.skipTest("selvane-report was not built")
        x = np.linspace(0.0, 4.0, 40)
        y = 1.0 + 0.5 * x + 0.3 * np.sin(7.0 * x)
        line = sm.add_constant(x)
        square = sm.add_constant(np.column_stack([x, x * x]))
        fits = {
            "ols_line": sm.OLS(y, line).fit(),
            "ols_square": sm.OLS(y, square).fit(),
            "glm_gaussian": sm.GLM(y, square).fit(),
            "glm_line": sm.GLM(y, line, family=sm.families.Gaussian()).fit(),
        }
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")  # statsmodels' note on GLM's deviance BIC
            self.assertNotAlmostEqual(fits["glm_gaussian"].bic, fits["glm_gaussian"].bic_llf)
        table = selvane.compare_bic(fits)
        glm = fits["glm_gaussian"]
        self.assertEqual(table.loc["glm_gaussian", "bic"], glm.bic_llf)
        self.assertEqual(table.loc["glm_gaussian", "n"], glm.nobs)
        self.assertEqual(table.loc["glm_gaussian", "log_likelihood"], glm.llf)
        self.assertEqual(table.loc["glm_gaussian", "parameters"], len(glm.params))
        self.assertEqual(table.loc["ols_line", "bic"], fits["ols_line"].bic)

        text = "model,df,logLik,n,BIC\n" + "".join(
            f"{name},{row.parameters!r},{row.log_likelihood!r},{row.n!r},{row.bic!r}\n"
            for name, row in table.iterrows())
        cli = cli_records(text)
        for name, row in table.iterrows():
            for field in ("bic", "delta_bic", "posterior", "bayes_factor", "prior",
                          "cumulative_posterior", "log10_posterior", "sabic", "caic"):
                with self.subTest(model=name, field=field):
                    self.assertAlmostEqual(row[field], cli[name][field], delta=1e-12)
            self.assertEqual(row["rank"], cli[name]["rank"])
            self.assertEqual(row["evidence"], cli[name]["evidence"])


class WithoutPandasTest(unittest.TestCase):
    def test_a_list_of_dicts(self):
        code = ("import sys, json; sys.modules['pandas'] = None; import selvane; "
                "print(json.dumps(selvane.compare_bic([2.0, 1.0], names=['a', 'b'])))")
        out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                             check=True).stdout
        rows = json.loads(out)
        self.assertEqual([row["name"] for row in rows], ["b", "a"])
        self.assertEqual(rows[0]["rank"], 1)
        self.assertIs(rows[0]["tied"], False)


if __name__ == "__main__":
    unittest.main()
