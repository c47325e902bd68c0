#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of the output file browser: menu action 2 on a table of a
# bundled example (written by a batch run first), End, PgDn, Home, Esc, back
# to the menu. Runs the real binary in a private tmux server.
#   usage: browser_tmux.sh <path to tavo> <examples folder>
set -u

tavo=$(readlink -f "${1:?usage: browser_tmux.sh <tavo binary> <examples folder>}")
examples=$(readlink -f "${2:?usage: browser_tmux.sh <tavo binary> <examples folder>}")
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

# Line n of a table as the browser shows it: without its CR LF, cut at 80
# columns, blanks at the end dropped (capture-pane keeps them as blanks too).
table_line() { sed -n "${2}p" "$1" | tr -d '\r' | cut -c1-80; }

mkdir -p "$work/leo"
cp "$examples/LEO40.IN" "$examples/EGM96.GRV" "$examples/ATMOS76.DAT" "$work/leo/"
(cd "$work/leo" && "$tavo" run LEO40.IN >/dev/null) || fail "the batch run of LEO40.IN failed"
table="$work/leo/LEO1.OUT"
lines=$(wc -l <"$table")
[ "$lines" -gt 60 ] || fail "LEO1.OUT has only $lines lines"

tmux -L "$socket" -f /dev/null new-session -d -s e2e -x 80 -y 25 \
  "cd '$work/leo' && env -i PATH=/usr/bin:/bin HOME=$work TERM=$TERM LC_ALL=C.UTF-8 \
     ASAN_OPTIONS='${ASAN_OPTIONS:-}' UBSAN_OPTIONS='${UBSAN_OPTIONS:-}' '$tavo'; echo TAVO_EXIT_\$?; sleep 30" ||
  fail "tmux could not start"
wait_for "Program TAVO"
keys x
wait_for "TAVO Main Menu"
keys 2 Enter
wait_for "file(s) found"
expect_at 3 9 " Please select the TAVO output file you would like to examine "
expect_at 7 7 "6 file(s) found"
expect_at 19 7 "Filename : LEO1.OUT"
keys Enter

# The first page: the table's first 24 lines, the status bar on row 25.
wait_for "Quit: ESC"
# (The last cell of the screen is left out: terminals scroll when it is written.)
expect_at 25 1 "  File: LEO1.OUT          Quit: ESC      Move: ← ↑ ↓ →   PgUp  PgDn  Home  End "
expect_at 1 1 "$(table_line "$table" 1)"
expect_at 4 1 "$(table_line "$table" 4)"
expect_at 24 1 "$(table_line "$table" 24)"

# End: the last line on row 23, row 24 blank.
keys End
wait_for "$(table_line "$table" "$lines")"
expect_at 23 1 "$(table_line "$table" "$lines")"
expect_at 1 1 "$(table_line "$table" $((lines - 22)))"
[ -z "$(screen | sed -n 24p | tr -d ' ')" ] || fail "row 24 is not blank after End"

# PgDn at the end does nothing; Home goes back to the first line.
keys PgDn
sleep 0.3
expect_at 23 1 "$(table_line "$table" "$lines")"
keys Home
wait_for "$(table_line "$table" 1)"
expect_at 24 1 "$(table_line "$table" 24)"

# Esc: back to the menu, and the program still quits normally.
keys Escape
wait_for "TAVO Main Menu"
expect_at 21 8 "Selection ( 1, 2, 3, 4, 5 or 6 ) ? "
keys 6 Enter
wait_for "TAVO_EXIT_0"
echo "e2e browser passed"
