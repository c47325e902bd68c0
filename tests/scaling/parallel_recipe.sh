#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# The GNU parallel recipe of docs/SCALING.md on local jobs: a sweep of four
# short missions, run through parallel's remote-host path on the local host
# (-S :) with the task script, then checked by the gather step; a table cut
# short, a table changed and a mission that failed are then reported by the
# gather step, and the list it writes is run again until every run is good.
#   parallel_recipe.sh TAVO SOURCE_DIR
set -euo pipefail
tavo=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
slurm=$source_dir/tools/slurm
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavo-parallel.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$scratch"
cp "$source_dir/examples/LEO40.IN" .
printf 'durationDays,inclination\n0.05,28.5\n0.05,51.6\n0.05,97.5\n0.05,63.4\n' > params.csv
"$tavo" sweep LEO40.IN params.csv > missions.txt
[ "$(wc -l < missions.txt)" = 4 ] || fail "the sweep did not write four missions"

export TAVO=$tavo
parallel --will-cite -S : --env TAVO --wd "$scratch" --joblog jobs.log -j 2 "$slurm/tavo-task.sh" {} :::: missions.txt ||
  fail "parallel reported failed jobs: $(cat jobs.log)"
[ "$(tail -n +2 jobs.log | wc -l)" = 4 ] || fail "parallel did not run four jobs"
out=$("$slurm/tavo-gather.sh" missions.txt) || fail "the gather step found faults: $out"
[ "$(tail -1 <<<"$out")" = "4 of 4 runs good" ] || fail "unexpected gather summary: $out"
ls LEO40_3_LEO6.OUT >/dev/null || fail "the tables are not named after their missions"

ls LEO40_1.run.json >/dev/null || fail "the runs wrote no run records"

# Faults the gather step must find: a table cut inside its last row, a table
# changed after its run (same length), and a run that failed (its mission was
# removed before it ran again).
truncate -s -1 LEO40_2_LEO4.OUT
sed -i '4s/^ 1/ 2/' LEO40_3_LEO1.OUT
mv LEO40_4.IN LEO40_4.IN.away
"$slurm/tavo-task.sh" LEO40_4.IN 2>/dev/null && fail "a missing mission ran"
if out=$("$slurm/tavo-gather.sh" missions.txt); then fail "the gather step passed faulty runs: $out"; fi
grep -qx "LEO40_2.IN: LEO40_2_LEO4.OUT does not end on a whole row" <<<"$out" || fail "cut table not reported: $out"
grep -q "^LEO40_4.IN: exit status 1: LEO40_4.IN: the file cannot be found" <<<"$out" || fail "failed run not reported: $out"
grep -qx "LEO40_3.IN: LEO40_3_LEO1.OUT does not match its run record" <<<"$out" || fail "changed table not reported: $out"
[ "$(tail -1 <<<"$out")" = "1 of 4 runs good" ] || fail "unexpected gather summary: $out"

# The faulty runs, the two that exited 0 among them, are listed to run again;
# the rerun of that list (the scaling notes' command) makes every run good.
[ "$(sort logs/rerun.txt | tr '\n' ' ')" = "LEO40_2.IN LEO40_3.IN LEO40_4.IN " ] ||
  fail "the rerun list is not the three faulty runs: $(cat logs/rerun.txt)"
mv LEO40_4.IN.away LEO40_4.IN
parallel --will-cite -S : --env TAVO --wd "$scratch" --joblog rerun.log -j 2 "$slurm/tavo-task.sh" {} :::: logs/rerun.txt ||
  fail "the rerun failed: $(cat rerun.log)"
[ "$(tail -n +2 rerun.log | wc -l)" = 3 ] || fail "parallel did not rerun three jobs"
out=$("$slurm/tavo-gather.sh" logs/rerun.txt) || fail "the gather step finds faults in the rerun: $out"
[ "$(tail -1 <<<"$out")" = "3 of 3 runs good" ] || fail "unexpected gather summary of the rerun list: $out"
out=$("$slurm/tavo-gather.sh" missions.txt) || fail "the gather step still finds faults after the rerun: $out"
[ "$(tail -1 <<<"$out")" = "4 of 4 runs good" ] || fail "unexpected gather summary after the rerun: $out"
[ ! -s logs/rerun.txt ] || fail "the rerun list is not empty: $(cat logs/rerun.txt)"
echo "GNU parallel recipe: four missions run and checked; faults reported and run again"
