// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "frames/EarthOrientationData.hpp"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tavo {

namespace {

constexpr double arcsecondsToRadians = ERFA_DAS2R;
// Counted without the CR of a CR LF line end, which is taken off first.
constexpr std::size_t longestLine = 1000;

// One fixed-column field of a row, columns first..last counted from 1.
struct Field {
  int first, last;
  const char* name;
};
constexpr Field mjdField{8, 15, "MJD"};
constexpr Field poleXField{19, 27, "x of the pole"};
constexpr Field poleYField{38, 46, "y of the pole"};
constexpr Field ut1Field{59, 68, "UT1 - UTC"};

std::string columnsOf(const Field& f) {
  return std::to_string(f.first) + "-" + std::to_string(f.last);
}

// The text of a field, blanks trimmed; empty when the line ends before it.
std::string fieldText(const std::string& line, const Field& f) {
  if (line.size() < static_cast<std::size_t>(f.first)) return {};
  // Columns count from 1 and both ends belong to the field: 8-15 becomes substr(7, 8). A line that
  // ends inside the field gives the part that is there; number_ refuses such a row by its length.
  std::string text = line.substr(static_cast<std::size_t>(f.first - 1), static_cast<std::size_t>(f.last - f.first + 1));
  const auto notBlank = [](char c) { return c != ' ' && c != '\t'; };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
  text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
  return text;
}

bool blank(const std::string& line, const Field& f) { return fieldText(line, f).empty(); }

// The TAI - UTC (s) that ERFA's UTC to UT1 uses for a UTC instant: that of 0 h
// of its date, so that UT1 = UTC + (UT1 - UTC) is ERFA's UT1 of the instant.
std::optional<double> taiMinusUtcOfDate(double jd1, double jd2) {
  int y = 0, m = 0, d = 0;
  double fraction = 0.0, dat = 0.0;
  if (eraJd2cal(jd1, jd2, &y, &m, &d, &fraction) != 0) return std::nullopt;
  // The day fraction is given as 0 because TAI - UTC drifted within the day before 1972; since
  // then it is constant over a date.
  if (eraDat(y, m, d, 0.0, &dat) < 0) return std::nullopt;
  return dat;
}

// Takes the lines in file order and gathers the rows. After the last line finish() is called once,
// as it moves the data out.
class Reader {
 public:
  explicit Reader(const std::string& fileName) : fileName_(fileName) {}

  std::optional<EarthOrientationError> line(int number, std::string text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.size() > longestLine) {
      return fault(number, "the line is longer than " + std::to_string(longestLine) + " characters");
    }
    if (text.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    // Read before the values are looked at, so a row without values needs a valid MJD too, and a
    // heading line is refused.
    double mjd = 0.0;
    if (auto error = number_(number, text, mjdField, mjd)) return error;
    // One filled field makes it a row with values, and then all three must be numbers: a
    // half-filled row is an error, not the end of the data.
    const bool hasValues = !blank(text, poleXField) || !blank(text, poleYField) || !blank(text, ut1Field);
    if (!hasValues) {
      if (!data_.rows.empty()) endedAt_ = number;
      return std::nullopt;
    }
    if (endedAt_ != 0) {
      return fault(number, "a row with values after line " + std::to_string(endedAt_) +
                               ", which has none: the rows with values must follow each other");
    }
    EarthOrientationRow row;
    row.mjd = mjd;
    if (auto error = number_(number, text, poleXField, row.poleX)) return error;
    if (auto error = number_(number, text, poleYField, row.poleY)) return error;
    if (auto error = number_(number, text, ut1Field, row.ut1MinusUtc)) return error;
    // earthOrientationAt finds its row by counting days from the first, so each row must be one
    // day after the last. 60311 after 60310 passes; 60312 or a second 60310 does not.
    if (!data_.rows.empty() && std::fabs(mjd - (data_.rows.back().mjd + 1.0)) > 1e-6) {
      std::ostringstream what;
      // The default of six digits would cut an MJD such as 60311.25.
      what.precision(10);
      what << "the MJD " << mjd << " does not follow the row before (" << data_.rows.back().mjd
           << ") by one day";
      return fault(number, what.str());
    }
    const auto dat = taiMinusUtcOfDate(2400000.5, mjd);
    if (!dat) return fault(number, "the date of MJD " + fieldText(text, mjdField) + " has no UTC (before 1960)");
    // UT1 - UTC jumps by a second at a leap second, UT1 - TAI does not, so only the latter can be
    // interpolated across one. With TAI - UTC going from 36 to 37 s, -0.41 - 36 and 0.59 - 37 both
    // give -36.41.
    row.ut1MinusTai = row.ut1MinusUtc - *dat;
    data_.rows.push_back(row);
    return std::nullopt;
  }

  std::variant<EarthOrientationData, EarthOrientationError> finish() {
    if (data_.rows.size() < 2) {
      return EarthOrientationError{fileName_, 0,
                                   "it holds " + std::to_string(data_.rows.size()) +
                                       " rows with UT1 - UTC and the pole, and at least two are needed"};
    }
    data_.fileName = fileName_;
    return std::move(data_);
  }

 private:
  EarthOrientationError fault(int number, const std::string& what) const { return {fileName_, number, what}; }

  std::optional<EarthOrientationError> number_(int number, const std::string& text, const Field& f, double& value) {
    const std::string field = fieldText(text, f);
    // Tested before the number is read, since a cut-off one may still look whole: 0.1234 ending as
    // 0.12 would pass as a value.
    if (text.size() < static_cast<std::size_t>(f.last)) {
      return fault(number, "the row ends at column " + std::to_string(text.size()) + ", before the end of " +
                               f.name + " (columns " + columnsOf(f) + ")");
    }
    if (field.empty()) {
      return fault(number, std::string("expected a number (") + f.name + ", columns " + columnsOf(f) +
                               "), found blanks");
    }
    const char* begin = field.data();
    const char* end = begin + field.size();
    // from_chars takes a minus sign but no plus. A lone "+" leaves an empty range, which it
    // refuses.
    if (*begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // ptr != end refuses text after the number, as in "1.5x"; isfinite refuses "inf" and "nan",
    // which from_chars reads.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
      return fault(number, std::string("expected a number (") + f.name + ", columns " + columnsOf(f) +
                               "), found \"" + field + "\"");
    }
    return std::nullopt;
  }

  std::string fileName_;
  EarthOrientationData data_;
  int endedAt_ = 0;  // the first row without values after rows with them
};

}  // namespace

std::string EarthOrientationError::message() const {
  if (line > 0) return fileName + " line " + std::to_string(line) + ": " + what;
  return fileName + ": " + what;
}

std::variant<EarthOrientationData, EarthOrientationError> parseEarthOrientation(const std::string& text,
                                                                            const std::string& fileName) {
  Reader reader(fileName);
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (auto error = reader.line(number, line)) return *error;
  }
  return reader.finish();
}

std::variant<EarthOrientationData, EarthOrientationError> readEarthOrientationFile(
    const std::filesystem::path& path, const std::string& fileName) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    return EarthOrientationError{fileName, 0, "the Earth orientation file cannot be found"};
  }
  if (!std::filesystem::is_regular_file(status)) {
    return EarthOrientationError{fileName, 0, "the Earth orientation file is not a regular file"};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return EarthOrientationError{fileName, 0, "the Earth orientation file cannot be opened"};
  std::ostringstream text;
  // An empty file sets the fail bit of text, not of in, so it goes on to the parser, which refuses
  // it for having too few rows.
  text << in.rdbuf();
  if (in.bad()) return EarthOrientationError{fileName, 0, "the Earth orientation file cannot be read"};
  return parseEarthOrientation(text.str(), fileName);
}

// The data must hold a row, as front() and back() are undefined on an empty vector; parsed data
// has at least two.
double firstEarthOrientationMjd(const EarthOrientationData& data) { return data.rows.front().mjd; }
double lastEarthOrientationMjd(const EarthOrientationData& data) { return data.rows.back().mjd; }

std::optional<EarthOrientationValues> earthOrientationAt(const EarthOrientationData& data, const JulianDate2& utc) {
  const auto& rows = data.rows;
  if (rows.size() < 2) return std::nullopt;
  // The large parts are subtracted first, so that the fraction keeps its digits.
  const double mjd = (utc.day - 2400000.5) + utc.fraction;
  // Written as a negation so that a NaN is refused as well. Both end rows belong to the range.
  if (!(mjd >= rows.front().mjd && mjd <= rows.back().mjd)) return std::nullopt;
  const auto dat = taiMinusUtcOfDate(utc.day, utc.fraction);
  if (!dat) return std::nullopt;

  // The four rows around the instant (fewer in a file that short).
  const int count = static_cast<int>(std::min<std::size_t>(4, rows.size()));
  const int n = static_cast<int>(rows.size());
  // At the last row's own instant floor gives n - 1, which has no row after it, so the interval
  // before is used.
  const int interval = std::min(n - 2, static_cast<int>(std::floor(mjd - rows.front().mjd)));
  // Four rows are placed one before the interval and two after its start, and shifted inwards at
  // the ends: with 10 rows, interval 0 gives -1, held at 0, and interval 8 gives 7, held at 6.
  const int first = std::clamp(interval - (count / 2 - 1), 0, n - count);
  double ut1MinusTai = 0.0, x = 0.0, y = 0.0;
  for (int i = first; i < first + count; ++i) {
    double weight = 1.0;
    for (int j = first; j < first + count; ++j) {
      // The Lagrange weight is 1 at the row's own date and 0 at the others', so at a row's instant
      // its tabulated values come back. The one-day spacing keeps the divisors from being zero.
      if (j != i) weight *= (mjd - rows[static_cast<std::size_t>(j)].mjd) /
                            (rows[static_cast<std::size_t>(i)].mjd - rows[static_cast<std::size_t>(j)].mjd);
    }
    const EarthOrientationRow& r = rows[static_cast<std::size_t>(i)];
    ut1MinusTai += weight * r.ut1MinusTai;
    x += weight * r.poleX;
    y += weight * r.poleY;
  }
  // Adding TAI - UTC of the instant's own date puts the leap second back where it belongs: -36.41
  // + 37 gives 0.59 s.
  return EarthOrientationValues{ut1MinusTai + *dat, x * arcsecondsToRadians, y * arcsecondsToRadians};
}

}  // namespace tavo
