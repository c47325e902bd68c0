"""Missions: the fixed-template mission files of TAVO."""

import os as _os

from . import _tavo


class Mission:
    """A mission file (*.IN), read with the program's mission reader.

    Written back, it is the file's bytes as they were read.
    """

    def __init__(self, core):
        self._core = core

    @classmethod
    def read(cls, path):
        """Reads a mission file; relative names in it (the gravity file) are
        taken from the current folder, then from the installed data folder,
        as `tavo run` does. Raises MissionError with the reader's message."""
        return cls(_tavo.Mission.read(_os.fspath(path)))

    @property
    def name(self):
        """The file's name as it was given."""
        return self._core.name

    @property
    def text(self):
        """The mission file's bytes."""
        return self._core.text

    def write(self, path):
        """Writes the mission file at path, whole (a failure leaves the file
        that was there); `tavo run` reads it as this mission."""
        self._core.write(_os.fspath(path))

    def __repr__(self):
        return f"<tavo.Mission {self.name}>"
