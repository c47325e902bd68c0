"""TAVO from Python: missions, runs, tables and events as NumPy arrays.

A thin layer over the program's own C++ (the mission reader, the set-up,
the propagation, the table writers and the exports): nothing is computed
twice, and what a run writes is what ``tavo run`` writes.

    import tavo
    m = tavo.Mission.read("LEO40.IN")
    run = tavo.run(m)
    run.times, run.states            # (N,) s since the epoch; (N, 6) km, km/s
    run.write_tables(); run.write_oem("leo.oem", frame="GCRF")
"""

from ._tavo import Error, MissionError, OutputError, RunError, __version__
from ._missions import Mission
from ._runs import Event, Events, EventSummaries, Run, run

__all__ = ["Error", "Event", "Events", "EventSummaries", "Mission", "MissionError", "OutputError", "Run", "RunError", "run",
           "__version__"]
