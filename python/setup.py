"""Builds the extension from the analysis library's sources, which the package tree holds
beside this file when scripts/make-python-package made it."""

import glob
import os

from setuptools import Extension, setup

HERE = os.path.dirname(os.path.abspath(__file__))


def include_dirs():
    dirs = [HERE, os.path.join(HERE, "generated")]
    try:
        import pybind11
    except ImportError:
        # Debian's pybind11-dev puts the headers in /usr/include, searched anyway.
        return dirs
    return dirs + [pybind11.get_include()]


def compile_in_parallel():
    """Compiles an extension's sources side by side: setuptools compiles them one by one."""
    from concurrent.futures import ThreadPoolExecutor
    from distutils import ccompiler

    jobs = int(os.environ.get("SELVANE_BUILD_JOBS") or os.cpu_count() or 1)

    def compile(self, sources, output_dir=None, macros=None, include_dirs=None, debug=0,
                extra_preargs=None, extra_postargs=None, depends=None):
        macros, objects, extra_postargs, pp_opts, build = self._setup_compile(
            output_dir, macros, include_dirs, sources, depends, extra_postargs)
        cc_args = self._get_cc_args(pp_opts, debug, extra_preargs)

        def one(obj):
            src, ext = build[obj]
            self._compile(obj, src, ext, cc_args, extra_postargs, pp_opts)

        with ThreadPoolExecutor(max_workers=jobs) as pool:
            list(pool.map(one, objects))
        return objects

    ccompiler.CCompiler.compile = compile


compile_in_parallel()

if not os.path.isdir(os.path.join(HERE, "analysis")):
    raise SystemExit("The analysis library's sources are missing: build the package with "
                     "scripts/make-python-package, or from its sdist.")

sources = ["src/_core.cpp"] + sorted(
    os.path.relpath(path, HERE)
    for path in glob.glob(os.path.join(HERE, "analysis", "**", "*.cpp"), recursive=True))

setup(ext_modules=[Extension(
    "selvane._core", sources, include_dirs=include_dirs(), language="c++",
    # -g0: no debug information, which would carry the build's folder into the wheel.
    extra_compile_args=["-std=c++20", "-O2", "-g0", "-fvisibility=hidden"],
    extra_link_args=["-g0"])])
