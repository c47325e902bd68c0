#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# tools/compare_tables.py gives its status as diff does: 0 for the same
# tables, 1 when an entry, a row count, a text field or a table's presence
# differs, 2 when there is nothing to compare (it exited 0 with 435 entries
# that differed); and it gives each change in the unit of its own column.
#   usage: compare_tables.sh <tavo, unused> <source folder>
set -u
source_dir=$(readlink -f "${2:?usage: compare_tables.sh <tavo> <source folder>}")
compare="$source_dir/tools/compare_tables.py"
tables="$source_dir/tests/data/golden/runs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# expect STATUS WHAT OLD NEW: runs the comparison and checks its status.
expect() {
  local status=$1 what=$2 out got
  out=$(python3 "$compare" "$3" "$4" 2>&1)
  got=$?
  [ "$got" = "$status" ] || fail "$what: status $got (expected $status): $out"
}

fresh() { rm -rf "$work/old" "$work/new" && mkdir "$work/old" "$work/new" && cp "$tables"/GFIX*.OUT "$work/old/" && cp "$tables"/GFIX*.OUT "$work/new/"; }

fresh
expect 0 "the same tables" "$work/old" "$work/new"
expect 0 "the same file" "$work/old/GFIX1.OUT" "$work/new/GFIX1.OUT"
# One entry of the semimajor axis, a unit of its last digit.
sed -i '5s/6781\.135607/6781.135608/' "$work/new/GFIX1.OUT"
cmp -s "$work/old/GFIX1.OUT" "$work/new/GFIX1.OUT" && fail "the entry was not changed"
expect 1 "one entry changed" "$work/old" "$work/new"
# The change in its column's unit: a millimetre of the semimajor axis (it was
# taken for a change in days, the unit of the column before).
python3 "$compare" "$work/old" "$work/new" |
  grep -qxF "GFIX1.OUT row 5 column 4 (km): 6781.135607 -> 6781.135608, 1 units of the last digit, 0.001 m" ||
  fail "the change is not given in km and metres: $(python3 "$compare" "$work/old" "$work/new")"
expect 1 "one entry changed, two files" "$work/old/GFIX1.OUT" "$work/new/GFIX1.OUT"
fresh
sed -i '$d' "$work/new/GFIX2.OUT"
expect 1 "a row fewer" "$work/old" "$work/new"
fresh
rm "$work/new/GFIX3.OUT"
expect 1 "a table gone" "$work/old" "$work/new"
fresh
rm "$work/old/GFIX3.OUT"
expect 1 "a table added" "$work/old" "$work/new"
expect 2 "a folder that is not there" "$work/old" "$work/none"
mkdir "$work/empty1" "$work/empty2"
expect 2 "no tables" "$work/empty1" "$work/empty2"
echo "compare_tables.py: statuses as diff gives them"
