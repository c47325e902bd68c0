#!/usr/bin/env bash
# Runs one mission with tavo and keeps what a later check needs:
#   logs/MISSION.out     its stdout ("MISSION: wrote FILE" for every table)
#   logs/MISSION.err     its stderr
#   logs/MISSION.status  its exit status
# Used by the Slurm array script (one task, one mission) and by GNU parallel.
#   tavo-task.sh MISSION.IN          (in the folder that holds the mission)
# TAVO names the program (default: tavo on the PATH); LOGS the log folder.
set -u
mission=$1
logs=${LOGS:-logs}
mkdir -p "$logs"
"${TAVO:-tavo}" run -j 1 -- "$mission" >"$logs/$mission.out" 2>"$logs/$mission.err"
status=$?
echo "$status" >"$logs/$mission.status"
exit "$status"
