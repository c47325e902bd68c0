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
