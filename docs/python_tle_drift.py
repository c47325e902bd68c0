# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""How far a run from a TLE drifts from SGP4: the ISS TLE of 2019-12-09,
started with tavo.Mission.from_tle from LEO40.IN as the template (its 40 x
40 field, the drag of its own spacecraft, Sun, Moon, radiation pressure),
run over a day printed every 10 minutes, against SGP4's states at the same
times in the same frame. Prints the distance between the two, and its
radial, along-track and cross-track parts, every few hours.

    cd ~/tavo-missions && PYTHONPATH=.../build/python /usr/bin/python3 .../docs/python_tle_drift.py
"""

import sys

import numpy as np

import tavo
from tavo._tle import TleStart

ISS = ("1 25544U 98067A   19343.69339541  .00001764  00000-0  38792-4 0  9991",
       "2 25544  51.6439 211.2001 0007417  17.6667  85.6398 15.50103472202482")


def drift(template="LEO40.IN", tle=ISS, days=1.0):
    """(hours, distance, radial, along-track, cross-track): the run's
    position less SGP4's, km, at every print time."""
    mission = tavo.Mission.from_tle(*tle, template=tavo.Mission.read(template))
    mission.set(durationDays=days, printStepMinutes=10.0)
    run = tavo.run(mission)
    sgp4 = TleStart(*tle).states_at(run.times)
    difference = run.states[:, :3] - sgp4[:, :3]
    radial = sgp4[:, :3] / np.linalg.norm(sgp4[:, :3], axis=1)[:, None]
    normal = np.cross(sgp4[:, :3], sgp4[:, 3:])
    normal /= np.linalg.norm(normal, axis=1)[:, None]
    along = np.cross(normal, radial)
    parts = [np.einsum("ij,ij->i", difference, axis) for axis in (radial, along, normal)]
    return run.times / 3600.0, np.linalg.norm(difference, axis=1), *parts


if __name__ == "__main__":
    hours, distance, radial, along, cross = drift(*sys.argv[1:2])
    print(" hours   distance km   radial km    along km    cross km")
    for k in range(0, len(hours), 6):
        print(f"{hours[k]:6.1f} {distance[k]:12.4f} {radial[k]:11.4f} {along[k]:11.4f} {cross[k]:11.4f}")
