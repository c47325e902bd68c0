# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""The scripts of docs/PYTHON.md run as the page shows them: the worked
example writes its picture, the drift measurement prints its table."""

import struct
import subprocess
import sys

import pytest

from conftest import SOURCE_DIR


def test_the_worked_example_draws_the_ground_track_and_the_eclipses(folder):
    pytest.importorskip("matplotlib")
    subprocess.run([sys.executable, str(SOURCE_DIR / "docs" / "python_ground_track.py"), "picture.png"], check=True,
                   cwd=folder)
    png = (folder / "picture.png").read_bytes()
    assert png[:8] == b"\x89PNG\r\n\x1a\n" and png[12:16] == b"IHDR"
    assert struct.unpack(">II", png[16:24]) == (1000, 750)
    assert len(png) > 50_000  # a plot, not an empty figure


def test_the_drift_measurement_prints_a_day_of_differences(folder):
    pytest.importorskip("sgp4")
    pytest.importorskip("erfa")
    out = subprocess.run([sys.executable, str(SOURCE_DIR / "docs" / "python_tle_drift.py")], check=True, cwd=folder,
                         capture_output=True, text=True).stdout.splitlines()
    assert out[0].split() == ["hours", "distance", "km", "radial", "km", "along", "km", "cross", "km"]
    assert [float(line.split()[0]) for line in out[1:]] == [float(h) for h in range(25)]
