#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# A sweep of 20 000 rows against the process's limits, with the real program:
# under a 128 MB address-space limit it writes every mission (it streams the
# rows); under a limit it cannot work in it stops with one line and status 1;
# SIGTERM while it checks or writes stops it with status 130. A stop or a
# failure leaves no mission and no temporary behind.
#   sweep_limits.sh TAVO SOURCE_DIR [--no-address-limit]
# (--no-address-limit for a sanitizer build, which cannot run under ulimit -v)
set -euo pipefail
tavo=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
address_limit=${3:-}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavo-sweep-limits.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$scratch"
cp "$source_dir/examples/LEO40.IN" .
awk 'BEGIN { print "eccentricity,durationDays"; for (r = 1; r <= 20000; r++) printf "0.%05d,0.1\n", r }' > big.csv

# Only the template and the table, and no temporary.
expect_untouched() {
  local left
  left=$(ls -A | grep -v -x -e LEO40.IN -e big.csv || true)
  [ -z "$left" ] || fail "$1 left: $(head -3 <<<"$left")"
}

if [ "$address_limit" != --no-address-limit ]; then
  status=0
  (ulimit -v 131072 && exec "$tavo" sweep LEO40.IN big.csv) > list.txt 2> err.txt || status=$?
  [ "$status" = 0 ] || fail "the sweep under 128 MB ended with status $status: $(head -3 err.txt)"
  [ "$(wc -l < list.txt)" = 20000 ] || fail "the sweep under 128 MB listed $(wc -l < list.txt) missions"
  [ "$(ls LEO40_*.IN | wc -l)" = 20000 ] || fail "the sweep under 128 MB did not write 20000 missions"
  [ "$(sed -n 77p LEO40_20000.IN | tr -d '\r')" = 0.20000 ] || fail "the last mission does not hold its row's value"
  [ -z "$(ls -A | grep '^\.LEO40_' || true)" ] || fail "the sweep under 128 MB left temporaries"
  rm -f LEO40_*.IN list.txt err.txt

  # The smallest limit a one-row sweep works in, then one the 20 000 rows
  # cannot fit: the sweep says so in one line.
  printf 'eccentricity\n0.1\n' > one.csv
  base=20000
  until (ulimit -v $base && exec "$tavo" sweep --force LEO40.IN one.csv) > /dev/null 2>&1; do
    base=$((base + 1000))
    [ $base -lt 131072 ] || fail "no limit below 128 MB lets a one-row sweep run"
  done
  rm -f LEO40_1.IN one.csv
  status=0
  (ulimit -v $((base + 2000)) && exec "$tavo" sweep LEO40.IN big.csv) > list.txt 2> err.txt || status=$?
  [ "$status" = 1 ] || fail "the sweep without memory ended with status $status: $(head -3 err.txt)"
  [ "$(wc -l < err.txt)" = 1 ] || fail "the sweep without memory said $(wc -l < err.txt) lines: $(head -3 err.txt)"
  grep -q 'no mission was written' err.txt || fail "the sweep without memory said: $(cat err.txt)"
  [ ! -s list.txt ] || fail "the sweep without memory listed missions"
  rm -f list.txt err.txt
  expect_untouched "the sweep without memory"
fi

# SIGTERM while the rows are checked (nothing on disk yet), then while the
# missions are written aside (temporaries .MISSION.IN.XXXXXX on disk).
for moment in checking writing; do
  "$tavo" sweep LEO40.IN big.csv > list.txt 2> err.txt &
  pid=$!
  if [ $moment = writing ]; then
    for _ in $(seq 1 600); do
      [ -z "$(ls -A | grep -m1 '^\.LEO40_' || true)" ] || break
      sleep 0.05
    done
  else
    sleep 0.2
  fi
  kill -TERM $pid 2> /dev/null || true
  status=0
  wait $pid || status=$?
  [ "$status" = 130 ] || fail "SIGTERM while $moment: status $status: $(head -3 err.txt)"
  grep -q 'stopped by a signal; no mission was written' err.txt || fail "SIGTERM while $moment said: $(cat err.txt)"
  rm -f list.txt err.txt
  expect_untouched "SIGTERM while $moment"
done
echo "sweep limits: all cases hold"
