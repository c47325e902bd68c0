# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Shared by the end-to-end scripts: a private tmux server whose pane "e2e"
# runs the program, a scratch folder, and the helpers that read the pane.
# Source it after setting tavo; it sets socket and work and removes both at exit.
# Works without a terminal of its own (CI, no stdin): tmux provides the pane.

if ! command -v tmux >/dev/null 2>&1; then
  echo "e2e: tmux is not installed" >&2
  exit 1
fi
export LC_ALL=C.UTF-8 TERM=${TERM:-xterm-256color}
[ "$TERM" = dumb ] && export TERM=xterm-256color
unset TMUX

socket="tavo-e2e-$$-$RANDOM"
work=$(mktemp -d)
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  sleep 0.2
  rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "e2e FAILED: $*" >&2
  echo "---- screen ----" >&2
  tmux -L "$socket" capture-pane -p -t e2e >&2 2>/dev/null
  exit 1
}

# -N keeps trailing blanks, so cells can be compared whole.
screen() { tmux -L "$socket" capture-pane -p -N -t e2e; }

# Waits (up to wait_seconds, 10 s unless set) until the screen shows the text.
wait_for() {
  local text=$1
  for _ in $(seq $((${wait_seconds:-10} * 10))); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "waited for: $text"
}

keys() { tmux -L "$socket" send-keys -t e2e "$@"; }

# Row r (1-based) of the screen must hold text from column c (1-based).
expect_at() {
  local r=$1 c=$2 text=$3 line
  line=$(screen | sed -n "${r}p")
  [ "${line:$((c - 1)):${#text}}" = "$text" ] || fail "row $r column $c: expected '$text', found '${line:$((c - 1)):${#text}}'"
}

# Starts the pane "e2e": a plain shell, COLUMNS x ROWS, with a clean
# environment (the sanitizer options passed on), and waits for its prompt.
start_shell() {
  tmux -L "$socket" -f /dev/null new-session -d -s e2e -x "$1" -y "$2" \
    "env -i PATH=/usr/bin:/bin HOME=$work TERM=$TERM LC_ALL=C.UTF-8 PS1='$ ' \
       ASAN_OPTIONS='${ASAN_OPTIONS:-}' UBSAN_OPTIONS='${UBSAN_OPTIONS:-}' bash --norc --noprofile" ||
    fail "tmux could not start"
  wait_for '$'
}

# Waits until a file has the given size in bytes.
wait_for_size() {
  local file=$1 size=$2
  for _ in $(seq 100); do
    [ -f "$file" ] && [ "$(stat -c %s "$file")" = "$size" ] && return 0
    sleep 0.1
  done
  fail "$file: expected $size bytes, found $(stat -c %s "$file" 2>/dev/null || echo none)"
}

# Waits (up to 10 s) until a PNG file is whole: it ends in its IEND chunk.
# A saved picture writes its PNG after the .PIC and the .PAR, so a whole PNG
# means the three are there.
wait_for_png() {
  local file=$1
  for _ in $(seq 100); do
    [ -f "$file" ] && [ "$(tail -c 8 "$file" | od -An -v -tx1 | tr -d ' \n')" = "49454e44ae426082" ] && return 0
    sleep 0.1
  done
  fail "$file: no whole PNG"
}

# F2 on a graphics screen of mode 12 and the name: waits until NAME.PIC (its
# header and the 38400 bytes of the screen) and NAME.PNG are written whole,
# and checks the picture's header.
save_picture_as() {
  local name=$1
  keys F2
  wait_for "Filename (.PIC will be appended) = ? "
  keys "$name" Enter
  wait_for_size "$name.PIC" 38407
  wait_for_png "$name.PNG"
  [ "$(hex_at "$name.PIC" 0 7)" = "fd00a000000096" ] || fail "$name.PIC header: $(hex_at "$name.PIC" 0 7)"
}

# The bytes of a file from an offset, as hex.
hex_at() { od -An -v -tx1 -j "$2" -N "$3" "$1" | tr -d ' \n'; }

# Writes a PRINTER.DAT: file, printer kind, port, laser density, orientation.
printer_dat() {
  local file=$1 i
  for i in $(seq 17); do
    case $i in
      8) printf '%s\r\n' "$2" ;; 11) printf '%s\r\n' "$3" ;; 14) printf '%s\r\n' "$4" ;; 17) printf '%s\r\n' "$5" ;;
      *) printf 'line %s\r\n' "$i" ;;
    esac
  done >"$file"
}

# From the title screen to the first summary page of a run: menu action 4
# on the mission NAME of the file grid.
run_to_first_summary() {
  wait_for "Program TAVO"
  keys x
  wait_for "TAVO Main Menu"
  keys 4 Enter
  wait_for "file(s) found"
  choose_in_grid "$1"
  wait_for "C)ontinue"
}

# C on the two summary pages of a run's start.
past_the_summary_pages() {
  keys C
  wait_for "LAN (deg)"
  wait_for "C)ontinue"
  keys C
}

# From the title screen to the end-of-run plot of the decay example: menu
# action 4 on DECAY.IN, past its two summary pages.
run_decay_to_its_plot() {
  run_to_first_summary DECAY.IN
  past_the_summary_pages
  wait_for "Osculating Geodetic Altitude vs Time"
  wait_for "[Esc] = quit"
}

# Moves the file selection grid to the file name and takes it.
choose_in_grid() {
  local name=$1
  for _ in 1 2 3 4 5 6 7 8; do
    screen | grep -qF "Filename : $name" && break
    keys Down
    sleep 0.2
  done
  wait_for "Filename : $name"
  keys Enter
}

# A dot-matrix dump of the 640 x 480 screen at an offset of a port file: its
# 60 bands of 720 columns (ESC 3 24, then ESC L 720 per band) and one form feed.
expect_dot_matrix_dump() {
  local file=$1 at=$2
  wait_for_size "$file" $((at + 3 + 60 * 726 + 1))
  [ "$(hex_at "$file" "$at" 9)" = "1b33180d0a1b4cd002" ] || fail "$file: the dump starts with $(hex_at "$file" "$at" 9)"
  [ "$(hex_at "$file" $((at + 3 + 60 * 726)) 1)" = "0c" ] || fail "$file: the dump does not end with one form feed"
}

# A laser dump of the 640 x 480 screen turned at 150 dots per inch at an
# offset of a port file: ESC *t150R ESC *r1A, 80 byte columns of 8 raster
# rows of 90 bytes, ESC *rB and one form feed.
expect_turned_laser_dump() {
  local file=$1 at=$2
  wait_for_size "$file" $((at + 12 + 80 * 8 * 96 + 4 + 1))
  [ "$(hex_at "$file" "$at" 18)" = "$(printf '\033*t150R\033*r1A\033*b90W' | od -An -tx1 | tr -d ' \n')" ] ||
    fail "$file: the laser dump starts with $(hex_at "$file" "$at" 18)"
  [ "$(hex_at "$file" $((at + 12 + 80 * 8 * 96)) 5)" = "1b2a72420c" ] ||
    fail "$file: the laser dump does not end with ESC *rB and a form feed"
}
