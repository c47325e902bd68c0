"""Start states from two-line element sets: SGP4 (python3-sgp4) gives the
state at the TLE's epoch in TEME, ERFA (python3-erfa) turns it into a run's
inertial frame."""

import numpy as _np

# The inertial frames of the model sets: the classic models hold the true
# equator and equinox of 0 h UTC of the epoch date fixed for the whole run.
_FRAMES = ("classic",)


def _tt(erfa, jd1, jd2):
    """The TT instant (two-part Julian date) of a UTC one."""
    tai1, tai2 = erfa.utctai(jd1, jd2)
    return erfa.taitt(tai1, tai2)


def teme_to_run_frame(jd1, jd2, models="classic"):
    """The rotation (3 x 3) from TEME at the UTC instant jd1 + jd2 into the
    inertial frame of a run whose epoch is that instant.

    TEME is the frame of SGP4: the true equator of date with its x axis at
    the mean equinox, so it turns into the true equator and equinox of date
    by the equation of the equinoxes; the true equator and equinox of the
    instant turns into GCRS by IAU 2006/2000A precession-nutation, and that
    into the run's frame (the true equator and equinox of 0 h UTC of the
    epoch date) the same way. The IAU 2000A equation of the equinoxes stands
    in for the 1982 one SGP4's TEME was made with: they differ by
    milliarcseconds, millimetres on a low orbit.
    """
    import erfa

    if models not in _FRAMES:
        raise ValueError(f'models must be one of {", ".join(map(repr, _FRAMES))}, found {models!r}')
    tt = _tt(erfa, jd1, jd2)
    # 0 h UTC of the epoch's date: the frame's instant.
    year, month, day, _ = erfa.d2dtf("UTC", 6, jd1, jd2)
    day1, day2 = erfa.dtf2d("UTC", year, month, day, 0, 0, 0.0)
    frame_tt = _tt(erfa, day1, day2)
    teme_to_tod = erfa.rz(-erfa.ee06a(*tt), _np.eye(3))
    tod_to_gcrs = erfa.pnm06a(*tt).T
    return erfa.pnm06a(*frame_tt) @ tod_to_gcrs @ teme_to_tod


def tle_start(line1, line2, models="classic"):
    """The TLE's epoch and its state there: ((year, month, day, hours,
    minutes, seconds) of UTC, state (6,) km and km/s in the run's inertial
    frame, state (6,) in TEME)."""
    from sgp4.api import SGP4_ERRORS, Satrec
    import erfa

    satellite = Satrec.twoline2rv(line1, line2)
    # The epoch to the microsecond, as the mission writes it; the state is
    # SGP4's at that very instant.
    year, month, day, (hours, minutes, seconds, micro) = erfa.d2dtf(
        "UTC", 6, satellite.jdsatepoch, satellite.jdsatepochF)
    jd1, jd2 = erfa.dtf2d("UTC", year, month, day, hours, minutes, seconds + micro * 1e-6)
    error, position, velocity = satellite.sgp4(jd1, jd2)
    if error != 0:
        raise ValueError(f"SGP4 cannot give the TLE's state at its epoch: {SGP4_ERRORS.get(error, error)}")
    teme = _np.array([*position, *velocity])
    rotation = teme_to_run_frame(jd1, jd2, models)
    state = _np.concatenate([rotation @ teme[:3], rotation @ teme[3:]])
    return (int(year), int(month), int(day), int(hours), int(minutes), seconds + micro * 1e-6), state, teme
