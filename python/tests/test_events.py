# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Events: those of a run are the rows of its event tables, and the event
summaries are those `tavo run --events` writes."""

import datetime
import pathlib

import numpy as np
import pytest

import tavo
from conftest import assert_printed, batch_run, table_rows

# The event-mode missions, each with a table whose rows are its events and
# whether that table has the event-type column.
EVENT_MISSIONS = [
    ("ECLIPSE.IN", "ECLIPSE4.OUT", True),
    ("PASSES.IN", "PASSES5.OUT", True),
    ("SUNLIMB.IN", "SUNLIMB6.OUT", True),
    ("SSONODE.IN", "SSO2.OUT", False),
]


@pytest.mark.parametrize("name, table, texts", EVENT_MISSIONS)
def test_the_events_of_a_run_are_the_rows_of_its_event_table(folder, name, table, texts):
    run = tavo.run(name)
    rows = table_rows(batch_run(folder, name) / table)
    events = run.events
    assert run.event_mode and len(events) == len(rows) == len(run.times) > 0
    assert [e.row for e in events] == list(range(len(rows)))
    assert_printed(np.array([[e.days] for e in events]), [[fields[0]] for fields, _ in rows], "event days")
    if texts:
        assert [e.text for e in events] == [text for _, text in rows]
    assert all(e.code == run.mission.eventCode for e in events)
    assert all(e.time == run.times[e.row] for e in events)


def test_shadow_events_alternate_and_fall_into_the_shadow(folder):
    run = tavo.run("ECLIPSE.IN")
    events = run.events
    assert {e.text for e in events} == {"Entrance", "Exit"}
    for a, b in zip(events, events[1:]):
        assert a.text != b.text and a.time < b.time
    assert all(e.falling == (e.text == "Entrance") for e in events)
    assert events[0].utc == run.epoch + datetime.timedelta(seconds=events[0].time)


@pytest.mark.parametrize("name", [m for m, _, _ in EVENT_MISSIONS] + ["LEO40.IN"])
def test_the_event_summaries_are_those_of_tavo_run(folder, name):
    run = tavo.run(name)
    stem = pathlib.Path(name).stem
    run.write_events(f"{stem}.events.csv")
    batch = batch_run(folder, "--events", name)
    expected = (batch / f"{stem}.events.csv").read_bytes()
    assert (folder / f"{stem}.events.csv").read_bytes() == expected
    summaries = run.event_summaries
    assert len(summaries) == len(expected.decode().splitlines()) - 1
    assert summaries.columns == expected.decode().splitlines()[0].split(",")


def test_the_events_and_summaries_as_data_frames(folder):
    pandas = pytest.importorskip("pandas")
    run = tavo.run("PASSES.IN")
    frame = run.events.to_pandas()
    assert list(frame.columns) == ["row", "time", "days", "code", "text", "falling", "utc"]
    assert list(frame["text"]) == [e.text for e in run.events]
    passes = run.event_summaries.to_pandas()
    assert isinstance(passes, pandas.DataFrame)
    assert (passes["event"] == "ground-site pass").all()
    assert (passes["peak_elevation_deg"].dropna() > 5.0).all()
    assert (passes["duration_s"].dropna() > 0).all()
