# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Runs in threads: side by side (the GIL released while they go), each
the same as it is alone."""

import concurrent.futures
import threading
import time

import numpy as np

import tavo

MISSIONS = ["LEO40.IN", "GEOWEEK.IN", "ECLIPSE.IN", "MOLNIYA.IN", "ISSMEAN.IN", "PASSES.IN"]


def test_runs_in_threads_give_the_results_of_serial_runs(folder):
    serial = {name: tavo.run(name) for name in MISSIONS}
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        parallel = dict(zip(MISSIONS * 3, pool.map(tavo.run, MISSIONS * 3)))
    for name in MISSIONS:
        a, b = serial[name], parallel[name]
        assert np.array_equal(a.times, b.times) and np.array_equal(a.states, b.states), name
        assert [e.time for e in a.events] == [e.time for e in b.events], name
        assert a.derivative_evaluations == b.derivative_evaluations, name


def test_threads_run_at_the_same_time(folder):
    # Each run tells its progress about ten times a second; with the GIL
    # held by a run the other could not even start before it ended, so the
    # two would not interleave.
    mission = tavo.Mission.read("LEO40.IN")
    mission.durationDays = 20.0  # long enough for several progress calls
    calls = []
    lock = threading.Lock()

    def progress_of(k):
        def progress(done):
            with lock:
                calls.append((k, done, time.monotonic()))
        return progress

    threads = [threading.Thread(target=tavo.run, args=(mission,), kwargs={"progress": progress_of(k)}) for k in (0, 1)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    order = [k for k, _, _ in calls]
    first_end = max(i for i, k in enumerate(order) if k == order[0])
    assert order.count(0) > 2 and order.count(1) > 2
    assert any(k != order[0] for k in order[:first_end]), "the runs did not go on side by side"
    for k in (0, 1):
        fractions = [done for j, done, _ in calls if j == k]
        assert fractions == sorted(fractions) and fractions[-1] == 1.0
