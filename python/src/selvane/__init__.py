"""BIC weights, Bayes factors and the evidence table of Selvane, for Python.

>>> import selvane
>>> table = selvane.compare_bic({"WGT": 170.43, "WHP": 162.52, "WQA": 161.45})
>>> table.index[0], int(table.loc["WGT", "rank"])
('WQA', 3)
"""

from __future__ import annotations

import math
import os
import warnings
from collections.abc import Mapping, Sequence
from typing import Any, Optional, Union

from . import _core

__all__ = ["compare_bic", "scales", "__version__"]
__version__: str = _core.__version__

_CONVENTIONS = ("lower-is-better", "higher-is-better")


def scales() -> list[str]:
    """The evidence scales the library knows, by the names ``scale`` takes."""
    return list(_core.scales())


def _place(file: str, line: int) -> str:
    if file and line:
        return f"{file}:{line}: "
    if file:
        return f"{file}: "
    return f"line {line}: " if line else ""


def _note_lines(notes) -> list[str]:
    return [_place(file, line) + text for file, line, text, _ in notes]


def _is_fit(value: Any) -> bool:
    # bic_llf first: asking a GLM result for .bic warns of its deviance formula.
    return hasattr(value, "llf") and (hasattr(value, "bic_llf") or hasattr(value, "bic"))


def _fit_values(name: str, fit: Any) -> tuple[float, float, float, float]:
    """BIC, parameters, n and log L of a statsmodels result."""
    # GLM's .bic in statsmodels 0.13 is computed from the deviance and cannot be compared
    # with other models' BICs; bic_llf is -2 log L + k ln n like every other result's .bic.
    bic = fit.bic_llf if hasattr(fit, "bic_llf") else fit.bic
    try:
        parameters = float(len(fit.params))
    except TypeError:
        parameters = math.nan
    return float(bic), parameters, float(fit.nobs), float(fit.llf)


def _names_and_values(models: Any, names: Optional[Sequence[str]]):
    if isinstance(models, Mapping):
        keys = [str(key) for key in models.keys()]
        values = list(models.values())
        if names is not None:
            raise ValueError("names given twice: by the keys of models and by names; "
                             "give one of them.")
        return keys, values
    values = list(models)
    if names is None:
        names = [f"model{i + 1}" for i in range(len(values))]
    names = [str(name) for name in names]
    if len(names) != len(values):
        raise ValueError(f"{len(names)} names for {len(values)} models: give one name "
                         "per model.")
    return names, values


def _per_model(what: str, given: Any, names: list[str]) -> list[float]:
    if given is None:
        return []
    if isinstance(given, Mapping):
        unknown = [str(key) for key in given if str(key) not in names]
        if unknown:
            raise ValueError(f"{what} for {', '.join(map(repr, unknown))}, which is no "
                             "model: name the models as given.")
        return [float(given.get(name, math.nan)) for name in names]
    values = [float(value) for value in given]
    if len(values) != len(names):
        raise ValueError(f"{len(values)} {what} for {len(names)} models: give one per "
                         "model, or a dict by name.")
    return values


def _finite_numbers(names: list[str], values: list) -> list[float]:
    try:
        import numpy as np
    except ImportError:
        np = None
    if np is not None:
        # A whole list at once where it holds plain numbers; the loop below names the one
        # that is not.
        try:
            array = np.asarray(values, dtype=np.float64)
        except (TypeError, ValueError):
            array = None
        if array is not None and array.ndim == 1 and np.isfinite(array).all():
            return array.tolist()
    bics = []
    for name, value in zip(names, values):
        try:
            bics.append(float(value))
        except (TypeError, ValueError):
            raise ValueError(f"the BIC of {name!r} is {value!r}, which is not a number: "
                             "give a number per model.") from None
    return bics


def _check_finite(names: list[str], bics: list[float]) -> None:
    for name, bic in zip(names, bics):
        if not math.isfinite(bic):
            raise ValueError(f"the BIC of {name!r} is {bic!r}: give every model a finite BIC, "
                             "or leave the model out.")


def _from_values(models: Any, names, parameters):
    names, values = _names_and_values(models, names)
    sample_sizes: list[float] = []
    log_likelihoods: list[float] = []
    fitted_parameters: list[float] = []
    if values and _is_fit(values[0]):
        for name, value in zip(names, values):
            if not _is_fit(value):
                raise ValueError(f"{name!r} is no fitted result among fitted results: give "
                                 "BICs only, or fitted results only.")
        rows = [_fit_values(name, fit) for name, fit in zip(names, values)]
        bics = [row[0] for row in rows]
        fitted_parameters = [row[1] for row in rows]
        sample_sizes = [row[2] for row in rows]
        log_likelihoods = [row[3] for row in rows]
    else:
        bics = _finite_numbers(names, values)
    _check_finite(names, bics)
    given = _per_model("parameters", parameters, names)
    return _core.from_values(names, bics, given or fitted_parameters, sample_sizes,
                             log_likelihoods)


def _read(text: str, bic_column, name_column, convention: str):
    table = _core.read(text, bic_column, name_column, convention == "higher-is-better")
    if table.problems:
        lines = "; ".join(_place(file, line) + text for file, line, text in table.problems)
        raise ValueError(f"the models cannot be read: {lines}")
    return table


def _frame_text(frame: Any) -> str:
    import pandas as pd

    # Written out and read as any table is, so that its columns are found by the same rules
    # as a file's; repr of a float reads back as the same double.
    keep_index = not isinstance(frame.index, pd.RangeIndex)
    return frame.to_csv(index=keep_index)


def _is_path(models: Any) -> bool:
    if isinstance(models, os.PathLike):
        return True
    return isinstance(models, str) and "\n" not in models and os.path.isfile(models)


def _check(table, convention: str) -> None:
    names = table.names
    if len(names) < 2:
        raise ValueError(f"{len(names)} model given: a comparison needs at least 2 models.")
    if len(set(names)) != len(names):
        seen: dict[str, int] = {}
        for name in names:
            seen[name] = seen.get(name, 0) + 1
        repeated = [name for name, count in seen.items() if count > 1]
        raise ValueError(f"the name {repeated[0]!r} is given to {seen[repeated[0]]} models: "
                         "give each model a name of its own.")
    sizes = [n for n in table.sample_sizes if not math.isnan(n)]
    if len(set(sizes)) > 1:
        by_size: dict[float, list[str]] = {}
        for name, n in zip(names, table.sample_sizes):
            if not math.isnan(n):
                by_size.setdefault(n, []).append(name)
        groups = "; ".join(f"n = {n:g}: {', '.join(group)}" for n, group in by_size.items())
        warnings.warn(f"the models were fitted to different numbers of observations ({groups}); "
                      "BICs of different data are not comparable.", stacklevel=3)


def compare_bic(models: Any, *, names: Optional[Sequence[str]] = None,
                prior: Union[None, Sequence[float], Mapping[str, float]] = None,
                parameters: Union[None, Sequence[float], Mapping[str, float]] = None,
                scale: str = "raftery", level: float = 0.95, sort: bool = True,
                convention: str = "lower-is-better", bic_column: Optional[str] = None,
                name_column: Optional[str] = None):
    """The evidence table of models compared by their BICs.

    ``models`` is a sequence or dict of BICs, a sequence or dict of fitted statsmodels
    results, a pandas DataFrame, or a path or text of a table. ``prior`` gives one weight
    per model (a sequence) or probabilities for some (a dict by name); ``parameters`` one
    number of parameters per model. ``scale`` is one of :func:`scales`, ``level`` the
    confidence set's level between 0 and 1. With ``sort`` the models are in rank order,
    else in the order given.

    Returns a pandas DataFrame indexed by model name, rank counted from 1, with the
    scale, level and the reader's notes in ``.attrs``; without pandas a list of dicts.

    >>> table = selvane.compare_bic([170.43, 162.52], names=["WGT", "WHP"])
    >>> round(table.loc["WHP", "posterior"], 4)
    0.9812
    """
    if scale not in _core.scales():
        raise ValueError(f"unknown scale {scale!r}: use one of {', '.join(_core.scales())}.")
    if convention not in _CONVENTIONS:
        raise ValueError(f"unknown convention {convention!r}: use one of "
                         f"{', '.join(_CONVENTIONS)}.")
    if isinstance(level, bool) or not isinstance(level, (int, float)) \
            or not 0.0 < float(level) < 1.0:
        raise ValueError(f"level {level!r} is no proportion: give one between 0 and 1, "
                         "such as 0.95.")

    text = None
    if _is_path(models):
        with open(models, encoding="utf-8", errors="surrogateescape") as file:
            text = file.read()
    elif isinstance(models, str):
        text = models
    elif type(models).__name__ == "DataFrame" and hasattr(models, "to_csv"):
        text = _frame_text(models)
    if text is not None:
        if names is not None:
            raise ValueError("names is for BICs given as numbers: a table names its models "
                             "in a column (name_column).")
        table = _read(text, bic_column, name_column, convention)
        if parameters is not None:
            raise ValueError("parameters is for BICs given as numbers: a table gives them in "
                             "a df or k column.")
    else:
        if bic_column is not None or name_column is not None:
            raise ValueError("bic_column and name_column are for a table: give a DataFrame, "
                             "a path or a text.")
        table = _from_values(models, names, parameters)
        if convention == "higher-is-better":
            raise ValueError("convention 'higher-is-better' is for tables that write BICs so; "
                             "give numbers as -2 log L + k ln n.")
    _check(table, convention)

    weights: list[float] = []
    named: list[tuple[str, float]] = []
    if isinstance(prior, Mapping):
        named = [(str(key), float(value)) for key, value in prior.items()]
    elif prior is not None:
        weights = _per_model("priors", prior, table.names)
    evidence = _core.compare(table, weights, named, scale, float(level))
    return _result(evidence, sort)


def _result(evidence, sort: bool):
    found = evidence.columns(bool(sort))
    attrs = {"scale": found["scale"], "level": found["level"],
             "notes": _note_lines(found["notes"])}
    try:
        import pandas as pd
    except ImportError:
        columns = found["columns"]
        rows = []
        for i in range(len(columns[0][1])):
            rows.append({name: (values[i].item() if hasattr(values[i], "item") else values[i])
                         for name, values in columns})
        return rows
    from ._frame import EvidenceFrame

    data = dict(found["columns"])
    index = pd.Index(data.pop("name"), name="name", dtype=object)
    frame = EvidenceFrame(data, index=index)
    frame.attrs.update(attrs)
    object.__setattr__(frame, "_evidence", evidence)
    return frame
