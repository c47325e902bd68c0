# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Missions from two-line element sets: the run starts on SGP4's state at
the TLE's epoch, in the run's frame, and drifts from SGP4 as far as the
docstring of Mission.from_tle says."""

import math
import sys

import numpy as np
import pytest

import tavo
from conftest import SOURCE_DIR

erfa = pytest.importorskip("erfa")
pytest.importorskip("sgp4")
from tavo._tle import TleStart  # noqa: E402

sys.path.insert(0, str(SOURCE_DIR / "docs"))
import python_tle_drift  # noqa: E402

ISS = python_tle_drift.ISS


@pytest.mark.parametrize("models", ["classic", "modern"])
def test_the_run_starts_on_sgp4_s_state_with_the_tle_s_ground_track(folder, models):
    mission = tavo.Mission.from_tle(*ISS, template=tavo.Mission.read("LEO40.IN"), models=models)
    assert mission.epochDate == (12, 9, 2019) and mission.initialElementsKind == "OSCULATING"
    hours, minutes, seconds = mission.epochTimeOfDay
    assert (hours, minutes) == (16, 38) and seconds == pytest.approx(29.363424, abs=5e-7)
    start = TleStart(*ISS, models=models)
    run = tavo.run(mission, models=models)
    # The elements are written with 17 digits: the state comes back to
    # micrometres.
    assert np.abs(run.states[0] - start.state).max() < 1e-9
    # The frame on its own: SGP4's TEME turned into the Earth's axes by
    # Greenwich mean sidereal time (IAU 1982, UT1 = UTC, no polar motion)
    # gives the ground point that the run's own Earth rotation gives. Both
    # Earths' rotations agree to about 3 m here (the classic one advances
    # the apparent sidereal angle of 0 h at a fixed rate), the two ellipsoids
    # to under a metre: 1e-4 degrees is 11 m. A frame turned by the
    # equation of the equinoxes the wrong way is 0.009 degrees off, GCRF
    # taken for the run's frame (or the other way round) some 0.3 degrees.
    gmst = erfa.gmst82(*start.epoch_jd)
    earth_fixed = erfa.rz(gmst, np.eye(3)) @ start.teme[:3]
    longitude, latitude, _ = erfa.gc2gd(1, earth_fixed * 1000.0)
    track = run.ground_track[0]
    assert track["geodetic_latitude"] == pytest.approx(math.degrees(latitude), abs=1e-4)
    assert track["east_longitude"] == pytest.approx(math.degrees(longitude) % 360.0, abs=1e-4)


def test_the_run_drifts_from_sgp4_as_far_as_the_docstring_says(folder):
    hours, distance, radial, along, cross = python_tle_drift.drift("LEO40.IN")
    at = {h: d for h, d in zip(np.round(hours, 6), distance)}
    assert at[1.0] == pytest.approx(0.7, abs=0.05)
    assert at[12.0] == pytest.approx(12.0, abs=0.5)
    assert at[24.0] == pytest.approx(28.0, abs=1.0)
    assert np.all(np.abs(along[1:]) > 0.9 * distance[1:] - 0.5)  # nearly all along the track
    assert "28 km after a day" in tavo.Mission.from_tle.__doc__


def test_tles_and_model_sets_that_give_no_start_are_refused(folder):
    with pytest.raises(ValueError, match=r"^models must be one of 'classic', 'modern', found 'new'$"):
        tavo.Mission.from_tle(*ISS, models="new")
    # A mean motion that puts the orbit below the surface (its checksum made
    # anew): SGP4 says so.
    decayed = ISS[1][:52] + "17.50103472" + ISS[1][63:68]
    decayed += str((sum(int(c) for c in decayed if c.isdigit()) + decayed.count("-")) % 10)
    with pytest.raises(ValueError, match=r"^SGP4 cannot give the TLE.s state: mrt is less than 1.0"):
        tavo.Mission.from_tle(ISS[0], decayed)
    # A digit changed on its way (the inclination 51.6439 as 51.6489): the
    # checksum of column 69 no longer fits, and SGP4 took the line as it was.
    damaged = ISS[1].replace("51.6439", "51.6489")
    assert damaged != ISS[1]
    with pytest.raises(ValueError, match=r"^TLE line 2 has the checksum \d in column 69, but its columns 1-68 give \d: "
                                         r"the line is damaged$"):
        tavo.Mission.from_tle(ISS[0], damaged)
    with pytest.raises(TypeError, match=r"^TLE line 1 must be a str, not NoneType$"):
        tavo.Mission.from_tle(None, ISS[1])
