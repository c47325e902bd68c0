#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of the window beside the terminal: the real binary with
# --display=window in a private tmux server, its window on a private X
# server (Xvfb). Keys typed into the terminal drive the program while the
# window shows it; xwd finds the window by its name and reads its size.
#   usage: window_tmux.sh <path to tavo>
set -u

tavo=$(readlink -f "${1:?usage: window_tmux.sh <tavo binary>}")
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"
for tool in Xvfb xwd; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (tools/setup.sh installs it)"
done

# The X server writes its display number to the pipe when it is ready.
exec 3< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
read -r -t 5 _ xpid <&3 || fail "Xvfb did not start"
read -r -t 20 number <&3 || fail "Xvfb gave no display number"
xcleanup() {
  kill "$xpid" 2>/dev/null
  cleanup
}
trap xcleanup EXIT
display=":$number"

tmux -L "$socket" -f /dev/null new-session -d -s e2e -x 80 -y 25 \
  "env -i PATH=/usr/bin:/bin HOME=$work TERM=$TERM LC_ALL=C.UTF-8 DISPLAY=$display PS1='$ ' \
     ASAN_OPTIONS='${ASAN_OPTIONS:-}' UBSAN_OPTIONS='${UBSAN_OPTIONS:-}' bash --norc --noprofile" ||
  fail "tmux could not start"
wait_for '$'
keys "cd '$work' && clear && '$tavo' --display=window; echo TAVO_EXIT_\$?" Enter

wait_for "Program TAVO"
# The window is there, twice the 640 x 480 screen on a 1920 x 1080 display.
xwd -display "$display" -name TAVO -silent >"$work/window.xwd" 2>"$work/xwd.err" || fail "no window named TAVO: $(cat "$work/xwd.err")"
size=$(od -An -tu1 -j16 -N8 "$work/window.xwd" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
[ "$size" = "1280 960" ] || fail "window size $size, expected 1280 960"

keys x
wait_for "TAVO Main Menu"
keys 6 Enter
wait_for "TAVO_EXIT_0"
echo "e2e window: passed"
