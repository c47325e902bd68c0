#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of the graphics session: menu action 1 shows a picture,
# F2 saves it as PLOT1, F1 prints it with a dot-matrix and then a laser
# PRINTER.DAT, F3 reads plot coordinates with the cross-hair, Esc goes back
# to the menu, and the saved PLOT1.PIC is shown again.
#   usage: graphics_tmux.sh <path to tavo>
set -u

tavo=$(readlink -f "${1:?usage: graphics_tmux.sh <tavo binary>}")
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

# A picture of the 640 x 480 screen (mode 12) with stripes, and its plot
# values: x from 0 to 10, y from 0 to 100.
mkdir -p "$work/pics"
{ printf '\375\000\240\000\000\000\226'; head -c 38400 /dev/zero | tr '\0' '\021'; } >"$work/pics/SAMPLE.PIC"
printf '0,10,0,100,16,8,12\r\n' >"$work/pics/SAMPLE.PAR"
printer_dat "$work/pics/PRINTER.DAT" 1 1 0 1
cd "$work/pics" || fail "no picture folder"

start_shell 80 30
keys "cd '$work/pics' && clear" Enter
# LPT2 feeds a command instead of writing LPT2.PRN.
keys "TAVO_LPT2='|sh -c \"cat >> piped.prn\"' '$tavo'; echo TAVO_EXIT_\$?" Enter
wait_for "Program TAVO"
keys x
wait_for "TAVO Main Menu"

# Action 1: the picture files of the folder; Enter shows the first.
keys 1 Enter
wait_for "file(s) found"
expect_at 3 12 " Please select the graphics file you would like to view "
expect_at 10 8 "SAMPLE.PIC  "
keys Enter
wait_for "[Esc] = quit"
expect_at 29 2 "[Esc] = quit   [F1] = print screen   [F2] = save screen   [F3] = cursor mode"
expect_at 30 6 "Fast Cursor Mode = [PgUp]  [PgDn]  [Shift]+arrow keys  [Home]  [End]"

# F2 PLOT1: the picture pair and the PNG beside it.
save_picture_as PLOT1
# The picture shown, less its two bottom text rows, where the help lines were.
cmp -s <(tail -c 38400 PLOT1.PIC | head -c 35840) <(tail -c 38400 SAMPLE.PIC | head -c 35840) ||
  fail "PLOT1.PIC does not hold the picture shown"
[ "$(tail -c 2560 PLOT1.PIC | tr -d "\\000" | wc -c)" = 0 ] || fail "PLOT1.PIC holds the help lines"
[ "$(cat PLOT1.PAR)" = "$(printf '0,10,0,100,16,8,12\r')" ] || fail "PLOT1.PAR: $(od -c PLOT1.PAR)"
[ "$(hex_at PLOT1.PNG 1 3)" = "504e47" ] || fail "no PNG beside the picture"
wait_for "[Esc] = quit"

# F1 with a dot-matrix printer: 60 bands of 720 columns and a form feed on LPT1.
keys F1
expect_dot_matrix_dump LPT1.PRN 0

# F3: the cross-hair starts at the centre of the plot; the arrows move it a pixel.
keys F3
wait_for "X =  5 "
expect_at 29 5 "X =  5              Y =  50"
expect_at 30 2 "[F1] = text mode  [F2] = print  ■■ Fast Cursor"
keys Right
wait_for "X =  5.02033"
keys Up
wait_for "Y =  50.2755"
expect_at 29 5 "X =  5.02033        Y =  50.2755"
keys F1
wait_for "[Esc] = quit"

# A laser printer for the next picture, read before the menu comes back.
printer_dat "$work/pics/PRINTER.DAT" 2 2 3 2
keys Escape
wait_for "TAVO Main Menu"

# PLOT1.PIC shown again; F1 prints it turned at 150 dots per inch on LPT2,
# whose command writes piped.prn.
keys 1 Enter
wait_for "file(s) found"
expect_at 10 8 "PLOT1.PIC   "
keys Enter
wait_for "[Esc] = quit"
keys F1
expect_turned_laser_dump piped.prn 0
keys F3
wait_for "X =  5 "
expect_at 29 5 "X =  5              Y =  50"
keys F1
wait_for "[Esc] = quit"
keys Escape
wait_for "TAVO Main Menu"
keys 6 Enter
wait_for "TAVO_EXIT_0"
[ -e LPT2.PRN ] && fail "LPT2 wrote LPT2.PRN instead of feeding its command"
echo "e2e graphics passed"
