# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Runs: the arrays hold what the tables of `tavo run` print, the tables
written from a run are those `tavo run` writes, and a run's end and
failures."""

import pathlib
import subprocess

import numpy as np
import pytest

import tavo
from conftest import BUNDLED_MISSIONS, PROGRAM, SOURCE_DIR, assert_printed, batch_run, table_rows


def test_the_arrays_of_leo40_hold_the_numbers_of_its_tables(folder):
    run = tavo.run("LEO40.IN")
    batch = batch_run(folder, "LEO40.IN")
    states = table_rows(batch / "LEO3.OUT")
    assert len(run.times) == len(states) == 145
    assert run.times.shape == (145,) and run.states.shape == (145, 6)
    assert_printed(run.times[:, None] / 86400.0, [[f[0]] for f, _ in states], "days since the epoch")
    assert (run.elements is run.elements) and run.elements.dtype.names[:3] == (
        "time_since_the_epoch", "semimajor_axis", "eccentricity")
    assert run.ground_track.dtype.metadata["units"]["east_longitude"] == "deg"
    # Table 3 prints x, y, z, |r|, vx, vy, vz, |v|.
    assert_printed(run.states[:, :3], [f[1:4] for f, _ in states], "position")
    assert_printed(run.states[:, 3:], [f[5:8] for f, _ in states], "velocity")
    assert_printed(np.linalg.norm(run.states[:, :3], axis=1)[:, None], [[f[4]] for f, _ in states], "radius")
    assert run.end == "final time" and run.message == ""
    assert run.times[0] == 0.0 and run.times[-1] == 86400.0
    assert str(run.datetimes[0]) == "1994-01-05T12:30:00.000000"


def enabled_tables(mission):
    """(number, file name) of the tables the mission writes."""
    return [(k, mission[f"outputFile{k}Name"]) for k in range(1, 7) if mission[f"outputFile{k}Enabled"]]


@pytest.mark.parametrize("name", BUNDLED_MISSIONS)
def test_the_structured_arrays_hold_the_columns_of_every_table_of_tavo_run(folder, name):
    run = tavo.run(name)
    batch = batch_run(folder, name)
    tables = enabled_tables(run.mission)
    assert tables
    for number, file_name in tables:
        array = run.table(number)
        rows = table_rows(batch / file_name)
        numeric = [f for f in array.dtype.names if f != "event_type"]
        values = np.column_stack([array[f] for f in numeric])
        assert_printed(values, [fields for fields, _ in rows], file_name)
        if "event_type" in array.dtype.names:
            assert list(array["event_type"]) == [text for _, text in rows], file_name
        units = array.dtype.metadata["units"]
        assert units["time_since_the_epoch"] == "days" and set(units) == set(numeric)


@pytest.mark.parametrize("name", BUNDLED_MISSIONS)
def test_the_tables_written_from_a_run_are_those_of_tavo_run(folder, name):
    written = tavo.run(name).write_tables()
    batch = batch_run(folder, name)
    assert written, "every bundled mission writes tables"
    for table in written:
        assert (folder / table).read_bytes() == (batch / table).read_bytes(), table


def test_a_run_writes_nothing_until_asked(folder):
    before = sorted(p.name for p in folder.iterdir())
    run = tavo.run("LEO40.IN")
    assert sorted(p.name for p in folder.iterdir()) == before
    assert run.write_tables() == [f"LEO{k}.OUT" for k in range(1, 7)]


def test_a_decay_ends_on_the_ground_without_an_error(folder):
    run = tavo.run("DECAY.IN")
    assert run.end == "reached ground"
    assert run.times[-1] < run.times[-2] + 3600.0


def test_a_run_that_fails_raises_with_the_program_s_message_and_what_it_reached(folder):
    # The decay reported in mean elements: low in the air the orbit has
    # none before it reaches the ground.
    mission = tavo.Mission.read("DECAY.IN")
    mission.outputElementsKind = "MEAN"
    mission.write("DEV.IN")
    with pytest.raises(tavo.RunError, match=r"^The orbit has no mean elements at [0-9.]+ days after the epoch "
                       r"\(the conversion finds no closed mean orbit for it\); the run ends there\.$") as raised:
        tavo.run("DEV.IN")
    error = raised.value
    assert isinstance(error, RuntimeError) and error.run.end == "failed"
    assert len(error.run.times) > 0 and error.run.message == str(error)
    # Its tables hold the rows up to the failure, as those of tavo run do;
    # its exports are not written, as a batch puts none in place.
    error.run.write_tables()
    with pytest.raises(tavo.OutputError, match=r"is not written: the run failed"):
        error.run.write_events("DEV.csv")
    assert not pathlib.Path("DEV.csv").exists()


def test_tables_that_cannot_be_written_raise_naming_the_table(folder):
    pathlib.Path("LEO3.OUT").mkdir()
    run = tavo.run("LEO40.IN")
    with pytest.raises(tavo.OutputError, match=r'^Output file 3 "LEO3.OUT" ') as raised:
        run.write_tables()
    assert isinstance(raised.value, OSError)
    # Nothing is cut when a table is refused.
    assert not pathlib.Path("LEO1.OUT").exists()


EOP_SAMPLE = SOURCE_DIR / "tests" / "data" / "eop" / "finals2000A.sample"


def test_the_modern_models_give_the_tables_of_tavo_run_models_modern(folder):
    # LEO40 moved to the last day of 2016 (a leap second at its end), inside
    # the Earth orientation sample.
    mission = tavo.Mission.read("LEO40.IN")
    mission.epochDate = (12, 31, 2016)
    mission.write("NEW.IN")
    for arguments, keywords in [(["--models=modern"], {}), (["--models=modern", f"--eop={EOP_SAMPLE}"],
                                                          {"eop": EOP_SAMPLE})]:
        run = tavo.run("NEW.IN", models="modern", **keywords)
        assert run.models == "modern"
        written = run.write_tables()
        (folder.parent / "batch-modern").mkdir(exist_ok=True)
        batch = folder.parent / "batch-modern"
        (batch / "NEW.IN").write_bytes(pathlib.Path("NEW.IN").read_bytes())
        subprocess.run([PROGRAM, "run", "--no-plots", *arguments, "NEW.IN"], cwd=batch, check=True,
                       stdout=subprocess.DEVNULL)
        for table in written:
            assert (folder / table).read_bytes() == (batch / table).read_bytes(), (arguments, table)


def test_model_choices_that_cannot_be_met_are_refused(folder):
    with pytest.raises(ValueError, match=r'^models="new" is no model set \(classic, modern\)$'):
        tavo.run("LEO40.IN", models="new")
    with pytest.raises(ValueError, match=r"gives Earth orientation data, which only the modern models read"):
        tavo.run("LEO40.IN", eop=EOP_SAMPLE)
    # 1994 lies outside the sample's days: the run is refused before it starts.
    with pytest.raises(tavo.RunError, match=r"covers 2016-10-01 to 2017-03-31 \(UTC\), and this run, from "
                       r"1994-01-05T12:30:00 to 1994-01-06T12:30:00, leaves it\.$") as raised:
        tavo.run("LEO40.IN", models="modern", eop=EOP_SAMPLE)
    assert len(raised.value.run.times) == 0


def test_a_data_file_that_is_not_found_is_warned_of_and_the_run_goes_on(folder):
    mission = tavo.Mission.read("LEO40.IN")
    mission.gravityFileName = "NOWHERE.GRV"
    with pytest.warns(tavo.DataWarning, match=r"^LEO40\.IN: gravity file NOWHERE\.GRV not found: no field beyond "
                      r"the central attraction$"):
        run = tavo.run(mission)
    assert run.warnings == ["gravity file NOWHERE.GRV not found: no field beyond the central attraction"]
    assert len(run.times) == 145
    # What tavo run says of it, and its tables.
    mission.write("NOGRAV.IN")
    (folder.parent / "batch-nograv").mkdir()
    (folder.parent / "batch-nograv" / "NOGRAV.IN").write_bytes(mission.text)
    said = subprocess.run([PROGRAM, "run", "--no-plots", "NOGRAV.IN"], cwd=folder.parent / "batch-nograv", check=True,
                          capture_output=True, text=True).stderr
    assert f"NOGRAV.IN: warning: {run.warnings[0]}" in said
    with pytest.warns(tavo.DataWarning):
        written = tavo.run("NOGRAV.IN").write_tables()
    for table in written:
        assert (folder / table).read_bytes() == (folder.parent / "batch-nograv" / table).read_bytes(), table
