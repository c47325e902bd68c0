# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""The worked example of docs/PYTHON.md: a day of LEO40's ground track with
the stretches of it in the Earth's shadow, and the eclipse intervals (the
penumbra, the umbra inside it) against time, with Matplotlib. Writes the
picture docs/python_ground_track.png shows (or the file named).

    cd ~/tavo-missions && PYTHONPATH=.../build/python /usr/bin/python3 .../docs/python_ground_track.py [PICTURE.png]
"""

import datetime
import sys

import matplotlib

matplotlib.use("Agg")  # a file, no display
import matplotlib.pyplot as plt
import numpy as np

import tavo

mission = tavo.Mission.read("LEO40.IN")
mission.printStepMinutes = 0.5  # a row every 30 s: a smooth track
track = tavo.run(mission)

# The same orbit in event mode: the Earth's shadow (event code 11), every
# entrance and exit reported (the print step's whole part in event mode).
shadow = mission.copy()
shadow.set(printMode="EVENT", eventCode=11, printStepMinutes=1.0)
eclipses = tavo.run(shadow).event_summaries  # entrance to exit, with the umbra


def hours_of(utc):
    """Hours since the epoch of an ISO time of the summaries ("...Z")."""
    return (datetime.datetime.fromisoformat(utc.rstrip("Z")) - track.epoch).total_seconds() / 3600.0


ground = track.ground_track
longitude = (ground["east_longitude"] + 180.0) % 360.0 - 180.0
latitude = ground["geodetic_latitude"]
hours = track.times / 3600.0
end_hours = hours[-1]
intervals = [(e["start_days"] * 24.0 if e["start_days"] is not None else 0.0,
              e["end_days"] * 24.0 if e["end_days"] is not None else end_hours,
              e["umbra_start_utc"], e["umbra_end_utc"]) for e in eclipses]
dark = np.zeros(len(hours), dtype=bool)
for start, end, _, _ in intervals:
    dark |= (hours >= start) & (hours <= end)

figure, (top, bottom) = plt.subplots(2, 1, figsize=(10, 7.5), gridspec_kw={"height_ratios": [3, 1]})
# The track, cut where it crosses the date line.
for piece in np.split(np.arange(len(hours)), np.flatnonzero(np.abs(np.diff(longitude)) > 180.0) + 1):
    top.plot(longitude[piece], latitude[piece], color="tab:blue", linewidth=0.8)
top.scatter(longitude[dark], latitude[dark], s=3, color="black", zorder=3, label="in the Earth's shadow")
top.plot((mission.siteLongitude + 180.0) % 360.0 - 180.0, mission.siteLatitude, "r^", label="ground site")
top.set(xlim=(-180, 180), ylim=(-90, 90), xticks=range(-180, 181, 60), yticks=range(-90, 91, 30),
        xlabel="east longitude (deg)", ylabel="geodetic latitude (deg)",
        title=f"{mission.name}: ground track over {mission.durationDays:g} day from {track.epoch:%Y-%m-%d %H:%M} UTC")
top.grid(alpha=0.3)
top.legend(loc="lower left")

for start, end, umbra_start, umbra_end in intervals:
    bottom.broken_barh([(start, end - start)], (0.5, 1.0), color="0.6")
    if umbra_start and umbra_end:
        first, last = hours_of(umbra_start), hours_of(umbra_end)
        bottom.broken_barh([(first, last - first)], (0.5, 1.0), color="0.15")
bottom.set(xlim=(0, end_hours), ylim=(0, 2), yticks=[], xlabel="hours since the epoch",
           title=f"{len(intervals)} eclipses: penumbra (grey), umbra (black)")
figure.tight_layout()
figure.savefig(sys.argv[1] if len(sys.argv) > 1 else "python_ground_track.png", dpi=100)
