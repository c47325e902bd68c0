#!/usr/bin/env bash
# Times the bundled LEO40 mission, stretched to DAYS days, once in batch mode
# and once interactively in a detached tmux (terminal presenter), to show that
# the status display does not slow a run. The interactive time runs from the
# last key of the initial summary to the menu coming back, so it includes a
# few milliseconds of screen polling.
#   bench/run_tmux_timing.sh path/to/tavo [DAYS]
set -euo pipefail
tavo=$(realpath "$1")
days=${2:-10}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
sock=tavotiming$$
cp "$here"/examples/{LEO40.IN,EGM96.GRV,ATMOS76.DAT,PRINTER.DAT} "$work"/
# Line 17 of a mission file is the length of the run in days.
sed -i "17s/.*/$days\r/" "$work"/LEO40.IN
cd "$work"

now() { date +%s.%N; }
start=$(now)
"$tavo" run LEO40.IN >/dev/null
end=$(now)
echo "batch:       $(echo "$end - $start" | bc) s"

tmux -L "$sock" new-session -d -x 80 -y 25 -c "$work" "$tavo"
wait_for() {
  for _ in $(seq 1 3000); do
    tmux -L "$sock" capture-pane -p | grep -q "$1" && return 0
    sleep 0.01
  done
  echo "timed out waiting for: $1" >&2
  exit 1
}
wait_for "press any key";  tmux -L "$sock" send-keys " "
wait_for "Selection";      tmux -L "$sock" send-keys "4" Enter
wait_for "LEO40.IN";       tmux -L "$sock" send-keys Enter
wait_for "C)ontinue";      tmux -L "$sock" send-keys "C"
sleep 0.2
wait_for "C)ontinue"
start=$(now)
tmux -L "$sock" send-keys "C"
wait_for "Main Menu"
end=$(now)
tmux -L "$sock" send-keys "6" Enter
echo "interactive: $(echo "$end - $start" | bc) s"
