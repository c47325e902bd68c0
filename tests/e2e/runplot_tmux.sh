#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of the end-of-run plot: the bundled decay mission run from
# menu action 4 shows its plot in the terminal (the picture in braille, the
# texts legible) until Esc, which brings back the main menu. The plot saved
# with F2 and shown again from menu action 1, where its texts are only
# pixels, still reads as text; the text cursor and the cross-hair stand out
# in a colour of their own.
#   usage: runplot_tmux.sh <path to tavo> <examples folder>
# Runs the real binary in a private tmux server, like run_tmux.sh.
set -u

tavo=$(readlink -f "${1:?usage: runplot_tmux.sh <tavo binary> <examples folder>}")
examples=$(readlink -f "${2:?usage: runplot_tmux.sh <tavo binary> <examples folder>}")
wait_seconds=20
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

# Waits until the pane, with its colours, holds a match of the pattern (grep -P).
wait_for_look() {
  for _ in $(seq 50); do
    tmux -L "$socket" capture-pane -p -e -t e2e | grep -qP -- "$1" && return 0
    sleep 0.1
  done
  fail "$2"
}

mkdir -p "$work/run"
cp "$examples"/{DECAY.IN,EGM96.GRV,ATMOS76.DAT,PRINTER.DAT} "$work/run/"

# 30 rows: the 640 x 480 graphics screen has 30 text rows.
start_shell 90 32
keys "cd '$work/run' && clear" Enter
keys "'$tavo'; echo TAVO_EXIT_\$?" Enter

run_decay_to_its_plot

# The plot: its texts in the text cells, the curve, grid and frame in braille.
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

# The text cursor on the pointer's colour: bright green is farthest from the
# plot's dark blue and white (83 of 256 colours; on 8 colours green, the
# cell reversed). The x typed above is a note, and the cursor is after it.
sgr='(\x1b\[[0-9;]*m)*'
wait_for_look "48;5;83m|\x1b\[7m$sgr\x1b\[32m" "the text cursor is not on a colour of its own"
cd "$work/run" || fail "no run folder"
save_picture_as DECAYPLT

keys Escape
wait_for "TAVO Main Menu"
screen | LC_ALL=C grep -q "$braille" && fail "braille cells left on the menu"
[ -s "$work/run/DECAY1.OUT" ] || fail "no table written"

# Menu action 1: the saved picture, whose texts are pixels only, reads as the
# plot did.
keys 1 Enter
wait_for "file(s) found"
choose_in_grid DECAYPLT.PIC
wait_for "[Esc] = quit"
wait_for "Osculating Geodetic Altitude vs Time"
for text in "Simulation time (days)" "Altitude (km)" " Gravity" "Order   4" " U.S. 1976" "Mass 1000.0 kg"; do
  screen | grep -qF -- "$text" || fail "the picture shown again does not show '$text'"
done
# F3: the cross-hair's dots in the pointer's colour.
keys F3
wait_for "X = "
wait_for_look "(38;5;83m|\x1b\[32m)$sgr[\x{2801}-\x{28FF}]" "the cross-hair is not in a colour of its own"
keys F1
wait_for "[Esc] = quit"
keys Escape
wait_for "TAVO Main Menu"
keys 6 Enter
wait_for "TAVO_EXIT_0"
echo "e2e run plot passed"
