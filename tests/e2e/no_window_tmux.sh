#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# The program where the window cannot be had: a copy of the binary alone,
# without the window presenter's plug-in beside it or in an install tree
# (as where SDL2 is not installed). It links no SDL2 and loads none; a
# batch run and the interactive program on the terminal work; asking for the
# window says so in one line and ends with status 1.
#   usage: no_window_tmux.sh <path to tavo> <examples folder>
set -u

tavo_built=$(readlink -f "${1:?usage: no_window_tmux.sh <tavo binary> <examples>}")
examples=$(readlink -f "${2:?usage: no_window_tmux.sh <tavo binary> <examples>}")
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

mkdir -p "$work/bin" "$work/run"
cp "$tavo_built" "$work/bin/tavo"
tavo=$work/bin/tavo
[ -e "$work/bin/tavo-window.so" ] && fail "the copy has a plug-in beside it"

dynamic=$(readelf -d "$tavo")
grep -qi "sdl" <<<"$dynamic" && fail "the program links SDL2: $(grep -i sdl <<<"$dynamic")"

# A batch run: the tables, and no SDL2 library loaded on the way.
cp "$examples/LEO40.IN" "$examples/EGM96.GRV" "$examples/ATMOS76.DAT" "$work/run/"
(cd "$work/run" && LD_DEBUG=libs "$tavo" run LEO40.IN >"$work/run.out" 2>"$work/run.libs") ||
  fail "the batch run failed: $(cat "$work/run.out")"
[ "$(grep -c ': wrote ' "$work/run.out")" = 6 ] || fail "the batch run did not write its six tables: $(cat "$work/run.out")"
grep -q "libstdc++" "$work/run.libs" || fail "LD_DEBUG listed no libraries of the batch run"
grep -qi "libSDL" "$work/run.libs" && fail "the batch run loaded SDL2"

# The window asked for: one line on stderr, status 1, nothing on stdout.
status=0
(cd "$work/run" && env -i PATH=/usr/bin:/bin DISPLAY=:99 "$tavo" --display=window </dev/null >"$work/window.out" 2>"$work/window.err") ||
  status=$?
[ "$status" = 1 ] || fail "--display=window without the plug-in ended with status $status"
[ -s "$work/window.out" ] && fail "--display=window wrote to stdout: $(cat "$work/window.out")"
[ "$(wc -l <"$work/window.err")" = 1 ] || fail "expected one line on stderr, got: $(cat "$work/window.err")"
grep -q "^tavo: no window: the window presenter tavo-window.so is not installed (looked for $work/bin/tavo-window.so" \
  "$work/window.err" || fail "unexpected message: $(cat "$work/window.err")"

# The interactive program on the terminal, title screen to quit.
start_shell 80 25
keys "cd '$work/run' && clear && LD_DEBUG=libs LD_DEBUG_OUTPUT='$work/interactive.libs' '$tavo'; echo TAVO_EXIT_\$?" Enter
wait_for "Program TAVO"
keys x
wait_for "TAVO Main Menu"
keys 6 Enter
wait_for "TAVO_EXIT_0"
cat "$work"/interactive.libs.* >"$work/interactive.libs" 2>/dev/null
grep -q "libncursesw" "$work/interactive.libs" || fail "LD_DEBUG listed no libraries of the interactive program"
grep -qi "libSDL" "$work/interactive.libs" && fail "the interactive program loaded SDL2"
echo "e2e without the window: passed"
