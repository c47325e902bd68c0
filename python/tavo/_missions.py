# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Missions: the fixed-template mission files of TAVO, every value by name."""

import numbers as _numbers
import os as _os
from dataclasses import dataclass as _dataclass

from . import _tavo


@_dataclass(frozen=True)
class Field:
    """A value of the mission template, as the program's catalogue of
    mission fields (and `tavo sweep --fields`) names it.

    name: the field's name; line: its line of the template; part: 0 for the
    whole line, k for the k-th of its `parts` comma-separated values; kind:
    "number", "whole number", "keyword" (a word that selects, `keyword`,
    anything else the alternative) or "file name"; unit: "" for none;
    meaning: one line; range: what the reader refuses besides the kind, in
    words ("" for nothing).
    """

    name: str
    line: int
    part: int
    parts: int
    kind: str
    keyword: str
    unit: str
    meaning: str
    range: str


FIELDS = tuple(Field(*row) for row in _tavo.mission_fields())
_BY_NAME = {f.name: f for f in FIELDS}

# Short names of some fields: a switch without "Enabled" (drag for
# dragEnabled, outputFile1 for outputFile1Enabled) and days for durationDays.
ALIASES = {f.name[: -len("Enabled")]: f.name for f in FIELDS if f.name.endswith("Enabled")}
ALIASES["days"] = "durationDays"


def field(name):
    """The Field of a name (a catalogue name, any letter case, or an alias)."""
    canonical = ALIASES.get(name, name)
    found = _BY_NAME.get(canonical) or next((f for f in FIELDS if f.name.lower() == canonical.lower()), None)
    if found is None:
        raise KeyError(f"{name!r} is no field of a mission (tavo.FIELDS lists them)")
    return found


def _text_of(f, value):
    """The text a value stands as on its line."""
    if isinstance(value, bool):
        if f.kind != "keyword" or f.keyword != "YES":
            raise TypeError(f"{f.name} takes a {f.kind}, not True or False")
        return "YES" if value else "NO"
    if f.kind == "keyword" and isinstance(value, _numbers.Number):
        # A number's text is no keyword: 1 would read as the alternative (NO).
        switch = "True or False, " if f.keyword == "YES" else ""
        raise TypeError(f"{f.name} takes a keyword ({switch}a word: {f.keyword} selects), not {type(value).__name__}")
    if isinstance(value, (tuple, list)):
        if f.part != 0 or f.parts == 1:
            raise TypeError(f"{f.name} takes one value, not {len(value)}")
        return ", ".join(_text_of(Field(f.name, f.line, 1, f.parts, f.kind, f.keyword, f.unit, f.meaning, f.range), v)
                         for v in value)
    if isinstance(value, str):
        return value
    if isinstance(value, _os.PathLike):
        return _os.fsdecode(value)
    # Numbers (NumPy's too) as the shortest text that reads back as the same double.
    if isinstance(value, _numbers.Integral):
        return str(int(value))
    if isinstance(value, _numbers.Real):
        return repr(float(value))
    raise TypeError(f"{f.name} takes a {f.kind}, not {type(value).__name__}")


class Mission:
    """A mission file (*.IN): the fixed 218-line template, every value by
    the name `tavo sweep --fields` gives it, as an attribute or an item:

        m = tavo.Mission.read("LEO40.IN")
        m.durationDays = 3.0          # or m.days, m["durationDays"]
        m.dragEnabled = True          # or m.drag: YES or NO on its line
        m.epochDate = (1, 5, 1994)    # a line of several values, or one of them: m.epochYear

    Numbers come back as float, whole numbers as int, the YES switches as
    bool, other keywords and file names as str, a line of several values as
    a tuple. A value is written into the mission's text where the template
    has it, and the mission is read again by the program's reader: a value
    the reader refuses raises MissionError (a ValueError) with the reader's
    message, naming the field, the file, the line and what it expects, and
    the mission stays as it was. tavo.FIELDS gives each field's line, kind,
    unit, meaning and range.

    Mission() is a mission of default values (a 400 km circular orbit at
    51.6 degrees over a day, printed every 10 minutes, the 8 x 8 field of
    EGM96.GRV, no other force, no table written); Mission.read a file;
    written back, a mission is the bytes it was read from, with the values
    set replaced.
    """

    def __init__(self, core=None):
        object.__setattr__(self, "_core", core if core is not None else _tavo.Mission.default())

    @classmethod
    def read(cls, path):
        """Reads a mission file; relative names in it (the gravity file) are
        taken from the current folder, then from the installed data folder,
        as `tavo run` does. Raises MissionError with the reader's message."""
        return cls(_tavo.Mission.read(_os.fspath(path)))

    def copy(self):
        """A mission of its own with the same text and values."""
        return Mission(self._core.copy())

    @property
    def name(self):
        """The name messages and the tables' headers give the mission: its file as it was given."""
        return self._core.name

    @property
    def text(self):
        """The mission file's bytes."""
        return self._core.text

    def write(self, path):
        """Writes the mission file at path, whole (a failure leaves the file
        that was there); `tavo run` reads it as this mission. Never over the
        data files its run reads (its gravity file, ATMOS76.DAT): OutputError."""
        self._core.write(_os.fspath(path))

    def set(self, **values):
        """Sets several fields at once (read again once, after all are set):
        m.set(eccentricity=0.01, inclination=98.0)."""
        self._core.set([(field(name).name, _text_of(field(name), value)) for name, value in values.items()])

    def fields(self):
        """Every field's value, by name, in the order of the template."""
        return {f.name: self._core.get(f.name) for f in FIELDS}

    def elements_of_state(self, state):
        """The osculating elements (a km, e, i, w, raan, nu degrees) of a state
        (km, km/s, the run's inertial frame) at the epoch, with the
        mission's constants (mu, the Earth)."""
        return self._core.elements_of_state([float(x) for x in state])

    def __getitem__(self, name):
        return self._core.get(field(name).name)

    def __setitem__(self, name, value):
        f = field(name)
        self._core.set([(f.name, _text_of(f, value))])

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        try:
            f = field(name)
        except KeyError as error:
            raise AttributeError(str(error.args[0])) from None
        return self._core.get(f.name)

    def __setattr__(self, name, value):
        try:
            f = field(name)
        except KeyError:
            if name in type(self).__dict__ or name.startswith("_"):
                raise AttributeError(f"can't set attribute {name!r}") from None
            raise AttributeError(f"{name!r} is no field of a mission (tavo.FIELDS lists them)") from None
        self._core.set([(f.name, _text_of(f, value))])

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(_BY_NAME) | set(ALIASES))

    def __repr__(self):
        return f"<tavo.Mission {self.name}>"

    @classmethod
    def from_tle(cls, line1, line2, template=None, models="classic"):
        """A mission that starts from a two-line element set: the template
        (default: Mission()) with its epoch set to the TLE's (UTC, to the
        microsecond) and its initial orbit to the osculating elements of the
        state SGP4 gives at that epoch (python3-sgp4), turned from TEME into
        the inertial frame of a run of the model set `models` with ERFA
        (python3-erfa): the true equator and equinox of 0 h UTC of the epoch
        date for the classic models, the GCRF for the modern ones. The
        elements are computed with the template's gravitational parameter.

        A TLE's elements are SGP4's mean elements, of its own theory; they
        are not the osculating elements this program integrates, and are
        never written into the mission as such: what is taken is SGP4's
        state at the epoch, so that the run starts on it (to a micrometre).
        From there the two orbits drift apart, by the difference between
        SGP4's theory and the template's force model. Measured for the ISS
        TLE of 2019-12-09 (epoch 16:38:29 UTC) with LEO40.IN as the
        template (40 x 40 field, drag of its own spacecraft, Sun, Moon,
        radiation pressure): 0.7 km after an hour, 12 km after 12 hours,
        28 km after a day, nearly all of it along the track; without drag
        and radiation pressure 15.6 km after a day, and with the field cut
        to J2 and no Sun or Moon 1.0 km: the rest comes from what SGP4's
        theory leaves out or models its own way (the field's higher terms,
        drag by the TLE's B* rather than the template's spacecraft).
        docs/python_tle_drift.py measures it. A run from a TLE follows SGP4
        for hours, not days.
        """
        from ._tle import TleStart

        mission = (template or Mission()).copy()
        start = TleStart(line1, line2, models)
        year, month, day, hours, minutes, seconds = start.epoch
        a, e, i, w, raan, nu = mission.elements_of_state(start.state)
        mission.set(epochDate=(month, day, year), epochTimeOfDay=(hours, minutes, seconds),
                    initialElementsKind="OSCULATING", semimajorAxis=a, eccentricity=e, inclination=i,
                    argumentOfPerigee=w, raan=raan, trueAnomaly=nu)
        return mission
