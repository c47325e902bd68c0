#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# A Slurm job array over a list of missions, one mission per array task.
#   sbatch --array=1-$(wc -l < missions.txt) tavo-array.sbatch missions.txt
# or tools/slurm/submit.sh missions.txt, which also queues the gather step.
# Run it from the folder that holds the missions (the tables are written
# there); TAVO names the program, default tavo on the PATH.
#SBATCH --job-name=tavo
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=logs/slurm-%A_%a.out
set -u
list=${1:-missions.txt}
cd "${SLURM_SUBMIT_DIR:-.}"
mission=$(sed -n "${SLURM_ARRAY_TASK_ID:?not an array task}p" "$list")
if [ -z "$mission" ]; then
  echo "task $SLURM_ARRAY_TASK_ID: no line $SLURM_ARRAY_TASK_ID in $list" >&2
  exit 2
fi
here=$(dirname "$(readlink -f "$0")")
# Slurm runs a copy of the batch script; the task script is found beside the
# original (TAVO_SLURM_DIR), else on the PATH.
task=${TAVO_SLURM_DIR:-$here}/tavo-task.sh
[ -x "$task" ] || task=tavo-task.sh
exec "$task" "$mission"
