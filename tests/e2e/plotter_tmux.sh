#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of the interactive plotter: LEO1.OUT written by a batch run
# of the bundled LEO40 mission, plotted from menu action 5 in the real binary
# in a private tmux server.
#   usage: plotter_tmux.sh <path to tavo> <examples folder>
set -u

tavo=$(readlink -f "${1:?usage: plotter_tmux.sh <tavo binary> <examples folder>}")
examples=$(readlink -f "${2:?usage: plotter_tmux.sh <tavo binary> <examples folder>}")
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

cp "$examples"/{LEO40.IN,EGM96.GRV,ATMOS76.DAT,PRINTER.DAT} "$work/"
(cd "$work" && "$tavo" run LEO40.IN >/dev/null) || fail "the batch run of LEO40.IN failed"
[ -s "$work/LEO1.OUT" ] || fail "the batch run wrote no LEO1.OUT"

# 30 rows: the VGA plot screen has 30 text rows.
start_shell 80 30
keys "cd '$work' && clear" Enter
keys "'$tavo'; echo TAVO_EXIT_\$?" Enter
wait_for "Program TAVO"
keys x
wait_for "TAVO Main Menu"

keys 5 Enter
wait_for "TAVO Interactive Plotter"
wait_for "Would you like to browse an TAVO output file first ( y = yes, n = no )"
keys n Enter
wait_for "Please select the TAVO output file for plotting"
wait_for "6 file(s) found"
# The grid lists the tables in the folder's order: move to LEO1.OUT.
choose_in_grid LEO1.OUT

wait_for "   2     Semimajor axis (km)"
wait_for "Please input the column number of the X-axis data"
keys 1 Enter
wait_for "Please input the column number of the Y-axis data"
keys 2 Enter
wait_for "Would you like to plot a subset of the data ( y = yes, n = no )"
keys N Enter
wait_for "Please input a title for the plot"
keys "LEO40 semimajor axis" Enter
wait_for "Please input a sub-title for the plot"
keys Enter

# The plot: its title, the axis titles, and dots of the curve and frame.
wait_for "LEO40 semimajor axis"
wait_for "Sma (km)"
wait_for "Time (days)"
screen | grep -qF '⣿' || fail "no plot drawn"
screen | grep -qF "Another selection" && fail "the plot did not wait for Esc"

keys Escape
wait_for "Another selection with this data file ( y = yes, n = no )"
screen | grep -qF "Sma (km)" && fail "the plot stayed on the screen"
keys N Enter
wait_for "TAVO Main Menu"
wait_for "Selection ( 1, 2, 3, 4, 5 or 6 ) ? "

keys 6 Enter
wait_for "TAVO_EXIT_0"
echo "e2e plotter passed"
