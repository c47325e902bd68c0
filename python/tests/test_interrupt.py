# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Ctrl+C stops a run cleanly with KeyboardInterrupt, in the main thread
and in other threads; an exception of the progress callback stops it too."""

import os
import signal
import subprocess
import sys
import textwrap

import pytest

import tavo

# Long runs (LEO40 over ten years, some ten seconds and more) in a child
# process, which says "going" once each of its `runs` has told its
# progress; the test then sends SIGINT.
CHILD_SETUP = textwrap.dedent("""
    import signal, sys, threading, time, tavo
    # Python's own handler, whatever the child was started with (a job in
    # the background of a shell starts with SIGINT ignored).
    signal.signal(signal.SIGINT, signal.default_int_handler)
    mission = tavo.Mission.read("LEO40.IN")
    mission.durationDays = 3650.0
    told = threading.Event()
    reached = {}
    def progress_of(name):
        def progress(done):
            reached[name] = done
            if len(reached) == runs and not told.is_set():
                told.set()
                print("going", flush=True)
        return progress
""")

MAIN_THREAD = CHILD_SETUP + textwrap.dedent("""
    runs = 1
    try:
        tavo.run(mission, progress=progress_of("main"))
        print("finished")
    except KeyboardInterrupt:
        print("interrupted", reached["main"] < 1.0)
""")

# Runs in a pool of threads, as a script runs missions side by side. (The
# main thread waits on the futures: a Thread.join that KeyboardInterrupt
# cuts short may, in CPython, take the thread for ended when it is not.)
OTHER_THREADS = CHILD_SETUP + textwrap.dedent("""
    import concurrent.futures
    runs = 2
    def job(name):
        try:
            tavo.run(mission, progress=progress_of(name))
            return "finished"
        except KeyboardInterrupt:
            return "interrupted"
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        futures = [pool.submit(job, name) for name in ("a", "b")]
        try:
            concurrent.futures.wait(futures)
        except KeyboardInterrupt:
            concurrent.futures.wait(futures)
            print("main interrupted")
    print(futures[0].result(), futures[1].result(), reached["a"] < 1.0, reached["b"] < 1.0)
""")


@pytest.mark.parametrize("script, expected", [
    (MAIN_THREAD, ["interrupted True"]),
    (OTHER_THREADS, ["main interrupted", "interrupted interrupted True True"]),
], ids=["main thread", "other threads"])
def test_ctrl_c_stops_runs_with_keyboard_interrupt(folder, script, expected):
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True)
    try:
        assert child.stdout.readline() == "going\n", child.stderr.read()
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=120)
    finally:
        child.kill()
        child.wait()
    assert out.splitlines() == expected, err
    assert child.returncode == 0, err


def test_an_exception_of_the_progress_callback_stops_the_run(folder):
    class Enough(Exception):
        pass

    seen = []

    def progress(done):
        seen.append(done)
        raise Enough("stop here")

    mission = tavo.Mission.read("LEO40.IN")
    mission.durationDays = 100.0
    with pytest.raises(Enough, match="stop here"):
        tavo.run(mission, progress=progress)
    assert len(seen) == 1 and seen[0] < 1.0


def test_a_signal_handler_s_exception_stops_a_run_in_the_main_thread(folder):
    class Timeout(Exception):
        pass

    def alarm(signum, frame):
        raise Timeout()

    mission = tavo.Mission.read("LEO40.IN")
    mission.durationDays = 3650.0
    interrupt_handler = signal.getsignal(signal.SIGINT)
    previous = signal.signal(signal.SIGALRM, alarm)
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.3)
        with pytest.raises(Timeout):
            tavo.run(mission)
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    # The module's SIGINT handler is gone with the run: Python's is back.
    assert signal.getsignal(signal.SIGINT) is interrupt_handler
