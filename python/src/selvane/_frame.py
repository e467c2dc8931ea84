"""The evidence table as a pandas DataFrame that shows and writes itself as the library does."""

from __future__ import annotations

import pandas as pd


class EvidenceFrame(pd.DataFrame):
    """A DataFrame of the evidence table; its HTML, Markdown, LaTeX and methods paragraph
    are the library's. A frame derived from it (a slice, a copy) is a plain DataFrame,
    since the library's texts describe the whole comparison."""

    _metadata = ["_evidence"]
    _evidence = None

    @property
    def _constructor(self):
        return pd.DataFrame

    def _repr_html_(self) -> str:
        return self._evidence.text("html") if self._evidence is not None else super()._repr_html_()

    def to_markdown(self, *args, **kwargs) -> str:
        """The library's Markdown table, with its notes."""
        return self._evidence.text("markdown")

    def to_latex(self, *args, **kwargs) -> str:
        """The library's booktabs table."""
        return self._evidence.text("latex")

    def to_text(self) -> str:
        """The aligned table for people, as selvane-report's ``--format table`` prints it."""
        return self._evidence.text("table")

    def to_svg(self) -> str:
        """The chart of the posterior probabilities."""
        return self._evidence.text("svg")

    def methods_text(self) -> str:
        """A methods paragraph for a paper, with its references."""
        return self._evidence.methods()
