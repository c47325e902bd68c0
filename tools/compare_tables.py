#!/usr/bin/env python3
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Compares two sets of output tables field by field.

Usage: tools/compare_tables.py OLD_DIR NEW_DIR  (or two files)

For every numeric field that differs it prints the file, row, column, both
texts and the change in units of the last printed digit; a field in a column
headed (km) also gives the change in metres, and one headed (degrees) the
arc it spans at the row's semimajor axis, or at 6378 km where the row has
none. It ends with the number of entries that changed, the largest change in
units of the last digit and the largest in metres. Rows or fields that are
not numbers must be equal; a difference there is reported as such, and so is
a table that only one of the two folders holds.

Exit status, as diff gives it: 0 when the tables are the same, 1 when any
entry or anything else differs, 2 when there was nothing to compare (a
folder or file that is not there, no tables in either folder).
"""
import os
import re
import sys
from decimal import Decimal, InvalidOperation
from math import pi

NUMBER = re.compile(r"^[-+]?\d*\.?\d+([eEdD][-+]?\d+)?$")


def units_of(header_lines, start, end):
    """The unit text of the header column over the field at [start, end):
    the parenthesised header text that overlaps it most, if any does."""
    best, overlap = "", 0
    for line in header_lines:
        for match in re.finditer(r"\([^)]*\)", line):
            shared = min(end, match.end()) - max(start, match.start())
            if shared > overlap:
                best, overlap = match.group(0), shared
    return best


def fields_with_positions(line):
    out, position = [], 0
    for piece in line.split(","):
        text = piece.strip()
        out.append((text, position + len(piece) - len(piece.lstrip())))
        position += len(piece) + 1
    return out


def last_digit_unit(text):
    mantissa = re.split(r"[eEdD]", text)[0]
    exponent = int(re.split(r"[eEdD]", text)[1]) if re.search(r"[eEdD]", text) else 0
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    return Decimal(10) ** (exponent - decimals)


def compare(old_path, new_path, totals):
    old = open(old_path, encoding="latin-1").read().splitlines()
    new = open(new_path, encoding="latin-1").read().splitlines()
    name = os.path.basename(new_path)
    if len(old) != len(new):
        print(f"{name}: {len(old)} rows before, {len(new)} now")
        totals["other"] += 1
    header = [line for line in old[:6] if "(" in line]
    for row, (a, b) in enumerate(zip(old, new), start=1):
        if a == b:
            continue
        fa, fb = fields_with_positions(a), fields_with_positions(b)
        if len(fa) != len(fb):
            print(f"{name} row {row}: the fields differ in number")
            totals["other"] += 1
            continue
        radius = None
        for text, _ in fa:
            if NUMBER.match(text) and 6000.0 < abs(float(text.replace("D", "E"))) < 1e6:
                radius = float(text.replace("D", "E"))  # the first distance of the row
                break
        for column, ((ta, pa), (tb, _)) in enumerate(zip(fa, fb), start=1):
            if ta == tb:
                continue
            if not (NUMBER.match(ta) and NUMBER.match(tb)):
                print(f"{name} row {row} column {column}: {ta!r} became {tb!r}")
                totals["other"] += 1
                continue
            try:
                va, vb = Decimal(ta.replace("D", "E")), Decimal(tb.replace("D", "E"))
            except InvalidOperation:
                totals["other"] += 1
                continue
            unit = last_digit_unit(ta)
            units = abs(vb - va) / unit
            label = units_of(header, pa, pa + len(ta))
            metres = None
            if "km" in label:
                metres = float(abs(vb - va)) * 1000.0
            elif "deg" in label:
                metres = float(abs(vb - va)) * pi / 180.0 * (radius or 6378.0) * 1000.0
            note = f", {metres:.3g} m" if metres is not None else ""
            print(f"{name} row {row} column {column} {label}: {ta} -> {tb}, {units} units of the last digit{note}")
            totals["entries"] += 1
            totals["units"] = max(totals["units"], units)
            if metres is not None:
                totals["metres"] = max(totals["metres"], metres)


def tables_in(folder):
    return {name for name in os.listdir(folder) if name.upper().endswith(".OUT")}


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    old, new = sys.argv[1], sys.argv[2]
    totals = {"entries": 0, "units": Decimal(0), "metres": 0.0, "other": 0}
    pairs = []
    if os.path.isdir(old) and os.path.isdir(new):
        before, now = tables_in(old), tables_in(new)
        for name in sorted(before ^ now):
            print(f"{name}: only in {old if name in before else new}")
            totals["other"] += 1
        pairs = [(os.path.join(old, name), os.path.join(new, name)) for name in sorted(before & now)]
        if not before | now:
            print(f"no tables (*.OUT) in {old} or {new}", file=sys.stderr)
            sys.exit(2)
    elif os.path.isfile(old) and os.path.isfile(new):
        pairs.append((old, new))
    else:
        print(f"compare_tables.py: {old} and {new} must be two folders or two files", file=sys.stderr)
        sys.exit(2)
    for a, b in pairs:
        compare(a, b, totals)
    print(f"{len(pairs)} tables, {totals['entries']} entries changed, at most "
          f"{totals['units']} units of the last digit, at most {totals['metres']:.3g} m; "
          f"{totals['other']} other differences")
    sys.exit(1 if totals["entries"] or totals["other"] else 0)


if __name__ == "__main__":
    main()
