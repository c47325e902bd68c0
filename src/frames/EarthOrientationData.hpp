// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Earth orientation parameters of an IERS file in the finals2000A
// format: UT1 - UTC and the pole's coordinates, one row a day, and their
// value at any instant the rows cover.
//
// The format is fixed-column text (the IERS Rapid Service's finals2000A,
// 185 columns a row); the values read are those of Bulletin A, which every
// row that has any values carries (the measured days and the predictions):
//   columns  8-15  MJD of the row, 0 h UTC (F8.2)
//   columns 19-27  x of the pole, arcseconds (F9.6)
//   columns 38-46  y of the pole, arcseconds (F9.6)
//   columns 59-68  UT1 - UTC, seconds (F10.7)
// Rows at the end of the file without values (the dates the predictions do
// not reach yet) are left out; the rows with values must follow each other
// day by day. The celestial pole offsets (dX, dY) are not read: the
// transformation is the IAU 2006/2000A one as it stands.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "frames/TimeScales.hpp"

namespace tavo {

struct EarthOrientationRow {
  double mjd = 0.0;            // days, 0 h UTC of the row's date
  double poleX = 0.0;          // arcseconds
  double poleY = 0.0;          // arcseconds
  double ut1MinusUtc = 0.0;    // s
  double ut1MinusTai = 0.0;    // s, UT1 - UTC less TAI - UTC of the date: no leap-second jumps
};

struct EarthOrientationData {
  std::string fileName;  // as given, for the messages that name it
  std::vector<EarthOrientationRow> rows;  // consecutive days, at least two
};

// A fault of the file: its name and line (0: the file as a whole) and what
// is wrong, as one sentence for the user ("FILE line 12: ...").
struct EarthOrientationError {
  std::string fileName;
  int line = 0;
  std::string what;
  std::string message() const;
};

// Reads a finals2000A file. Refuses a file that cannot be opened or is not
// a regular file, a line longer than 1000 characters, a row with values
// whose fields are cut short or are not numbers, a row whose MJD does not
// follow the one before by a day, a row without values between rows with
// them, and a file with fewer than two rows with values.
std::variant<EarthOrientationData, EarthOrientationError> readEarthOrientationFile(
    const std::filesystem::path& path, const std::string& fileName);

// The same from text already read (CR LF or LF line ends).
std::variant<EarthOrientationData, EarthOrientationError> parseEarthOrientation(const std::string& text,
                                                                            const std::string& fileName);

// The parameters at one instant, interpolated.
struct EarthOrientationValues {
  double ut1MinusUtc = 0.0;  // s, of the instant (with the leap seconds of UTC there)
  double poleX = 0.0;        // rad
  double poleY = 0.0;        // rad
};

// The first and last instants (MJD, UTC) the rows cover.
double firstEarthOrientationMjd(const EarthOrientationData& data);
double lastEarthOrientationMjd(const EarthOrientationData& data);

// The parameters at the UTC instant utc, by Lagrange interpolation of the
// four rows around it (cubic; at the first and last day of the file the four
// nearest rows). UT1 - UTC is interpolated as UT1 - TAI, which is smooth
// across a leap second, and turned back with TAI - UTC of the instant.
// Nothing for an instant outside the rows (or before 1960).
std::optional<EarthOrientationValues> earthOrientationAt(const EarthOrientationData& data,
                                                         const JulianDate2& utc);

}  // namespace tavo
