#!/usr/bin/env python3
"""Writes the web edition's one HTML file: the page's template with its style, its script (the
parts given, joined in their order into one script), the worker (emscripten's loader, the module
gzipped in base64 and the worker's script), the banner and the help text put in place, and a
Content-Security-Policy that admits exactly these inline parts."""

import argparse
import base64
import gzip
import hashlib
import html
from pathlib import Path


def read(path):
    return Path(path).read_text(encoding="utf-8")


def data_uri(path, kind):
    return f"data:{kind};base64," + base64.b64encode(Path(path).read_bytes()).decode("ascii")


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def inline(text, what):
    # Inside a <script> or <style> element only its own end tag is special.
    end = "</" + what
    if end in text.lower():
        raise SystemExit(f"make-page: {end} inside the inline {what}")
    return text


def main():
    parser = argparse.ArgumentParser()
    for name in ("template", "style", "loader", "worker", "module", "banner", "banner2x",
                 "help-text", "output"):
        parser.add_argument("--" + name, required=True)
    # Each part of the page's script, in the order they run: each uses only the ones before it.
    parser.add_argument("--script", required=True, action="append")
    args = parser.parse_args()

    style = inline(read(args.style), "style")
    script = inline("\n".join(read(part) for part in args.script), "script")
    # Gzipped, which takes the module to about 40 % (the worker inflates it); with no time in
    # its header, so that the same module gives the same page.
    module = base64.b64encode(gzip.compress(Path(args.module).read_bytes(), compresslevel=9,
                                            mtime=0)).decode("ascii")
    worker = inline(read(args.loader) + f"\nconst kModuleBase64 = '{module}';\n" + read(args.worker),
                    "script")
    parts = {
        "@STYLE@": style,
        "@STYLE_HASH@": csp_hash(style),
        "@SCRIPT@": script,
        "@SCRIPT_HASH@": csp_hash(script),
        "@WORKER@": worker,
        "@BANNER@": data_uri(args.banner, "image/png"),
        "@BANNER_2X@": data_uri(args.banner2x, "image/png"),
        "@HELP_TEXT@": html.escape(read(args.help_text).strip(), quote=False),
    }
    page = read(args.template)
    for key, value in parts.items():
        if key not in page:
            raise SystemExit(f"make-page: the template has no {key}")
        page = page.replace(key, value)
    Path(args.output).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
