"""Runs the package's tests against a wheel: unpacked into a temporary folder, put first on
the path, so that the tests see the product and not the tree.

  /usr/bin/python3 run_tests.py WHEEL_FOLDER
"""

import glob
import os
import sys
import tempfile
import unittest
import zipfile

wheels = sorted(glob.glob(os.path.join(sys.argv[1], "selvane-*.whl")))
if not wheels:
    sys.exit(f"no wheel in {sys.argv[1]}: run scripts/make-python-package first")
with tempfile.TemporaryDirectory(prefix="selvane-wheel-") as site:
    with zipfile.ZipFile(wheels[-1]) as wheel:
        wheel.extractall(site)
    sys.path.insert(0, site)
    os.environ["PYTHONPATH"] = os.pathsep.join([site, os.environ.get("PYTHONPATH", "")])
    suite = unittest.defaultTestLoader.discover(os.path.dirname(os.path.abspath(__file__)))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    for test, reason in result.skipped:
        print(f"Skipped: {test.id()}: {reason}")
sys.exit(0 if result.wasSuccessful() else 1)
