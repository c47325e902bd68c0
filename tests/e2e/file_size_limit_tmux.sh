#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of the interactive program under a file size limit
# (ulimit -f 10, 10 kB, set by the shell that starts it): the run of the
# one-day LEO mission meets the limit in its third table; the program is
# not killed (SIGXFSZ, status 153, a half row) but shows "The run has
# ended:" with the table and "File too large", every table holds whole rows,
# and after a key the menu comes back and the program ends normally.
#   usage: file_size_limit_tmux.sh <path to tavo> <examples folder>
set -u

tavo=$(readlink -f "${1:?usage: file_size_limit_tmux.sh <tavo binary> <examples folder>}")
examples=$(readlink -f "${2:?usage: file_size_limit_tmux.sh <tavo binary> <examples folder>}")
wait_seconds=20
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

cp "$examples"/{LEO40.IN,EGM96.GRV,ATMOS76.DAT} "$work/"
cd "$work" || fail "no work folder"

start_shell 80 25
keys "cd '$work' && clear" Enter
keys "(ulimit -f 10; '$tavo'); echo TAVO_EXIT_\$?" Enter
run_to_first_summary LEO40.IN
past_the_summary_pages
wait_for "The run has ended:"
screen | grep -qF 'Output file 3 "LEO3.OUT" could not be written: File too large' || fail "the failure names no table"
for f in LEO?.OUT; do
  [ "$(tail -c 2 "$f" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$f does not end with a whole row"
  [ "$(stat -c %s "$f")" -le 10240 ] || fail "$f is larger than the limit"
done
keys x
wait_for "TAVO Main Menu"
keys 6 Enter
wait_for "TAVO_EXIT_0"
echo "e2e file size limit passed"
