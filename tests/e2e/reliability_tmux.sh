#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# End-to-end test of the interactive program stopped in the middle of a run:
# Esc brings it back to the menu; Ctrl+C (SIGINT) and SIGTERM end it with the
# terminal given back as it was and every output table holding whole rows.
# Then a batch run whose terminal is closed (SIGHUP) stops as on SIGTERM.
#   usage: reliability_tmux.sh <path to tavo> <folder holding GOLDFIX.IN>
# Runs the real binary in a private tmux server, like run_tmux.sh.
set -u

tavo=$(readlink -f "${1:?usage: reliability_tmux.sh <tavo binary> <mission folder>}")
missions=$(readlink -f "${2:?usage: reliability_tmux.sh <tavo binary> <mission folder>}")
wait_seconds=20
source "$(dirname "${BASH_SOURCE[0]}")/tmux_common.sh"

# Rows in a table (lines after the three header lines).
rows() { [ -f "$1" ] && echo $(($(wc -l <"$1") - 3)) || echo 0; }

# Waits (up to 20 s) until table 1 of the run has more than 5 rows.
wait_for_rows() {
  for _ in $(seq 200); do
    [ "$(rows "$work/run/L1.OUT")" -gt 5 ] && return 0
    sleep 0.1
  done
  fail "the run wrote no rows"
}

# Every table: ends with CR LF, every line does, and every row is as long
# as the first row.
expect_whole_rows() {
  local f
  for f in "$work"/run/L?.OUT; do
    [ "$(tail -c 2 "$f" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$(basename "$f") does not end with a whole row"
    awk 'NR > 3 && sub(/\r$/, "") != 1 { bad = 1 }
         NR == 4 { n = length($0) } NR > 4 && length($0) != n { bad = 1 }
         END { exit bad }' "$f" || fail "$(basename "$f") holds a row that was cut"
  done
}

# The kept fixed-step mission, made long (sixty days at one minute) and
# writing its six tables as L1.OUT .. L6.OUT.
mkdir -p "$work/run"
awk 'BEGIN { ORS = "\r\n" } { sub(/\r$/, "") }
     NR == 17 { $0 = "60.0" } NR == 23 { $0 = "1.0" }
     NR >= 185 && (NR - 185) % 6 == 0 { $0 = "YES" }
     NR >= 188 && (NR - 188) % 6 == 0 { $0 = "L" ((NR - 188) / 6 + 1) ".OUT" }
     { print }' "$missions/GOLDFIX.IN" >"$work/run/LONG.IN"

start_shell 90 30
keys "cd '$work/run' && stty -g > ../stty.before && clear" Enter
printf '#!/bin/sh\necho $$ > "%s/tavo.pid"\nexec "%s"\n' "$work" "$tavo" >"$work/start-tavo"
chmod +x "$work/start-tavo"

# From the title screen into a run of LONG.IN, past the two initial summary
# pages, until the run has written some rows.
start_run() {
  rm -f "$work"/run/L?.OUT
  wait_for "Program TAVO"
  keys x
  wait_for "TAVO Main Menu"
  keys 4 Enter
  wait_for "Filename : LONG.IN"
  keys Enter
  wait_for "Julian Date"
  wait_for "C)ontinue"
  keys C
  wait_for "LAN (deg)"
  wait_for "C)ontinue"
  keys C
  wait_for "Simulation Time"
  wait_for "press [Esc] to return to the TAVO main menu"
  wait_for_rows
}

# Keys other than Esc are dropped while the run goes on: Alt+X (ESC x),
# Alt+] and the keypad's 2 in application mode (ESC O r). Then Esc: back at
# the menu, no letter typed into its prompt, the tables closed with whole rows.
keys "clear; '$tavo'; echo TAVO_EXIT_\$?" Enter
start_run
keys M-x
keys M-]
keys -H 1b 4f 72
before=$(rows "$work/run/L1.OUT")
for _ in $(seq 200); do
  [ "$(rows "$work/run/L1.OUT")" -gt $((before + 5)) ] && break
  sleep 0.1
done
[ "$(rows "$work/run/L1.OUT")" -gt $((before + 5)) ] || fail "the run stopped after keys other than Esc"
screen | grep -qF "press [Esc] to return to the TAVO main menu" || fail "the run left its screen after keys other than Esc"
keys Escape
wait_for "TAVO Main Menu"
prompt=$(screen | sed -n 21p)
prompt=${prompt:42:36}
[ -z "${prompt// /}" ] || fail "a key of the run landed in the menu prompt"
wait_for "TAVO Main Menu"
expect_whole_rows
keys 6 Enter
wait_for "TAVO_EXIT_0"

# Ctrl+C in the middle of the run. (The subshell ignores the Ctrl+C itself
# so that it can report how TAVO ended.)
keys "clear; (trap '' INT; '$tavo'; echo TAVO_INTERRUPTED_\$?)" Enter
start_run
keys C-c
wait_for "TAVO_INTERRUPTED_130"
expect_whole_rows
keys "clear; stty -g > ../stty.after && cmp -s ../stty.before ../stty.after && echo STTY_SAME_\$((6*7))" Enter
wait_for "STTY_SAME_42"

# SIGTERM in the middle of the run.
keys "clear; '$work/start-tavo'; echo TAVO_TERMINATED_\$?" Enter
start_run
kill -TERM "$(cat "$work/tavo.pid")"
wait_for "TAVO_TERMINATED_143"
expect_whole_rows
keys "clear; stty -g > ../stty.after && cmp -s ../stty.before ../stty.after && echo STTY_STILL_\$((6*7))" Enter
wait_for "STTY_STILL_42"
# SIGHUP: the terminal of a batch run is closed. The batch stops its run as
# on SIGTERM: the "stopped" line, status 130, whole rows. (The subshell traps
# SIGHUP, so that it lives on to write the status, without passing an
# ignored SIGHUP on to the batch.)
rm -f "$work"/run/L?.OUT
tmux -L "$socket" -f /dev/null new-session -d -s hup -x 90 -y 30 \
  "env -i PATH=/usr/bin:/bin HOME=$work TERM=$TERM LC_ALL=C.UTF-8 PS1='$ ' \
     ASAN_OPTIONS='${ASAN_OPTIONS:-}' UBSAN_OPTIONS='${UBSAN_OPTIONS:-}' bash --norc --noprofile" ||
  fail "tmux could not start a second session"
tmux -L "$socket" send-keys -t hup "cd '$work/run' && (trap 'echo hup' HUP; '$tavo' run LONG.IN >../hup.out 2>../hup.err; echo \$? >../hup.status)" Enter
wait_for_rows
tmux -L "$socket" kill-session -t hup
for _ in $(seq 200); do
  [ -s "$work/hup.status" ] && break
  sleep 0.1
done
[ "$(cat "$work/hup.status" 2>/dev/null)" = 130 ] || fail "the batch ended with status '$(cat "$work/hup.status" 2>/dev/null)' after SIGHUP, not 130"
grep -qF "LONG.IN: stopped; the output files hold the rows written so far" "$work/hup.err" ||
  fail "the batch did not say it stopped: $(cat "$work/hup.err")"
expect_whole_rows
# The terminal of the interactive program goes away without a SIGHUP for it
# (a program in a session of its own is not sent one): it ends instead of
# asking the terminal for keys again for ever.
rm -f "$work/tavo.pid"
tmux -L "$socket" -f /dev/null new-session -d -s gone -x 90 -y 30 \
  "env -i PATH=/usr/bin:/bin HOME=$work TERM=$TERM LC_ALL=C.UTF-8 PS1='$ ' \
     ASAN_OPTIONS='${ASAN_OPTIONS:-}' UBSAN_OPTIONS='${UBSAN_OPTIONS:-}' bash --norc --noprofile" ||
  fail "tmux could not start a third session"
tmux -L "$socket" send-keys -t gone "cd '$work/run' && setsid -w '$work/start-tavo'" Enter
for _ in $(seq 100); do
  tmux -L "$socket" capture-pane -p -t gone | grep -qF "Program TAVO" && break
  sleep 0.1
done
[ -s "$work/tavo.pid" ] || fail "the program in a session of its own did not start"
gone_pid=$(cat "$work/tavo.pid")
tmux -L "$socket" kill-session -t gone
for _ in $(seq 100); do
  kill -0 "$gone_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$gone_pid" 2>/dev/null; then
  kill -KILL "$gone_pid"
  fail "the program went on after its terminal had gone"
fi
echo "e2e reliability passed"
