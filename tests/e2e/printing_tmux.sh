#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of printing that must not hold the program: LPT1 feeds a
# command that never reads its job, LPT2 is a named pipe that nothing reads,
# LPT3 is its LPT3.PRN, moved away between two prints.
#   P on the first summary page prints the text screen on LPT1: the program
#     goes on (the command is ended after its time) with the key typed ahead;
#   F1 on the end-of-run plot prints on LPT2: a printer failure at once, and
#     F2 right after it saves the picture;
#   menu action 1 prints that picture twice on LPT3 with the file moved away
#     in between: the second print makes a new LPT3.PRN.
#   usage: printing_tmux.sh <path to tavo> <examples folder>
set -u

tavo=$(readlink -f "${1:?usage: printing_tmux.sh <tavo binary> <examples folder>}")
examples=$(readlink -f "${2:?usage: printing_tmux.sh <tavo binary> <examples folder>}")
wait_seconds=20
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

cp "$examples"/{DECAY.IN,EGM96.GRV,ATMOS76.DAT} "$work/"
cd "$work" || fail "no work folder"
mkfifo lp2.fifo || fail "mkfifo"
# Dot matrix on LPT2, as shown.
printer_dat PRINTER.DAT 1 2 4 1

start_shell 80 30
keys "cd '$work' && clear" Enter
# The command keeps its process id, to see that it was ended.
keys "TAVO_LPT1='|sh -c \"echo \$\$ > never.pid; exec sleep 1000\"' TAVO_LPT2='$work/lp2.fifo' '$tavo'; echo TAVO_EXIT_\$?" Enter
run_to_first_summary DECAY.IN

# P, and C typed ahead: the second page comes once the print has given up
# (5 s for the command to end); it froze until the command ended (1000 s).
keys P C
wait_for "LAN (deg)"
[ -s never.pid ] || fail "the print command did not start"
kill -0 "$(cat never.pid)" 2>/dev/null && fail "the print command was left running"
wait_for "C)ontinue"
keys C
wait_for "Osculating Geodetic Altitude vs Time"
wait_for "[Esc] = quit"

# F1 on the pipe that nothing reads (it blocked in open for ever), then F2.
keys F1
save_picture_as PLOT1
wait_for "[Esc] = quit"

# LPT3.PRN (read before the menu shows), moved away after the first print:
# the second print makes a new one.
printer_dat PRINTER.DAT 1 3 4 1
keys Escape
wait_for "TAVO Main Menu"
keys 1 Enter
wait_for "file(s) found"
choose_in_grid PLOT1.PIC
wait_for "[Esc] = quit"
keys F1
expect_dot_matrix_dump LPT3.PRN 0
mv LPT3.PRN sent.prn
keys F1
expect_dot_matrix_dump LPT3.PRN 0
[ "$(stat -c %s sent.prn)" = $((3 + 60 * 726 + 1)) ] || fail "the second print went into the moved file"
keys Escape
wait_for "TAVO Main Menu"
keys 6 Enter
wait_for "TAVO_EXIT_0"
echo "e2e printing passed"
