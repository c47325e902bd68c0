#!/usr/bin/env bash
# End-to-end test of the end-of-run plot: the bundled decay mission run from
# menu action 4 shows its plot in the terminal (the picture in braille, the
# texts legible) until Esc, which brings back the main menu.
#   usage: runplot_tmux.sh <path to tavo> <examples folder>
# Runs the real binary in a private tmux server, like run_tmux.sh.
set -u

tavo=$(readlink -f "${1:?usage: runplot_tmux.sh <tavo binary> <examples folder>}")
examples=$(readlink -f "${2:?usage: runplot_tmux.sh <tavo binary> <examples folder>}")
wait_seconds=20
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

mkdir -p "$work/run"
cp "$examples"/{DECAY.IN,EGM96.GRV,ATMOS76.DAT,PRINTER.DAT} "$work/run/"

# 30 rows: the 640 x 480 graphics screen has 30 text rows.
start_shell 90 32
keys "cd '$work/run' && clear" Enter
keys "'$tavo'; echo TAVO_EXIT_\$?" Enter

wait_for "Program TAVO"
keys x
wait_for "TAVO Main Menu"
keys 4 Enter
wait_for "Filename : DECAY.IN"
keys Enter
wait_for "C)ontinue"
keys C
wait_for "LAN (deg)"
wait_for "C)ontinue"
keys C

# The plot: its texts in the text cells, the curve, grid and frame in braille.
wait_for "Osculating Geodetic Altitude vs Time"
wait_for "[Esc] = quit"
for text in "Simulation time (days)" "Altitude (km)" " Gravity" "Order   4" " U.S. 1976" "Mass 1000.0 kg"; do
  screen | grep -qF -- "$text" || fail "the plot does not show '$text'"
done
# Braille patterns are U+2800..U+28FF: E2 A0 80 .. E2 A3 BF in UTF-8.
braille=$'\xe2[\xa0-\xa3]'
dots=$(screen | LC_ALL=C grep -o "$braille" | wc -l)
[ "$dots" -gt 200 ] || fail "the plot shows only $dots braille cells"
# The plot stays until Esc: other keys do nothing.
keys x
sleep 0.5
screen | grep -qF "TAVO Main Menu" && fail "a key other than Esc left the plot"
screen | grep -qF "Osculating Geodetic Altitude vs Time" || fail "the plot went away"

keys Escape
wait_for "TAVO Main Menu"
screen | LC_ALL=C grep -q "$braille" && fail "braille cells left on the menu"
[ -s "$work/run/DECAY1.OUT" ] || fail "no table written"
keys 6 Enter
wait_for "TAVO_EXIT_0"
echo "e2e run plot passed"
