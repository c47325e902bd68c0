#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of the program under a locale that writes numbers with a
# decimal comma (LC_ALL=de_DE.UTF-8): the bundled one-day LEO mission (drag
# from ATMOS76.DAT, 40 x 40 field, six tables), run in batch and from menu
# action 4 in tmux, writes tables byte for byte equal to those of a batch run
# in the C locale. (The interactive program took the locale's numbers:
# ATMOS76.DAT was refused on the title screen and the run had no drag.)
#   usage: locale_tmux.sh <path to tavo> <examples folder>
set -u

tavo=$(readlink -f "${1:?usage: locale_tmux.sh <tavo binary> <examples folder>}")
examples=$(readlink -f "${2:?usage: locale_tmux.sh <tavo binary> <examples folder>}")
wait_seconds=30
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

comma=de_DE.UTF-8
[ "$(LC_ALL=$comma locale decimal_point 2>/dev/null)" = "," ] ||
  fail "the locale $comma is not installed (tools/setup.sh generates it)"

for run in c batch menu; do
  mkdir -p "$work/$run"
  cp "$examples"/{LEO40.IN,EGM96.GRV,ATMOS76.DAT} "$work/$run/"
done
(cd "$work/c" && LC_ALL=C "$tavo" run LEO40.IN >/dev/null) || fail "the batch run in the C locale failed"
(cd "$work/batch" && LC_ALL=$comma "$tavo" run LEO40.IN >/dev/null) || fail "the batch run under $comma failed"

start_shell 80 25
keys "cd '$work/menu' && clear" Enter
keys "LC_ALL=$comma '$tavo'; echo TAVO_EXIT_\$?" Enter
wait_for "Program TAVO"
screen | grep -qF "is not a number" && fail "the title screen refused a data file"
run_to_first_summary LEO40.IN
past_the_summary_pages
wait_for "TAVO Main Menu"
keys 6 Enter
wait_for "TAVO_EXIT_0"

for k in 1 2 3 4 5 6; do
  [ -s "$work/c/LEO$k.OUT" ] || fail "the C locale run wrote no LEO$k.OUT"
  cmp -s "$work/c/LEO$k.OUT" "$work/batch/LEO$k.OUT" || fail "LEO$k.OUT of the batch run under $comma differs"
  cmp -s "$work/c/LEO$k.OUT" "$work/menu/LEO$k.OUT" || fail "LEO$k.OUT of the menu run under $comma differs"
done
echo "e2e comma locale passed"
