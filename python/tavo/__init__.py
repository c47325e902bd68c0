"""TAVO from Python: missions, runs, tables and events as NumPy arrays.

A thin layer over the program's own C++ (the mission reader, the set-up,
the propagation, the table writers and the exports): nothing is computed
twice, and what a run writes is what ``tavo run`` writes.
"""

from ._tavo import Error, MissionError, OutputError, RunError, __version__
from . import _tavo

__all__ = ["Error", "MissionError", "OutputError", "RunError", "Mission", "Run", "run", "__version__"]

Mission = _tavo.Mission
Run = _tavo.Run
run = _tavo.run
