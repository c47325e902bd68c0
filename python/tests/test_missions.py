"""Missions read and written back, and the missions the reader refuses."""

import os
import pathlib

import pytest

import tavo
from conftest import BUNDLED_MISSIONS, EXAMPLES


@pytest.mark.parametrize("name", BUNDLED_MISSIONS)
def test_a_mission_is_written_back_byte_for_byte(folder, name):
    mission = tavo.Mission.read(name)
    mission.write("COPY.IN")
    assert pathlib.Path("COPY.IN").read_bytes() == (EXAMPLES / name).read_bytes()
    assert mission.text == (EXAMPLES / name).read_bytes()


def test_a_written_mission_runs_as_the_one_read(folder):
    tavo.Mission.read(pathlib.Path("LEO40.IN")).write(pathlib.Path("AGAIN.IN"))
    a, b = tavo.run("LEO40.IN"), tavo.run("AGAIN.IN")
    assert (a.states == b.states).all()


def lines_of(name):
    return (EXAMPLES / name).read_bytes().split(b"\r\n")


@pytest.mark.parametrize(
    "make, line, problem",
    [
        # A file that ends early: the reader names the line it needed.
        (lambda: b"\r\n".join(lines_of("LEO40.IN")[:60]), 63, "the file ends after line 60"),
        # A number where a number must stand.
        (lambda: b"\r\n".join(lines_of("LEO40.IN")[:16] + [b"one day"] + lines_of("LEO40.IN")[17:]), 17,
         'expected a number (run length, days), found "one day"'),
        # A value out of the reader's range.
        (lambda: b"\r\n".join(lines_of("LEO40.IN")[:76] + [b"1.5"] + lines_of("LEO40.IN")[77:]), 77,
         "expected an eccentricity of at least 0 and below 1"),
    ],
)
def test_a_mission_the_reader_refuses_raises_its_message(folder, make, line, problem):
    pathlib.Path("BAD.IN").write_bytes(make())
    with pytest.raises(tavo.MissionError) as raised:
        tavo.Mission.read("BAD.IN")
    error = raised.value
    assert isinstance(error, ValueError) and isinstance(error, tavo.Error)
    assert str(error).startswith(f"BAD.IN line {line}: ")
    assert problem in str(error)
    assert (error.file, error.line) == ("BAD.IN", line)
    assert problem in error.problem


def test_an_unreadable_mission_raises_with_the_file_named(folder):
    with pytest.raises(tavo.MissionError, match=r"^NONE\.IN: the file cannot be found$") as raised:
        tavo.Mission.read("NONE.IN")
    assert raised.value.line is None
    pathlib.Path("DIR.IN").mkdir()
    with pytest.raises(tavo.MissionError, match=r"^DIR\.IN: the file is a folder"):
        tavo.run("DIR.IN")


def test_a_gravity_file_that_is_broken_is_named_by_the_reader(folder):
    text = (EXAMPLES / "LEO40.IN").read_bytes().replace(b"EGM96.GRV", b"BROKEN.GRV")
    pathlib.Path("M.IN").write_bytes(text)
    pathlib.Path("BROKEN.GRV").write_text("2, 0, -0.00108, 0\n3, 0, x, 0\n")
    with pytest.raises(tavo.MissionError, match=r"^BROKEN\.GRV line 2: "):
        tavo.Mission.read("M.IN")


def test_a_mission_that_cannot_be_written_leaves_the_file_there(folder):
    mission = tavo.Mission.read("LEO40.IN")
    with pytest.raises(tavo.OutputError, match=r'"missing/X.IN" cannot be created') as raised:
        mission.write("missing/X.IN")
    assert isinstance(raised.value, OSError)
    pathlib.Path("X.IN").mkdir()
    with pytest.raises(tavo.OutputError, match=r'"X.IN" is a folder'):
        mission.write("X.IN")
    assert pathlib.Path("X.IN").is_dir()


def test_a_file_name_that_is_not_utf8_comes_back_as_os_fsdecode_gives_it(folder):
    name = b"M\xe9.IN"
    pathlib.Path(os.fsdecode(name)).write_bytes((EXAMPLES / "LEO40.IN").read_bytes())
    mission = tavo.Mission.read(name)
    assert mission.name == os.fsdecode(name)
    assert len(tavo.run(mission).times) == 145
    with pytest.raises(tavo.MissionError) as raised:
        tavo.Mission.read(b"N\xe9.IN")
    assert str(raised.value) == os.fsdecode(b"N\xe9.IN") + ": the file cannot be found"
