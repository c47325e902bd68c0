# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Missions read and written back, and the missions the reader refuses."""

import os
import pathlib
import shutil
import subprocess

import numpy as np
import pytest

import tavo
from conftest import BUNDLED_MISSIONS, EXAMPLES, PROGRAM, SOURCE_DIR, table_rows


@pytest.mark.parametrize("name", BUNDLED_MISSIONS)
def test_a_mission_is_written_back_byte_for_byte(folder, name):
    mission = tavo.Mission.read(name)
    mission.write("COPY.IN")
    assert pathlib.Path("COPY.IN").read_bytes() == (EXAMPLES / name).read_bytes()
    assert mission.text == (EXAMPLES / name).read_bytes()


def test_a_written_mission_runs_as_the_one_read(folder):
    tavo.Mission.read(pathlib.Path("LEO40.IN")).write(pathlib.Path("AGAIN.IN"))
    a, b = tavo.run("LEO40.IN"), tavo.run("AGAIN.IN")
    assert (a.states == b.states).all()


def lines_of(name):
    return (EXAMPLES / name).read_bytes().split(b"\r\n")


@pytest.mark.parametrize(
    "make, line, problem",
    [
        # A file that ends early: the reader names the line it needed.
        (lambda: b"\r\n".join(lines_of("LEO40.IN")[:60]), 63, "the file ends after line 60"),
        # A number where a number must stand.
        (lambda: b"\r\n".join(lines_of("LEO40.IN")[:16] + [b"one day"] + lines_of("LEO40.IN")[17:]), 17,
         'expected a number (run length, days), found "one day"'),
        # A value out of the reader's range.
        (lambda: b"\r\n".join(lines_of("LEO40.IN")[:76] + [b"1.5"] + lines_of("LEO40.IN")[77:]), 77,
         "expected an eccentricity of at least 0 and below 1"),
    ],
)
def test_a_mission_the_reader_refuses_raises_its_message(folder, make, line, problem):
    pathlib.Path("BAD.IN").write_bytes(make())
    with pytest.raises(tavo.MissionError) as raised:
        tavo.Mission.read("BAD.IN")
    error = raised.value
    assert isinstance(error, ValueError) and isinstance(error, tavo.Error)
    assert str(error).startswith(f"BAD.IN line {line}: ")
    assert problem in str(error)
    assert (error.file, error.line) == ("BAD.IN", line)
    assert problem in error.problem


def test_an_unreadable_mission_raises_with_the_file_named(folder):
    with pytest.raises(tavo.MissionError, match=r"^NONE\.IN: the file cannot be found$") as raised:
        tavo.Mission.read("NONE.IN")
    assert raised.value.line is None
    pathlib.Path("DIR.IN").mkdir()
    with pytest.raises(tavo.MissionError, match=r"^DIR\.IN: the file is a folder"):
        tavo.run("DIR.IN")


def test_a_gravity_file_that_is_broken_is_named_by_the_reader(folder):
    text = (EXAMPLES / "LEO40.IN").read_bytes().replace(b"EGM96.GRV", b"BROKEN.GRV")
    pathlib.Path("M.IN").write_bytes(text)
    pathlib.Path("BROKEN.GRV").write_text("2, 0, -0.00108, 0\n3, 0, x, 0\n")
    with pytest.raises(tavo.MissionError, match=r"^BROKEN\.GRV line 2: "):
        tavo.Mission.read("M.IN")


def test_a_mission_that_cannot_be_written_leaves_the_file_there(folder):
    mission = tavo.Mission.read("LEO40.IN")
    with pytest.raises(tavo.OutputError, match=r'"missing/X.IN" cannot be created') as raised:
        mission.write("missing/X.IN")
    assert isinstance(raised.value, OSError)
    pathlib.Path("X.IN").mkdir()
    with pytest.raises(tavo.OutputError, match=r'"X.IN" is a folder'):
        mission.write("X.IN")
    assert pathlib.Path("X.IN").is_dir()
    # The gravity file the mission reads, here in its own folder, is never
    # written over (it was: m.write("EGM96.GRV") left a mission there); the
    # mission's own file may be.
    gravity = pathlib.Path("EGM96.GRV")
    shutil.copy(SOURCE_DIR / "data" / "EGM96.GRV", gravity)
    mission = tavo.Mission.read("LEO40.IN")
    mission.gravityFileName = "EGM96.GRV"
    with pytest.raises(tavo.OutputError, match=r'"EGM96.GRV" is a file that the run reads'):
        mission.write("EGM96.GRV")
    assert gravity.read_bytes() == (SOURCE_DIR / "data" / "EGM96.GRV").read_bytes()
    mission.write("LEO40.IN")
    assert tavo.Mission.read("LEO40.IN").gravityFileName == "EGM96.GRV"


def test_a_file_name_that_is_not_utf8_comes_back_as_os_fsdecode_gives_it(folder):
    name = b"M\xe9.IN"
    pathlib.Path(os.fsdecode(name)).write_bytes((EXAMPLES / "LEO40.IN").read_bytes())
    mission = tavo.Mission.read(name)
    assert mission.name == os.fsdecode(name)
    assert len(tavo.run(mission).times) == 145
    with pytest.raises(tavo.MissionError) as raised:
        tavo.Mission.read(b"N\xe9.IN")
    assert str(raised.value) == os.fsdecode(b"N\xe9.IN") + ": the file cannot be found"


def test_the_fields_are_those_tavo_sweep_lists(folder):
    if PROGRAM is None:
        pytest.skip("TAVO_PROGRAM names no program to compare with")
    listed = subprocess.run([PROGRAM, "sweep", "--fields"], check=True, capture_output=True, text=True).stdout
    rows = [line.split() for line in listed.splitlines() if " line " in line]
    assert [(f.name, f.line) for f in tavo.FIELDS] == [(r[0], int(r[2])) for r in rows]
    assert tavo.field("SEMIMAJORAXIS").unit == "km" and tavo.field("days").name == "durationDays"


def test_fields_read_by_name_in_their_kinds(folder):
    m = tavo.Mission.read("LEO40.IN")
    assert (m.durationDays, m.days, m["durationDays"]) == (1.0, 1.0, 1.0)
    assert m.epochDate == (1, 5, 1994) and m.epochYear == 1994 and m.epochTimeOfDay == (12.0, 30.0, 0.0)
    assert m.dragEnabled is True and m.drag is True and m.printMode == "FIXED" and m.gravityMaxDegree == 40
    assert m.gravityFileName == "EGM96.GRV" and m.outputFile3Name == "LEO3.OUT" and m.outputFile3 is True
    assert list(m.fields()) == [f.name for f in tavo.FIELDS]
    assert {"durationDays", "days", "drag"} <= set(dir(m))


def test_fields_set_by_name_change_only_their_lines_and_tavo_run_reads_the_result(folder):
    m = tavo.Mission.read("LEO40.IN")
    m.days = 0.5
    m.drag = False
    m.epochYear = 1995
    m.set(printStepMinutes=30, inclination=np.float64(97.5), outputFile1Name=pathlib.Path("ONE.OUT"))
    before = (EXAMPLES / "LEO40.IN").read_bytes().split(b"\r\n")
    after = m.text.split(b"\r\n")
    changed = {k + 1 for k, (a, b) in enumerate(zip(before, after)) if a != b}
    assert changed == {10, 17, 23, 80, 112, 188} and len(before) == len(after)
    assert after[9] == b"1, 5, 1995" and after[16] == b"0.5" and after[22] == b"30" and after[111] == b"NO"
    run = tavo.run(m)
    assert len(run.times) == 25 and run.times[-1] == 43200.0
    # The orbit of 97.5 degrees reaches latitudes its 51.6 degrees did not.
    assert run.ground_track["geodetic_latitude"].max() > 80.0
    # Written and read again, it runs as tavo run runs it (the tables name
    # the mission file HALF.IN).
    m.write("HALF.IN")
    assert tavo.Mission.read("HALF.IN").text == m.text
    written = tavo.run("HALF.IN").write_tables()
    assert written[0] == "ONE.OUT"
    (folder.parent / "batch-half").mkdir()
    (folder.parent / "batch-half" / "HALF.IN").write_bytes(m.text)
    subprocess.run([PROGRAM, "run", "--no-plots", "HALF.IN"], cwd=folder.parent / "batch-half", check=True,
                   stdout=subprocess.DEVNULL)
    for table in written:
        assert (folder / table).read_bytes() == (folder.parent / "batch-half" / table).read_bytes(), table


@pytest.mark.parametrize(
    "name, value, error, message",
    [
        ("eccentricity", 1.5, tavo.MissionError,
         r'^eccentricity: LEO40\.IN line 77: expected an eccentricity of at least 0 and below 1 \(a closed orbit\), '
         r'found "1\.5"$'),
        ("durationDays", "one day", tavo.MissionError,
         r'^durationDays: LEO40\.IN line 17: expected a number \(run length, days\), found "one day"$'),
        ("integrationTolerance", 0.0, tavo.MissionError, r"^integrationTolerance: LEO40\.IN line 50: expected an "
         r"integration tolerance from "),
        ("gravityMaxDegree", 70000, tavo.MissionError, r"^gravityMaxDegree: LEO40\.IN line 97: expected a whole "
         r"number \(largest degree\) from -32768 to 32767"),
        # A run of a million days printed every 10 minutes has too many rows:
        # the reader says so at the print step, naming the field set.
        ("durationDays", 1e6, tavo.MissionError, r"^durationDays: LEO40\.IN line 23: expected a print step of at least"),
        ("epochYear", "1994, 3", tavo.MissionError, r"^epochYear: LEO40\.IN line 10: expected one value"),
        ("outputFile1Name", "A\nB.OUT", tavo.MissionError,
         r"^outputFile1Name: LEO40\.IN line 188: a value must be one line without control characters$"),
        ("semimajorAxis", True, TypeError, r"^semimajorAxis takes a number, not True or False$"),
        # A number for a keyword would read as its alternative: drag = 1 turned drag off.
        ("dragEnabled", 1, TypeError, r"^dragEnabled takes a keyword \(True or False, a word: YES selects\), not int$"),
        ("printMode", 1.0, TypeError, r"^printMode takes a keyword \(a word: EVENT selects\), not float$"),
        ("inclination", (1, 2), TypeError, r"^inclination takes one value, not 2$"),
        ("notAField", 1, AttributeError, r"^'notAField' is no field of a mission"),
    ],
)
def test_a_value_the_reader_refuses_raises_and_leaves_the_mission_as_it_was(folder, name, value, error, message):
    m = tavo.Mission.read("LEO40.IN")
    with pytest.raises(error, match=message) as raised:
        setattr(m, name, value)
    if error is tavo.MissionError:
        assert isinstance(raised.value, ValueError) and raised.value.field == name
    assert m.text == (EXAMPLES / "LEO40.IN").read_bytes()
    assert len(tavo.run(m).times) == 145


def test_a_mission_built_from_its_defaults_runs_and_tavo_run_reads_it(folder):
    m = tavo.Mission()
    assert (m.semimajorAxis, m.eccentricity, m.inclination, m.durationDays) == (6778.137, 0.0, 51.6, 1.0)
    assert m.gravityFileName == "EGM96.GRV" and not any(m[f"outputFile{k}"] for k in range(1, 7))
    run = tavo.run(m)
    assert len(run.times) == 145 and run.write_tables() == []
    m.outputFile2 = True
    m.write("DEFAULT.IN")
    (folder.parent / "batch-default").mkdir()
    (folder.parent / "batch-default" / "DEFAULT.IN").write_bytes(m.text)
    subprocess.run([PROGRAM, "run", "--no-plots", "DEFAULT.IN"], cwd=folder.parent / "batch-default", check=True,
                   stdout=subprocess.DEVNULL)
    rows = table_rows(folder.parent / "batch-default" / "TAVO2.OUT")
    assert len(rows) == 145
    copy = m.copy()
    copy.days = 2.0
    assert (m.days, copy.days) == (1.0, 2.0)
