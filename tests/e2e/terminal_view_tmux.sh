#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of the graphics screen in the terminal: a plot drawn by the
# graphics code and shown by the terminal presenter, in a private tmux
# server, at the smallest terminal and at larger ones (centred where the
# terminal is wider or higher than the picture), in 256 and in 8 colours.
#   usage: terminal_view_tmux.sh <path to terminal_plot>
set -u

plot=$(readlink -f "${1:?usage: terminal_view_tmux.sh <terminal_plot binary>}")
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

braille_cells() { screen | grep -oP '[\x{2801}-\x{28FF}]' | wc -l; }
rows_with_braille() { screen | grep -cP '[\x{2801}-\x{28FF}]'; }
# The 1-based screen row holding the text (the first one).
row_of() { screen | grep -nF -- "$1" | head -1 | cut -d: -f1; }

start() {  # TERM, columns, rows
  # The server of the last start must be gone before the next one comes up.
  tmux -L "$socket" kill-server >/dev/null 2>&1 && sleep 0.5
  tmux -L "$socket" -f /dev/null new-session -d -s e2e -x "$2" -y "$3" \
    "env TERM=$1 LC_ALL=C.UTF-8 ASAN_OPTIONS='${ASAN_OPTIONS:-}' UBSAN_OPTIONS='${UBSAN_OPTIONS:-}' \
       bash -c '\"$plot\"; echo PLOT_EXIT_\$?; sleep 60'" || fail "tmux could not start"
  tmux -L "$socket" set -g window-size manual
  wait_for "Geodetic altitude"
  wait_for "[Esc] = quit"
}

# The smallest terminal: mode 12's 30 text rows on 25, the picture 80 wide.
start xterm-256color 80 25
[ "$(row_of "Geodetic altitude")" = 1 ] || fail "title not on row 1"
[ "$(row_of "[Esc] = quit")" = 25 ] || fail "the status row is not the last row"
screen | grep -qF "Days since epoch" || fail "x title missing"
n=$(braille_cells)
[ "$n" -ge 300 ] || fail "only $n braille cells at 80 x 25"
[ "$(rows_with_braille)" -ge 18 ] || fail "the picture does not fill the rows"
# The palette's colours: white (231) on mode 12's dark blue (19).
pane=$(tmux -L "$socket" capture-pane -p -e -t e2e)
grep -q '48;5;19' <<<"$pane" || fail "no dark blue background in 256 colours"
grep -q '38;5;231' <<<"$pane" || fail "no white dots in 256 colours"
small=$n

# Enlarged to 160 x 60: more cells per text cell, at 4:3.
tmux -L "$socket" resize-window -t e2e -x 160 -y 60
for _ in $(seq 50); do [ "$(braille_cells)" -gt $((small * 3 / 2)) ] && break; sleep 0.1; done
n=$(braille_cells)
[ "$n" -gt $((small * 3 / 2)) ] || fail "the picture did not grow with the terminal ($small, then $n cells)"
[ "$(row_of "Geodetic altitude")" = 2 ] || fail "title not under the middle of its pixels at 160 x 60"
[ "$(row_of "[Esc] = quit")" = 60 ] || fail "the status row is not the last row at 160 x 60"
[ "$(rows_with_braille)" -ge 40 ] || fail "the picture does not fill 60 rows"
widest=$(screen | perl -CS -ne 's/\s+$//; print length($_), "\n"' | sort -n | tail -1)
[ "$widest" -le 160 ] && [ "$widest" -ge 150 ] || fail "picture $widest columns wide at 160 x 60 (4:3 is 160)"

# Wider and higher than 4:3 needs: the picture in the middle, blank around it.
# 200 x 60 shows 160 x 60 from column 21; 80 x 40 shows 80 x 30 from row 6.
column_of() { screen | grep -F -- "$1" | head -1 | perl -CS -ne 'print index($_, "'"$1"'") + 1'; }
title_column=$(column_of "Geodetic altitude")
tmux -L "$socket" resize-window -t e2e -x 200 -y 60
for _ in $(seq 50); do [ "$(column_of "Geodetic altitude")" = $((title_column + 20)) ] && break; sleep 0.1; done
[ "$(column_of "Geodetic altitude")" = $((title_column + 20)) ] || fail "the title did not move 20 columns right at 200 x 60"
margins=$(screen | perl -CS -ne 'next unless /\S/; s/\s+$//; /^( *)/; print length($1), " ", length($_), "\n"')
[ "$(cut -d' ' -f1 <<<"$margins" | sort -n | head -1)" -ge 20 ] || fail "the picture is not centred in 200 columns"
[ "$(cut -d' ' -f2 <<<"$margins" | sort -n | tail -1)" -le 180 ] || fail "the picture reaches past column 180 of 200"
[ "$(row_of "Geodetic altitude")" = 2 ] || fail "title not on row 2 at 200 x 60"
tmux -L "$socket" resize-window -t e2e -x 80 -y 40
for _ in $(seq 50); do [ "$(row_of "Geodetic altitude")" = 6 ] && break; sleep 0.1; done
[ "$(row_of "Geodetic altitude")" = 6 ] || fail "title not on row 6 at 80 x 40 (the 30 rows in the middle)"
[ "$(row_of "[Esc] = quit")" = 35 ] || fail "the status row is not row 35 at 80 x 40"
keys Escape
wait_for "PLOT_EXIT_0"

# An 8-colour terminal: the nearest standard colours, blue background.
start screen 80 25
pane=$(tmux -L "$socket" capture-pane -p -e -t e2e)
grep -q '44m' <<<"$pane" || fail "no blue background in 8 colours"
[ "$(braille_cells)" -ge 300 ] || fail "braille missing in 8 colours"
keys Escape
wait_for "PLOT_EXIT_0"
echo "e2e terminal view: OK"
