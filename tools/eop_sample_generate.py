#!/usr/bin/env python3
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Writes the small Earth orientation file of the tests, in the IERS
finals2000A format (185 fixed columns a row, one row a day).

The values are made up by this script, not measured: UT1 - UTC drifts by
-1.2 ms a day with a small fortnightly term and jumps by +1 s at the leap
second of 2016-12-31; the pole circles with the Chandler period (433 days)
about (0.10", 0.35"). They have the size and the smoothness of the real
parameters, which is all the tests need: the program reads and interpolates
the file, and the tests compare with ERFA given the same values.

    python3 tools/eop_sample_generate.py > tests/data/eop/finals2000A.sample
"""
import math
import sys

FIRST_MJD = 57662  # 2016-10-01
DAYS_WITH_VALUES = 182  # to 2017-03-31
PREDICTED_DAYS = 30     # the last rows with values are predictions
DAYS_WITHOUT_VALUES = 10  # dates that the predictions do not reach
LEAP_MJD = 57754        # 2017-01-01: UT1 - UTC is 1 s larger from here


def calendar(mjd):
    """Gregorian date of an MJD (Fliegel and Van Flandern)."""
    l = mjd + 2400001 + 68569
    n = 4 * l // 146097
    l -= (146097 * n + 3) // 4
    i = 4000 * (l + 1) // 1461001
    l = l - 1461 * i // 4 + 31
    j = 80 * l // 2447
    day = l - 2447 * j // 80
    l = j // 11
    month = j + 2 - 12 * l
    year = 100 * (n - 49) + i + l
    return year, month, day


def row(mjd, with_values, predicted):
    year, month, day = calendar(mjd)
    text = "%2d%2d%2d %8.2f" % (year % 100, month, day, mjd)
    if not with_values:
        return text
    flag = "P" if predicted else "I"
    days = mjd - FIRST_MJD
    ut1 = -0.27 - 0.0012 * days + 0.0005 * math.sin(2 * math.pi * days / 13.66)
    if mjd >= LEAP_MJD:
        ut1 += 1.0
    chandler = 2 * math.pi * (mjd - 57500) / 433.0
    x = 0.10 + 0.12 * math.cos(chandler)
    y = 0.35 + 0.12 * math.sin(chandler)
    lod = 1.2 - 0.5 * math.cos(2 * math.pi * days / 13.66)
    text += " %s %9.6f%9.6f %9.6f%9.6f  %s%10.7f%10.7f %7.4f%7.4f  %s %9.3f%9.3f %9.3f%9.3f" % (
        flag, x, 0.00009, y, 0.00008, flag, ut1, 0.0000121, lod, 0.0102, flag, 0.112, 0.060, -0.054, 0.060)
    if predicted:
        return text
    text += "%10.6f%10.6f%11.7f%10.3f%10.3f" % (x, y, ut1, 0.112, -0.054)
    return text


lines = []
for k in range(DAYS_WITH_VALUES + DAYS_WITHOUT_VALUES):
    mjd = FIRST_MJD + k
    lines.append(row(mjd, k < DAYS_WITH_VALUES, k >= DAYS_WITH_VALUES - PREDICTED_DAYS))
sys.stdout.write("\n".join(lines) + "\n")
