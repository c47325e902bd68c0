# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""The ephemeris message of a run is the one `tavo run --oem` writes, in
every frame and on a grid of its own, and is written whole or not at all."""

import pathlib

import pytest

import tavo
from conftest import batch_run

SAME_CREATION = {"SOURCE_DATE_EPOCH": "0"}


@pytest.mark.parametrize(
    "name, arguments, keywords, models",
    [
        ("LEO40.IN", [], {}, "classic"),
        ("LEO40.IN", ["--oem-frame=EME2000", "--object-id=1998-067A"], {"frame": "eme2000", "object_id": "1998-067A"},
         "classic"),
        ("GEOWEEK.IN", ["--oem-frame=TOD", "--oem-step=900"], {"frame": "TOD", "step": 900.0}, "classic"),
        ("ECLIPSE.IN", ["--oem-step=120"], {"step": 120.0}, "classic"),
        ("MOLNIYA.IN", ["--models=modern", "--oem-frame=TOD"], {"frame": "TOD"}, "modern"),
    ],
)
def test_the_ephemeris_is_that_of_tavo_run(folder, monkeypatch, name, arguments, keywords, models):
    monkeypatch.setenv("SOURCE_DATE_EPOCH", "0")
    stem = pathlib.Path(name).stem
    tavo.run(name, models=models).write_oem(f"{stem}.oem", **keywords)
    batch = batch_run(folder, "--oem", *arguments, name, env=SAME_CREATION)
    assert (folder / f"{stem}.oem").read_bytes() == (batch / f"{stem}.oem").read_bytes()


def test_an_ephemeris_that_cannot_be_written_leaves_the_file_that_was_there(folder):
    pathlib.Path("E.oem").write_text("the last one\n")
    events = tavo.run("ECLIPSE.IN")
    with pytest.raises(tavo.OutputError, match=r'^The ephemeris file "E.oem" is not written: an event-mode run '
                       r"writes an ephemeris only with a step of its own"):
        events.write_oem("E.oem")
    assert pathlib.Path("E.oem").read_text() == "the last one\n"
    with pytest.raises(tavo.OutputError, match=r'^The ephemeris file "nowhere/E.oem" cannot be created'):
        events.write_oem("nowhere/E.oem", step=60.0)
    with pytest.raises(ValueError, match=r'^frame must be "GCRF", "EME2000" or "TOD", found "ITRF"$'):
        events.write_oem("E.oem", frame="ITRF", step=60.0)
    with pytest.raises(ValueError, match=r"^step must be at least 0.001 s"):
        events.write_oem("E.oem", step=0.0)
    assert pathlib.Path("E.oem").read_text() == "the last one\n"
    # Nor may it overwrite what the run read.
    with pytest.raises(tavo.OutputError, match=r'"ECLIPSE.IN"'):
        events.write_oem("ECLIPSE.IN", step=60.0)
    assert pathlib.Path("ECLIPSE.IN").read_bytes().startswith(b"TAVO example")


def test_a_comma_locale_of_the_script_changes_no_number_written(folder, monkeypatch):
    import locale

    monkeypatch.setenv("SOURCE_DATE_EPOCH", "0")
    expected = {}
    for name in ("LEO40.IN", "PASSES.IN"):
        run = tavo.run(name)
        run.write_oem("C.oem", step=60.0)
        run.write_events("C.csv")
        expected[name] = (pathlib.Path("C.oem").read_bytes(), pathlib.Path("C.csv").read_bytes())
    previous = locale.setlocale(locale.LC_ALL)
    try:
        locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")
    except locale.Error:
        pytest.skip("no de_DE.UTF-8 locale (tools/setup.sh installs locales)")
    try:
        assert locale.format_string("%.1f", 1.5) == "1,5"
        for name in ("LEO40.IN", "PASSES.IN"):
            run = tavo.run(name)
            run.write_oem("de.oem", step=60.0)
            run.write_events("de.csv")
            assert (pathlib.Path("de.oem").read_bytes(), pathlib.Path("de.csv").read_bytes()) == expected[name]
    finally:
        locale.setlocale(locale.LC_ALL, previous)
