# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Start states from two-line element sets: SGP4 (python3-sgp4) gives the
state at the TLE's epoch in TEME, ERFA (python3-erfa) turns it into a run's
inertial frame."""

import numpy as _np

# The model sets, by their inertial frames: the classic models hold the true
# equator and equinox of 0 h UTC of the epoch date fixed for the whole run,
# the modern ones integrate in the GCRF.
_MODEL_SETS = ("classic", "modern")


def _tt(erfa, jd1, jd2):
    """The TT instant (two-part Julian date) of a UTC one."""
    tai1, tai2 = erfa.utctai(jd1, jd2)
    return erfa.taitt(tai1, tai2)


def _day_start(erfa, jd1, jd2):
    """0 h UTC of the date of a UTC instant, as a two-part Julian date."""
    year, month, day, _ = erfa.d2dtf("UTC", 6, jd1, jd2)
    return erfa.dtf2d("UTC", year, month, day, 0, 0, 0.0)


def teme_rotation(jd1, jd2, epoch1, epoch2, models="classic"):
    """The rotation (3 x 3) from TEME at the UTC instant jd1 + jd2 into the
    inertial frame of a run of the model set `models` whose epoch is the UTC
    instant epoch1 + epoch2.

    TEME is the frame of SGP4: the true equator of date with its x axis at
    the mean equinox, so it turns into the true equator and equinox of date
    by the equation of the equinoxes; the true equator and equinox of the
    instant turns into GCRS by IAU 2006/2000A precession-nutation, and that
    into the classic run's frame (the true equator and equinox of 0 h UTC of
    the epoch date) the same way; the modern run's frame is the GCRS. The IAU 2000A equation of the equinoxes stands
    in for the 1982 one SGP4's TEME was made with: they differ by
    milliarcseconds, millimetres on a low orbit.
    """
    import erfa

    if models not in _MODEL_SETS:
        raise ValueError(f'models must be one of {", ".join(map(repr, _MODEL_SETS))}, found {models!r}')
    tt = _tt(erfa, jd1, jd2)
    teme_to_tod = erfa.rz(-erfa.ee06a(*tt), _np.eye(3))
    tod_to_gcrs = erfa.pnm06a(*tt).T
    if models == "modern":
        return tod_to_gcrs @ teme_to_tod
    frame_tt = _tt(erfa, *_day_start(erfa, epoch1, epoch2))
    return erfa.pnm06a(*frame_tt) @ tod_to_gcrs @ teme_to_tod


def _rotated(rotation, teme):
    return _np.concatenate([rotation @ teme[:3], rotation @ teme[3:]])


def _checksum(line):
    """The checksum of a TLE line: its digits of columns 1-68 added, a minus sign counting 1, modulo 10."""
    return (sum(int(c) for c in line[:68] if c.isdigit()) + line[:68].count("-")) % 10


def _checked(number, line):
    """The line, refused when its checksum (column 69) is not the one its
    columns give: a digit changed on its way (SGP4 does not look)."""
    if not isinstance(line, str):
        raise TypeError(f"TLE line {number} must be a str, not {type(line).__name__}")
    text = line.rstrip()
    if len(text) >= 69 and text[68].isdigit() and int(text[68]) != _checksum(text):
        raise ValueError(f"TLE line {number} has the checksum {text[68]} in column 69, but its columns 1-68 give "
                         f"{_checksum(text)}: the line is damaged")
    return line


class TleStart:
    """The state a TLE gives at its epoch, in the frame of a run from there.

    epoch: (year, month, day, hours, minutes, seconds) of UTC, to the
    microsecond; epoch_jd: the same as a two-part Julian date of UTC;
    teme: SGP4's state there (km, km/s); state: the same in the run's frame.
    states_at(seconds): SGP4's states that many seconds after the epoch, in
    the run's frame (N, 6), to compare a run with.
    """

    def __init__(self, line1, line2, models="classic"):
        from sgp4.api import Satrec
        import erfa

        self._satellite = Satrec.twoline2rv(_checked(1, line1), _checked(2, line2))
        self._models = models
        # The epoch to the microsecond, as the mission writes it; the state
        # is SGP4's at that very instant.
        year, month, day, (hours, minutes, seconds, micro) = erfa.d2dtf(
            "UTC", 6, self._satellite.jdsatepoch, self._satellite.jdsatepochF)
        self.epoch = (int(year), int(month), int(day), int(hours), int(minutes), seconds + micro * 1e-6)
        self.epoch_jd = erfa.dtf2d("UTC", year, month, day, hours, minutes, seconds + micro * 1e-6)
        self.teme = self._teme_at(*self.epoch_jd)
        self.state = _rotated(teme_rotation(*self.epoch_jd, *self.epoch_jd, models), self.teme)

    def _teme_at(self, jd1, jd2):
        from sgp4.api import SGP4_ERRORS

        error, position, velocity = self._satellite.sgp4(jd1, jd2)
        if error != 0:
            raise ValueError(f"SGP4 cannot give the TLE's state: {SGP4_ERRORS.get(error, error)}")
        return _np.array([*position, *velocity])

    def states_at(self, seconds):
        states = []
        for t in _np.atleast_1d(seconds):
            jd1, jd2 = self.epoch_jd[0], self.epoch_jd[1] + float(t) / 86400.0
            rotation = teme_rotation(jd1, jd2, *self.epoch_jd, self._models)
            states.append(_rotated(rotation, self._teme_at(jd1, jd2)))
        return _np.array(states)
