#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Submits a job array of one task per mission of the list, and a gather step
# that runs once every task has ended (whatever their statuses) and checks
# them. Prints the two job ids.
#   tools/slurm/submit.sh missions.txt [sbatch options ...]
set -euo pipefail
list=$1
shift
here=$(dirname "$(readlink -f "$0")")
count=$(grep -c . "$list")
mkdir -p logs
array=$(sbatch --parsable --array=1-"$count" --export=ALL,TAVO_SLURM_DIR="$here" "$@" "$here/tavo-array.sbatch" "$list")
gather=$(sbatch --parsable --dependency=afterany:"$array" --job-name=tavo-gather --output=logs/gather-%j.out "$@" \
  --wrap "$here/tavo-gather.sh $list")
echo "$array $gather"
