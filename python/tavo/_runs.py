# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Runs: a mission propagated once, its output points as NumPy arrays."""

import datetime as _datetime
import os as _os
import warnings as _warnings
import functools as _functools
from dataclasses import dataclass as _dataclass

import numpy as _np

from . import _tavo

# The first day of the Gregorian calendar, as a Julian date: the program's
# calendar is the Julian one before it, Python's is Gregorian throughout.
_GREGORIAN_START_JD = 2299160.5


def _read_only(array):
    array.flags.writeable = False
    return array


def field_name(column):
    """The field of a table column in the structured arrays: its name in
    the program's catalogue of columns, lower case, with an underscore for
    every run of characters that are not letters or digits
    ("right ascension of the ascending node" -> "right_ascension_of_the_ascending_node")."""
    import re

    return re.sub(r"[^a-z0-9]+", "_", column.lower()).strip("_")


class DataWarning(UserWarning):
    """A data file the run needs was not found (its gravity file, ATMOS76.DAT
    for the U.S. 1976 drag), or its atmosphere model is neither: the run went
    on without that part of its force model, as `tavo run` does and says."""


@_dataclass(frozen=True)
class Event:
    """One reported event of an event-mode run.

    row: its row in the run's arrays (and tables); time: seconds since the
    epoch; days: days since the epoch, as the tables print it; code: the
    mission's event code (1..15); text: the event type as the tables name it
    ("Entrance", "Exit", "Rise", "Set"; empty for codes without one);
    falling: whether the event function fell through zero (an entrance, a
    set); utc: the time as a datetime on the run's clock (None outside
    Python's calendar).
    """

    row: int
    time: float
    days: float
    code: int
    text: str
    falling: bool
    utc: object


class Events(list):
    """The events of a run, in the order they were found."""

    def to_pandas(self):
        """The events as a pandas DataFrame, one row an event (pandas must be installed)."""
        import pandas

        columns = ["row", "time", "days", "code", "text", "falling", "utc"]
        return pandas.DataFrame([[getattr(e, c) for c in columns] for e in self], columns=columns)


class EventSummaries(list):
    """The event summaries of a run, one dict a pair of events, with the
    columns of `tavo run --events` (start_utc, start_days, end_days,
    duration_s, peak_elevation_deg, ...): numbers as floats, times as the
    ISO texts of the file, an empty side as None."""

    def to_pandas(self):
        """The summaries as a pandas DataFrame (pandas must be installed)."""
        import pandas

        return pandas.DataFrame(list(self), columns=self.columns)


def _summary_value(column, text):
    if text == "":
        return None
    if column in ("event", "note") or column.endswith("_utc"):
        return text
    return float(text)


class Run:
    """One run of a mission, kept whole: its output points as NumPy arrays,
    and the tables and exports `tavo run` would write, written when asked.

    The rows are those of the tables: in fixed-step mode the epoch and every
    print time, in event mode every reported event. Times are seconds since
    the epoch; states km and km/s in the run's inertial frame (the classic
    models: the true equator and equinox of 0 h UTC of the epoch date, held
    fixed; the modern models: the GCRF).
    """

    def __init__(self, core, mission):
        self._core = core
        self.mission = mission

    def __repr__(self):
        return f"<tavo.Run of {self.mission.name}: {len(self.times)} rows, {self.end}>"

    @_functools.cached_property
    def times(self):
        """Seconds since the epoch of every row, shape (N,)."""
        return _read_only(self._core.times)

    @_functools.cached_property
    def states(self):
        """Position (km) and velocity (km/s) of every row, shape (N, 6)."""
        return _read_only(self._core.states)

    def table(self, number):
        """The columns of output table `number` (1..6) at every row, as the
        table prints them (angles in degrees, km, km/s) but to the full
        precision of a double: a structured array whose first field is
        time_since_the_epoch (days), then one field per column
        (field_name of the program's column names), and event_type (str)
        where the table's rows carry an event type. Its dtype's metadata
        holds the units: dtype.metadata["units"][field]; and the table's name,
        dtype.metadata["table"]. Any table, whether the mission writes it or not."""
        name, values, columns, units, events = self._core.table(number)
        fields = [field_name(c) for c in columns]
        layout = [(f, "f8") for f in fields]
        if events is not None:
            layout.append(("event_type", "U12"))
        dtype = _np.dtype(layout, metadata={"table": name, "units": dict(zip(fields, units))})
        array = _np.empty(len(values), dtype=dtype)
        for k, f in enumerate(fields):
            array[f] = values[:, k]
        if events is not None:
            array["event_type"] = [e.strip() for e in events]
        return _read_only(array)

    @_functools.cached_property
    def epoch(self):
        """The epoch as a datetime (UTC as the run counts it), None outside Python's calendar."""
        year, month, day, seconds, julian_date = self._core.epoch
        if not 1 <= year <= 9999 or julian_date < _GREGORIAN_START_JD:
            return None
        return _datetime.datetime(year, month, day) + _datetime.timedelta(seconds=seconds)

    @_functools.cached_property
    def datetimes(self):
        """The time of every row as numpy.datetime64 (microseconds), on the
        run's clock: days of 86400 s from the epoch, as the tables count them."""
        if self.epoch is None:
            raise ValueError("the run's dates lie outside Python's calendar")
        offsets = _np.round(self.times * 1e6).astype("timedelta64[us]")
        return _read_only(_np.datetime64(self.epoch, "us") + offsets)

    @_functools.cached_property
    def events(self):
        """The reported events (event mode), an Events list of Event."""
        epoch = self.epoch
        code = self._core.event_code
        events = Events()
        for row, text, falling in self._core.events:
            t = float(self.times[row])
            utc = epoch + _datetime.timedelta(seconds=t) if epoch is not None else None
            events.append(Event(row, t, t / 86400.0, code, text.strip(), falling, utc))
        return events

    @_functools.cached_property
    def event_summaries(self):
        """The reported events paired as `tavo run --events` pairs them (a
        shadow's entrance and exit with its umbra, a pass from rise to set
        with its peak, ...): an EventSummaries list of dicts."""
        import csv

        rows = list(csv.reader(self._core.event_summary_text.splitlines()))
        summaries = EventSummaries()
        summaries.columns = rows[0]
        for row in rows[1:]:
            summaries.append({c: _summary_value(c, v) for c, v in zip(rows[0], row)})
        return summaries

    def write_tables(self):
        """Writes the tables the mission enables, under the names it gives
        them (relative to the current folder), as `tavo run` writes them;
        returns the names written. Raises OutputError naming the file."""
        return self._core.write_tables()

    def write_oem(self, path, frame="GCRF", step=None, object_id=None):
        """Writes the run's ephemeris as a CCSDS OEM (as `tavo run --oem`):
        frame "GCRF", "EME2000" or "TOD"; the output points, or a state every
        step seconds; OBJECT_ID object_id (default: the mission's name).
        Written whole: a failure leaves the file that was there."""
        self._core.write_oem(path, frame.upper(), step, object_id)

    def write_events(self, path):
        """Writes the event summaries CSV (as `tavo run --events`), whole."""
        self._core.write_events(path)


def _told(name, doc):
    """A property that gives what the module says of the run."""
    return property(lambda run: getattr(run._core, name), doc=doc)


for _name, _doc in [
    ("end", 'How the run ended: "final time", "reached ground", "stopped" (a stop after its start).'),
    ("message", "The program's sentence of a run that failed; empty otherwise."),
    ("warnings", "What the run used instead of a data file that was not found, one line each, as `tavo run` "
                 "warns (also given as DataWarning)."),
    ("models", 'The model set the run had: "classic" or "modern".'),
    ("event_mode", "Whether the run searched for events (its rows are the events)."),
    ("derivative_evaluations", "Derivative evaluations of every integration of the run, refinements included."),
    ("accepted_steps", "Integration steps of the run, refinements included."),
    ("rejected_steps", "Steps tried again with a smaller size."),
]:
    setattr(Run, _name, _told(_name, _doc))


def _table_property(number, doc):
    """A table's structured array, made when first asked for."""
    made = _functools.cached_property(lambda run: run.table(number))
    made.__doc__ = doc
    return made


for _number, _name, _doc in [
    (1, "elements", "Table 1, the orbital elements (osculating, or mean in a mean run): see table()."),
    (2, "ground_track", "Table 2, the ground track: geodetic latitude, east longitude, altitudes; see table()."),
    (3, "state_vector", "Table 3, the state vector of the reported elements with its magnitudes; see table()."),
    (4, "shadow", "Table 4, the shadow geometry; see table()."),
    (5, "site", "Table 5, the ground-site geometry; see table()."),
    (6, "sensor", "Table 6, the Sun/Moon sensor geometry; see table()."),
]:
    _property = _table_property(_number, _doc)
    setattr(Run, _name, _property)
    _property.__set_name__(Run, _name)


def run(mission, models="classic", progress=None, eop=None):
    """Runs a mission (a Mission, or the path of a mission file) and returns its Run.

    Nothing is written. The GIL is released while the run goes, so threads
    run missions side by side. progress, when given, is called now and then
    (about ten times a second, in the calling thread) with the fraction of
    the simulated span done (0..1), and once with 1.0 at the end; an
    exception it raises stops the run and is raised again. Ctrl+C stops the
    run with KeyboardInterrupt (in a thread that is not the main one too,
    while Python's SIGINT handler is the default one).

    models: "classic", the program's own models (its time, frame, Sun and
    Moon series), or "modern" (TT, GCRF, the IAU 2006/2000A Earth
    orientation, ERFA's Sun and Moon), as `tavo run --models=`; eop: for the
    modern models, an Earth orientation file (IERS finals2000A) for UT1 - UTC
    and the pole, as `--eop=` (read once, again when it changes).
    Raises MissionError for a mission that cannot be read, RunError for a run
    that fails (its run attribute holds what it reached). A gravity file or
    ATMOS76.DAT that is not found is no error: the run goes on without the
    field or the drag, as `tavo run` does, and warns (DataWarning).
    """
    from ._missions import Mission

    if not isinstance(mission, Mission):
        mission = Mission.read(mission)
    try:
        core = _tavo.run(mission._core, models, None if eop is None else _os.fspath(eop), progress)
    except _tavo.RunError as error:
        error.run = Run(error.run, mission)
        raise
    for line in core.warnings:
        _warnings.warn(f"{mission.name}: {line}", DataWarning, stacklevel=2)
    return Run(core, mission)
