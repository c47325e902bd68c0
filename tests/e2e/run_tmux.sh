#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of the interactive program: runs the real binary in a
# private tmux server and checks what the terminal shows.
#   usage: run_tmux.sh <path to tavo>
set -u

tavo=$(readlink -f "${1:?usage: run_tmux.sh <tavo binary>}")
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

mkdir -p "$work/missions" "$work/missions/sub.in"
for f in ALPHA.IN beta.in GAMMA.IN; do printf 'x\r\n' >"$work/missions/$f"; done
printf 'x\r\n' >"$work/missions/notes.txt"

# A plain shell in a pane larger than 80 x 25: TAVO keeps to the top-left corner.
start_shell 90 30
keys "cd '$work/missions' && stty -g > ../stty.before && clear" Enter
keys "'$tavo'; echo TAVO_EXIT_\$?" Enter

# Title screen.
wait_for "Program TAVO"
expect_at 1 2 "╔"
expect_at 7 34 "Program TAVO"
expect_at 9 34 "< Veltrano >"
expect_at 25 2 "╚"
expect_at 25 25 " < press any key to continue > "
screen | grep -q "TAVO Main Menu" && fail "menu shown before a key was pressed"

keys x
wait_for "TAVO Main Menu"
expect_at 5 33 "TAVO Main Menu"
expect_at 8 20 "< 1 > Display an TAVO graphics disk file"
expect_at 10 20 "< 2 > Browse an TAVO output data file"
expect_at 12 20 "< 3 > Edit an existing TAVO file"
expect_at 14 20 "< 4 > Select an input data file and run TAVO"
expect_at 16 20 "< 5 > Run TAVO interactive plotter"
expect_at 18 20 "< 6 > Quit TAVO and return to DOS"
expect_at 21 8 "Selection ( 1, 2, 3, 4, 5 or 6 ) ? "

# An entry that is not a number.
keys abc Enter
wait_for "Redo from start"
expect_at 22 1 "Redo from start"
keys 0 Enter
wait_for "Selection ( 1, 2, 3, 4, 5 or 6 ) ? "
screen | grep -q "Redo from start" && fail "menu not redrawn after selection 0"

# Action 4: the .IN files of the folder in the grid, down each column.
keys 4 Enter
wait_for "file(s) found"
expect_at 3 16 " Please select the desired TAVO input data file "
expect_at 7 7 "3 file(s) found"
expect_at 9 6 "┌"
expect_at 10 8 "ALPHA.IN    "
expect_at 11 8 "beta.in     "
expect_at 12 8 "GAMMA.IN    "
expect_at 19 7 "Filename : ALPHA.IN"
expect_at 24 5 "Use cursor keys to select file then press <ENTER>"
screen | grep -q "notes.txt" && fail "a file not matching *.IN is listed"
screen | grep -q "sub.in" && fail "a folder is listed"
keys Down
wait_for "Filename : beta.in"

# Esc goes back to the menu.
keys Escape
wait_for "TAVO Main Menu"
expect_at 21 8 "Selection ( 1, 2, 3, 4, 5 or 6 ) ? "

# The prompt row holds the prompt and nothing after it.
expect_prompt_only() {
  expect_at 21 8 "Selection ( 1, 2, 3, 4, 5 or 6 ) ? $(printf '%*s' 36 '')"
}

# Keys as terminals send them, written to the pane byte for byte: in the
# grid, application-mode Down (ESC O B) moves; a sequence that names no key
# (ESC [ 1 ; 5 Y) is dropped; the keypad's 2 in application mode (ESC O r)
# is the character 2, which reads the folder again. None of them is Esc.
keys 4 Enter
wait_for "Filename : ALPHA.IN"
keys -H 1b 4f 42
wait_for "Filename : beta.in"
keys -H 1b 5b 31 3b 35 59
keys -H 1b 4f 42
wait_for "Filename : GAMMA.IN"
keys -H 1b 4f 72
wait_for "Filename : ALPHA.IN"
expect_at 7 7 "3 file(s) found"
keys Escape
wait_for "TAVO Main Menu"
expect_prompt_only

# Behind the "needs 80 x 25" notice keys are dropped: 6 Enter typed there
# does not quit, and the menu comes back as it was once the pane is large.
tmux -L "$socket" resize-window -t e2e -x 60 -y 20
wait_for "TAVO needs a terminal of at least 80 x 25 characters."
keys 6 Enter
sleep 0.5
# On a pane narrower than the notice its words wrap whole.
tmux -L "$socket" resize-window -t e2e -x 30 -y 8
wait_for "This one is 30 x 8: please"
expect_at 1 1 "TAVO needs a terminal of at"
expect_at 2 1 "least 80 x 25 characters."
expect_at 4 1 "enlarge it."
tmux -L "$socket" resize-window -t e2e -x 90 -y 30
wait_for "TAVO Main Menu"
expect_prompt_only
screen | grep -q TAVO_EXIT && fail "keys typed behind the notice drove the menu"

# 6 quits; the terminal works as before.
keys 6 Enter
wait_for "TAVO_EXIT_0"
keys "stty -g > ../stty.after && cmp -s ../stty.before ../stty.after && echo STTY_SAME_\$((6*7))" Enter
wait_for "STTY_SAME_42"

# Ctrl+C on the menu and SIGTERM on the title screen also give the terminal back.
# (The subshell ignores the Ctrl+C itself so that it can report how TAVO ended.)
keys "clear; (trap '' INT; '$tavo'; echo TAVO_INTERRUPTED_\$?)" Enter
wait_for "Program TAVO"
keys x
wait_for "TAVO Main Menu"
keys C-c
wait_for "TAVO_INTERRUPTED_130"
# Ctrl+C also ends the program while the notice is shown.
keys "clear; (trap '' INT; '$tavo'; echo TAVO_INTERRUPTED_SMALL_\$?)" Enter
wait_for "Program TAVO"
tmux -L "$socket" resize-window -t e2e -x 60 -y 20
wait_for "TAVO needs a terminal of at least 80 x 25 characters."
keys C-c
wait_for "TAVO_INTERRUPTED_SMALL_130"
tmux -L "$socket" resize-window -t e2e -x 90 -y 30
printf '#!/bin/sh\necho $$ > "%s/tavo.pid"\nexec "%s"\n' "$work" "$tavo" >"$work/start-tavo"
chmod +x "$work/start-tavo"
keys "clear; '$work/start-tavo'; echo TAVO_TERMINATED_\$?" Enter
wait_for "Program TAVO"
kill -TERM "$(cat "$work/tavo.pid")"
wait_for "TAVO_TERMINATED_143"
keys "clear; stty -g > ../stty.after && cmp -s ../stty.before ../stty.after && echo STTY_STILL_\$((6*7))" Enter
wait_for "STTY_STILL_42"

# Terminals that cannot place the cursor are refused in TAVO's words,
# naming the terminal type and what to set instead.
keys "clear; TERM=dumb '$tavo'; echo TAVO_DUMB_\$?" Enter
wait_for "TAVO_DUMB_1"
screen | grep -qF 'tavo: the terminal type "dumb" (TERM) cannot place the cursor' || fail "TERM=dumb not refused"
screen | grep -qF 'set TERM to the type of your terminal' || fail "TERM=dumb: no remedy named"
keys "clear; env -u TERM '$tavo'; echo TAVO_NO_TERM_\$?" Enter
wait_for "TAVO_NO_TERM_1"
screen | grep -qF 'tavo: TERM is not set' || fail "an unset TERM not refused"
keys "clear; TERM=no-such-terminal '$tavo'; echo TAVO_UNKNOWN_TERM_\$?" Enter
wait_for "TAVO_UNKNOWN_TERM_1"
screen | grep -qF 'tavo: the terminal type "no-such-terminal" (TERM) is not in' || fail "an unknown TERM not refused"
echo "e2e passed"
