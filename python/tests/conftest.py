# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""What the package's tests share: the bundled missions, the program built
beside the package (for the comparisons with `tavo run`), folders to run in,
and the reading of the tables the program writes."""

import os
import pathlib
import re
import shutil
import subprocess

import numpy as np
import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("TAVO_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
EXAMPLES = SOURCE_DIR / "examples"
PROGRAM = os.environ.get("TAVO_PROGRAM")
BUNDLED_MISSIONS = sorted(p.name for p in EXAMPLES.glob("*.IN"))


@pytest.fixture
def folder(tmp_path, monkeypatch):
    """A fresh current folder holding copies of the bundled missions (and no
    data files: the package finds those in the source tree's data/)."""
    for mission in BUNDLED_MISSIONS:
        shutil.copy(EXAMPLES / mission, tmp_path / mission)
    monkeypatch.chdir(tmp_path)
    return tmp_path


def batch_run(folder, *arguments, env=None):
    """`tavo run ARGUMENTS` in a folder of its own beside `folder`, with the
    bundled missions copied there; returns that folder."""
    if PROGRAM is None:
        pytest.skip("TAVO_PROGRAM names no program to compare with")
    where = pathlib.Path(folder).parent / ("batch-" + pathlib.Path(folder).name)
    where.mkdir(exist_ok=True)
    for mission in BUNDLED_MISSIONS:
        shutil.copy(EXAMPLES / mission, where / mission)
    environment = dict(os.environ, **(env or {}))
    subprocess.run([PROGRAM, "run", "--no-plots", *arguments], cwd=where, check=True, env=environment,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return where


_NUMBER = re.compile(r"^\s*[-+]?(\d+\.?\d*|\.\d+)([ED][-+]?\d+)?\s*$")


def table_rows(path):
    """The data rows of an output table: for each its text fields after the
    date and time of day (the days since the epoch first), and the event
    text, if the row has one."""
    lines = pathlib.Path(path).read_bytes().decode("ascii").split("\r\n")
    rows = []
    for line in lines[3:]:
        if not line:
            continue
        fields = line.split(",")[2:]
        text = fields[-1].strip() if not _NUMBER.match(fields[-1]) else None
        rows.append((fields[:-1] if text is not None else fields, text))
    return rows


def printed_value(field):
    """A table's number and half a unit of its last printed digit: how far
    the value it stands for may lie from it."""
    field = field.strip().replace("D", "E")
    mantissa, _, exponent = field.partition("E")
    decimals = len(mantissa.partition(".")[2])
    scale = 10.0 ** int(exponent) if exponent else 1.0
    return float(field), 0.5 * 10.0 ** -decimals * scale


def assert_printed(values, fields, what):
    """values (N, k) are what the table's text fields (N rows of k) print."""
    printed = np.array([[printed_value(f) for f in row] for row in fields])
    assert values.shape == printed.shape[:2], what
    # One more unit in the last place of the double for the rounding of the print.
    slack = printed[..., 1] * (1 + 1e-9) + 1e-12 * np.abs(printed[..., 0])
    off = np.abs(values - printed[..., 0]) > slack
    assert not off.any(), f"{what}: {np.argwhere(off)[:5].tolist()} differ from the table"
