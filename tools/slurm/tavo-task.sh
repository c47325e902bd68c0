#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Runs one mission with tavo and keeps what a later check needs:
#   logs/MISSION.out     its stdout ("MISSION: wrote FILE" for every table)
#   logs/MISSION.err     its stderr
#   logs/MISSION.status  its exit status
# and, beside the tables, the run record MISSION.run.json (MISSION: the
# mission file's name without .IN) with the size and SHA-256 of every file.
# Used by the Slurm array script (one task, one mission) and by GNU parallel.
#   tavo-task.sh MISSION.IN          (in the folder that holds the mission)
# TAVO names the program (default: tavo on the PATH); LOGS the log folder.
set -u
mission=$1
logs=${LOGS:-logs}
mkdir -p "$logs"
"${TAVO:-tavo}" run -j 1 --record -- "$mission" >"$logs/$mission.out" 2>"$logs/$mission.err"
status=$?
echo "$status" >"$logs/$mission.status"
exit "$status"
