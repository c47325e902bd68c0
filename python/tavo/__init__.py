# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""TAVO from Python: missions, runs, tables and events as NumPy arrays.

A thin layer over the program's own C++ (the mission reader, the set-up,
the propagation, the table writers and the exports): nothing is computed
twice, and what a run writes is what ``tavo run`` writes.

    import tavo
    m = tavo.Mission.read("LEO40.IN")  # every field by name, with units (tavo.FIELDS)
    m.days = 3.0; m.drag = True
    run = tavo.run(m, models="classic")  # no files written unless asked
    run.times, run.states                # (N,) s since the epoch; (N, 6) km, km/s
    run.elements, run.ground_track       # structured arrays with the tables' columns and units
    run.events                           # list of events; .to_pandas()
    run.write_tables(); run.write_oem("leo.oem", frame="GCRF")
    m2 = tavo.Mission.from_tle(line1, line2, template=m)
"""

from ._tavo import Error, MissionError, OutputError, RunError, __version__
from ._missions import ALIASES, FIELDS, Field, Mission, field
from ._runs import DataWarning, Event, Events, EventSummaries, Run, run

__all__ = ["ALIASES", "DataWarning", "Error", "Event", "Events", "EventSummaries", "FIELDS", "Field", "field", "Mission", "MissionError", "OutputError", "Run", "RunError", "run",
           "__version__"]
