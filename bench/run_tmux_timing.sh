#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Times the bundled LEO40 mission (40 x 40 field, drag, Sun, Moon, radiation
# pressure, six tables), stretched to DAYS days at integration tolerance TOL,
# in batch mode and interactively in a detached tmux (terminal presenter with
# its status display), TRIALS times each, to show what the screen costs a run.
#
# Each run ends when its last table row is written: the time of a run is the
# newest modification time of its six tables less the moment the run was
# started (the batch command started, or the key that starts the interactive
# run sent). Reading the end from the files, not from the screen, keeps the
# pane polling out of the figure; the batch figure includes the few
# milliseconds of reading the mission and its gravity file.
#   bench/run_tmux_timing.sh path/to/tavo [DAYS [TOL [TRIALS]]]
set -euo pipefail
tavo=$(realpath "$1")
days=${2:-1}
tolerance=${3:-1e-12}
trials=${4:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
sock=tavotiming$$
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$here"/examples/{LEO40.IN,EGM96.GRV,ATMOS76.DAT,PRINTER.DAT} "$work"/
# Line 17 of a mission file is the length of the run in days, line 50 the
# integration tolerance (CR LF lines).
sed -i -e "17s/.*/$days\r/" -e "50s/.*/$tolerance\r/" "$work"/LEO40.IN
cd "$work"

now() { date +%s.%N; }
lastRow() { stat -c '%.9Y' LEO[1-6].OUT | sort -n | tail -1; }

wait_for() {
  for _ in $(seq 1 3000); do
    tmux -L "$sock" capture-pane -p | grep -q "$1" && return 0
    sleep 0.01
  done
  echo "timed out waiting for: $1" >&2
  exit 1
}

batchTimes=() interactiveTimes=()
for _ in $(seq 1 "$trials"); do
  rm -f LEO[1-6].OUT
  start=$(now)
  "$tavo" run LEO40.IN >/dev/null
  batchTimes+=("$(echo "$(lastRow) - $start" | bc)")

  rm -f LEO[1-6].OUT
  tmux -L "$sock" new-session -d -x 80 -y 25 -c "$work" "$tavo"
  wait_for "press any key";  tmux -L "$sock" send-keys " "
  wait_for "Selection";      tmux -L "$sock" send-keys "4" Enter
  wait_for "LEO40.IN";       tmux -L "$sock" send-keys Enter
  wait_for "C)ontinue";      tmux -L "$sock" send-keys "C"
  sleep 0.2
  wait_for "C)ontinue"
  start=$(now)
  tmux -L "$sock" send-keys "C"
  wait_for "Main Menu"
  interactiveTimes+=("$(echo "$(lastRow) - $start" | bc)")
  tmux -L "$sock" send-keys "6" Enter
  sleep 0.2
  tmux -L "$sock" kill-server 2>/dev/null || true
done

best() { printf '%s\n' "$@" | sort -n | head -1; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
b=$(best "${batchTimes[@]}") i=$(best "${interactiveTimes[@]}")
bm=$(median "${batchTimes[@]}") im=$(median "${interactiveTimes[@]}")
echo "$days day(s) at tolerance $tolerance, $trials trials"
echo "batch:       best $b s, median $bm s"
echo "interactive: best $i s, median $im s"
echo "interactive / batch: best $(echo "scale=3; $i / $b" | bc), median $(echo "scale=3; $im / $bm" | bc)"
