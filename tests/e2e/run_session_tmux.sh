#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of a real run into the graphics session: the bundled decay
# mission run from menu action 4 in an 80 x 30 pane; on its end-of-run plot
# F2 saves PLOT1, F1 prints on a dot-matrix printer, F3 and the arrows read
# plot coordinates (days and km); Esc goes back to the menu; menu action 1
# shows PLOT1.PIC and prints it on a laser printer; menu action 5 plots the
# run's element table and reads it with the cross-hair.
#   usage: run_session_tmux.sh <path to tavo> <examples folder>
set -u

tavo=$(readlink -f "${1:?usage: run_session_tmux.sh <tavo binary> <examples folder>}")
examples=$(readlink -f "${2:?usage: run_session_tmux.sh <tavo binary> <examples folder>}")
wait_seconds=20
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

mkdir -p "$work/run" "$work/batch"
cp "$examples"/{DECAY.IN,EGM96.GRV,ATMOS76.DAT} "$work/run/"
cp "$examples"/{DECAY.IN,EGM96.GRV,ATMOS76.DAT} "$work/batch/"
# The batch run's picture of the same plot, to compare the saved one with.
(cd "$work/batch" && "$tavo" run DECAY.IN >/dev/null) || fail "the batch run of DECAY.IN failed"
[ -s "$work/batch/DECAY.PIC" ] || fail "the batch run wrote no DECAY.PIC"
# Dot-matrix on LPT1, as shown.
printer_dat "$work/run/PRINTER.DAT" 1 1 4 1
cd "$work/run" || fail "no run folder"

# 80 x 30: the 640 x 480 graphics screen has 30 text rows, one pane row each.
start_shell 80 30
keys "cd '$work/run' && clear" Enter
keys "'$tavo'; echo TAVO_EXIT_\$?" Enter
run_decay_to_its_plot
expect_at 29 2 "[Esc] = quit   [F1] = print screen   [F2] = save screen   [F3] = cursor mode"
[ -s DECAY1.OUT ] || fail "the run wrote no DECAY1.OUT"

# F2 PLOT1: the pair holds the plot as the batch draws it (the help lines are
# cleared before the save), its axes in days and km, and a PNG beside it.
save_picture_as PLOT1
cmp -s PLOT1.PIC "$work/batch/DECAY.PIC" || fail "PLOT1.PIC is not the plot of the run"
[ "$(cat PLOT1.PAR)" = "$(printf '0,1.5,-50,250,16,8,12\r')" ] || fail "PLOT1.PAR: $(od -c PLOT1.PAR)"
[ "$(hex_at PLOT1.PNG 0 8)" = "89504e470d0a1a0a" ] || fail "no PNG beside the picture"
wait_for "[Esc] = quit"

# F1: 60 bands of 720 columns and one form feed on LPT1.
keys F1
expect_dot_matrix_dump LPT1.PRN 0
# The top band holds the frame: not every column of it is blank.
[ "$(hex_at LPT1.PRN 9 720 | tr -d 0)" != "" ] || fail "LPT1.PRN: the top band is blank"

# F3: the cross-hair starts at the centre, 0.75 days and 100 km; one pixel
# is 1.5/492 days across and 300/363 km up; Shift+Right moves 24 pixels.
keys F3
wait_for "X =  .75 "
expect_at 29 5 "X =  .75            Y =  100 "
expect_at 30 2 "[F1] = text mode  [F2] = print  ■■ Fast Cursor"
keys Right
wait_for "X =  .753049"
keys Up
wait_for "Y =  100.826"
keys S-Right
wait_for "X =  .826219"
expect_at 29 5 "X =  .826219        Y =  100.826 "
keys Down Left
wait_for "X =  .823171        Y =  100 "
expect_at 29 5 "X =  .823171        Y =  100 "
keys F1
wait_for "[Esc] = quit"

# A laser printer, turned, at 150 dots per inch, read before the menu shows.
printer_dat PRINTER.DAT 2 1 3 2
keys Escape
wait_for "TAVO Main Menu"
screen | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]' && fail "braille cells left on the menu"

# Menu action 1: PLOT1.PIC again, printed after the dot-matrix dump, its
# parameter file giving the cross-hair the run's axes.
keys 1 Enter
wait_for "file(s) found"
choose_in_grid PLOT1.PIC
wait_for "[Esc] = quit"
keys F1
expect_turned_laser_dump LPT1.PRN $((3 + 60 * 726 + 1))
keys F3
wait_for "X =  .75 "
expect_at 29 5 "X =  .75            Y =  100 "
keys F1
wait_for "[Esc] = quit"
keys Escape
wait_for "TAVO Main Menu"

# Menu action 5: the semimajor axis of the run's element table, then the
# session on that plot: the cross-hair in days and km of its own axes.
keys 5 Enter
wait_for "Would you like to browse an TAVO output file first ( y = yes, n = no )"
keys n Enter
wait_for "Please select the TAVO output file for plotting"
choose_in_grid DECAY1.OUT
wait_for "Please input the column number of the X-axis data"
keys 1 Enter
wait_for "Please input the column number of the Y-axis data"
keys 2 Enter
wait_for "Would you like to plot a subset of the data ( y = yes, n = no )"
keys n Enter
wait_for "Please input a title for the plot"
keys "DECAY semimajor axis" Enter
wait_for "Please input a sub-title for the plot"
keys Enter
wait_for "DECAY semimajor axis"
wait_for "[Esc] = quit"
keys F3
wait_for "X =  .75 "
expect_at 29 5 "X =  .75            Y =  5000 "
keys F1
wait_for "[Esc] = quit"
save_picture_as SMA
[ "$(cat SMA.PAR)" = "$(printf '0,1.5,3000,7000,16,8,12\r')" ] || fail "SMA.PAR: $(od -c SMA.PAR)"
wait_for "[Esc] = quit"
keys Escape
wait_for "Another selection with this data file ( y = yes, n = no )"
keys n Enter
wait_for "TAVO Main Menu"
keys 6 Enter
wait_for "TAVO_EXIT_0"
echo "e2e run into the session passed"
