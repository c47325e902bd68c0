// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "reports/Picture.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace tavo {

namespace {

// A value as a sign, its significant decimal digits and the decimal exponent
// of the first digit: value = (-1)^negative * 0.d1d2d3... * 10^(exponent + 1).
// Zero has no digits.
struct DecimalValue {
  bool negative = false;
  // Holds no trailing zeros, so its length says nothing about size: 1200 is "12" with exponent 3.
  // Code that needs places must pad.
  std::string digits;
  int exponent = 0;
};

// Splits the scientific text "d.ddde+XX" of a magnitude into digits and
// exponent, dropping trailing zeros.
DecimalValue fromScientificText(std::string_view text, bool negative) {
  DecimalValue value;
  value.negative = negative;
  const auto ePos = text.find('e');
  for (std::size_t i = 0; i < ePos; ++i) {
    if (text[i] != '.') value.digits.push_back(text[i]);
  }
  // Parsing starts past the 'e' and its sign because from_chars rejects a leading '+'. For
  // "1.5e-07" it reads 07 as 7, and the next line restores the sign.
  std::from_chars(text.data() + ePos + 2, text.data() + text.size(), value.exponent);
  if (text[ePos + 1] == '-') value.exponent = -value.exponent;
  while (!value.digits.empty() && value.digits.back() == '0') value.digits.pop_back();
  return value;
}

// Kept generic so that a single is converted at its own precision: 0.1f yields the digit "1",
// whereas widening it to double first would bring in digits such as 0.10000000149.
template <typename Real>
DecimalValue decimalOf(Real x) {
  // Negative zero compares equal to 0 as well, so it loses its sign here and prints as plain zero.
  if (x == 0) return {};
  char buffer[64];
  const Real magnitude = x < 0 ? -x : x;
  // Without a precision argument, to_chars gives the shortest text that reads back as the same
  // value; the rounding further on relies on these digits. Even the longest such text of a double
  // fits easily in the buffer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  return fromScientificText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), x < 0);
}

DecimalValue decimalOfWhole(long long n) {
  DecimalValue value;
  value.negative = n < 0;
  // The negation is done in unsigned arithmetic because the most negative long long has no
  // positive counterpart.
  const unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  if (magnitude == 0) return value;
  value.digits = std::to_string(magnitude);
  // Must be taken while the trailing zeros are still there: 1200 has four digits, hence exponent
  // 3, and only then shrinks to "12".
  value.exponent = static_cast<int>(value.digits.size()) - 1;
  while (!value.digits.empty() && value.digits.back() == '0') value.digits.pop_back();
  return value;
}

// Adds one unit to the last digit of a digit string; returns true when the
// carry ran out of the front (the string is then "1" followed by zeros and is
// one digit longer).
bool incrementDigits(std::string& digits) {
  // Walks from the last digit to the front, turning nines into zeros until a digit can absorb the
  // carry: "199" becomes "200", while "99" runs out and becomes "100".
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return false;
    }
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// The magnitude rounded half up to `decimals` places, as the digit string of
// magnitude * 10^decimals without leading zeros ("" for zero).
std::string roundedToDecimals(const DecimalValue& value, int decimals) {
  if (value.digits.empty()) return {};
  // Number of leading digits that survive the rounding. 2.675 to 2 decimals has exponent 0, so 3
  // are kept: "267", and the following 5 lifts it to "268".
  const long long kept = static_cast<long long>(value.exponent) + 1 + decimals;
  // The first digit lies more than one place below the last decimal, so it cannot round up: 0.0004
  // to 2 decimals gives -1 and hence zero.
  if (kept < 0) return {};
  const auto count = static_cast<std::size_t>(kept);
  std::string result;
  // Nothing is cut off, so only the places down to the last decimal are filled: 1200 to 1 decimal
  // is "12" plus three zeros, "12000".
  if (count >= value.digits.size()) {
    result = value.digits;
    result.append(count - value.digits.size(), '0');
    return result;
  }
  result = value.digits.substr(0, count);
  if (value.digits[count] >= '5') {
    // No digit is kept but the first one dropped rounds up, leaving one unit of the last decimal:
    // 0.006 to 2 decimals becomes "1", that is 0.01.
    if (result.empty()) return "1";
    // The carry result can be ignored, since a longer string is correct for a fixed number of
    // decimals: 9.995 goes from "999" to "1000", read as 10.00.
    incrementDigits(result);
  }
  result.erase(0, std::min(result.find_first_not_of('0'), result.size()));
  return result;
}

// The magnitude rounded half up to `significant` digits (at least 1): exactly
// that many digits, and the exponent of the first one.
std::pair<std::string, int> roundedToSignificant(const DecimalValue& value, int significant) {
  const auto count = static_cast<std::size_t>(std::max(significant, 1));
  std::string digits = value.digits;
  int exponent = value.exponent;
  if (digits.size() > count) {
    const bool up = digits[count] >= '5';
    digits.resize(count);
    if (up && incrementDigits(digits)) {
      // Here the digit count is fixed, so a carry out of the front costs the last zero and raises
      // the exponent: 9.996 to 3 digits goes "999", "1000", then "100" with exponent 1.
      digits.pop_back();
      ++exponent;
    }
  }
  digits.append(count - digits.size(), '0');
  return {digits, exponent};
}

struct NumericField {
  int before = 0;  // b
  int after = 0;   // a
  // Kept apart from the decimal count because "##." has a point but no decimals, and the point
  // must still be printed.
  bool point = false;
  bool exponent = false;
};

// The kind decides which of the other members counts; the rest keep their defaults.
struct PictureSegment {
  enum class Kind { literal, numeric, text };
  Kind kind = Kind::literal;
  std::string_view literal;  // a part of the picture
  NumericField numeric;
  int width = 0;  // text fields
};

// The picture's literals are views of it: it outlives the formatting.
std::vector<PictureSegment> parsePicture(std::string_view picture) {
  std::vector<PictureSegment> segments;
  segments.reserve(8);
  // Grows the current literal by one character without copying. This works because neighbouring
  // literal characters are adjacent in the picture, and a field in between always starts a new
  // segment.
  auto addLiteral = [&segments, picture](std::size_t at) {
    if (segments.empty() || segments.back().kind != PictureSegment::Kind::literal) {
      segments.push_back({});
      segments.back().literal = picture.substr(at, 0);
    }
    std::string_view& literal = segments.back().literal;
    literal = std::string_view(literal.data(), literal.size() + 1);
  };
  std::size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    // A point opens a field only when "#" follows it; otherwise it is copied as a literal.
    const bool startsNumeric =
        c == '#' || (c == '.' && i + 1 < picture.size() && picture[i + 1] == '#');
    if (startsNumeric) {
      PictureSegment field;
      field.kind = PictureSegment::Kind::numeric;
      while (i < picture.size() && picture[i] == '#') {
        ++field.numeric.before;
        ++i;
      }
      if (i < picture.size() && picture[i] == '.') {
        field.numeric.point = true;
        ++i;
        while (i < picture.size() && picture[i] == '#') {
          ++field.numeric.after;
          ++i;
        }
      }
      // At the end of the picture substr gives an empty view, so no length check is needed. Fewer
      // than four carets stay literals, as does a fifth one.
      if (picture.substr(i, 4) == "^^^^") {
        field.numeric.exponent = true;
        i += 4;
      }
      segments.push_back(field);
      continue;
    }
    if (c == '\\') {
      // Looks for the closing backslash across blanks only. If anything else comes first, this
      // backslash falls through as a literal and scanning resumes right after it.
      std::size_t j = i + 1;
      while (j < picture.size() && picture[j] == ' ') ++j;
      if (j < picture.size() && picture[j] == '\\') {
        PictureSegment field;
        field.kind = PictureSegment::Kind::text;
        field.width = static_cast<int>(j - i + 1);
        segments.push_back(field);
        i = j + 1;
        continue;
      }
    }
    addLiteral(i);
    ++i;
  }
  return segments;
}

// The exponent part of a number text: the letter, its sign and at least two
// digits ("E+05", "D-123").
void appendExponent(std::string& out, char letter, int exponent) {
  out += letter;
  out += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
}

// Exponent form of a numeric field (also the wide overflow form).
std::string exponentForm(const DecimalValue& value, const NumericField& field, char letter) {
  // One "#" is reserved for the sign, so "##.######^^^^" has 1 digit before the point and 7 in
  // all.
  int mantissaDigits = std::max(field.before - 1, 0);
  // A field such as "#^^^^" would otherwise have no digit to show.
  if (mantissaDigits + field.after == 0) mantissaDigits = 1;
  std::string out(1, value.negative ? '-' : ' ');
  std::string digits;
  int exponent = 0;
  if (value.digits.empty()) {
    digits.assign(static_cast<std::size_t>(mantissaDigits + field.after), '0');
  } else {
    auto [rounded, firstExponent] = roundedToSignificant(value, mantissaDigits + field.after);
    digits = rounded;
    // Shifts the exponent from the first digit to the position of the point. 1234 in "###.#^^^^"
    // keeps "123" with first exponent 3; two digits stand before the point, so the exponent is 2
    // and the text " 12.3E+02".
    exponent = firstExponent - mantissaDigits + 1;
  }
  out += digits.substr(0, static_cast<std::size_t>(mantissaDigits));
  if (field.point) out += '.';
  out += digits.substr(static_cast<std::size_t>(mantissaDigits));
  appendExponent(out, letter, exponent);
  return out;
}

// Lays out the rounded digits as plain decimals, and falls back to a marked wider text when they
// do not fit the field.
std::string fixedForm(const DecimalValue& value, const NumericField& field, char letter) {
  const std::string scaled = roundedToDecimals(value, field.after);
  const auto decimals = static_cast<std::size_t>(field.after);
  std::string integerDigits;
  std::string fraction;
  // The last `decimals` digits are the fraction: 12.5 in "##.##" is scaled to "1250" and splits
  // into "12" and "50".
  if (scaled.size() > decimals) {
    integerDigits = scaled.substr(0, scaled.size() - decimals);
    fraction = scaled.substr(scaled.size() - decimals);
  } else {
    // Values below 1 need zeros restored in front: 0.05 is scaled to "5" and becomes "05"; zero is
    // the empty string and becomes "00".
    fraction = std::string(decimals - scaled.size(), '0') + scaled;
  }
  const int n = static_cast<int>(integerDigits.size());
  // Taken from the unrounded value, so -0.001 in "##.##" prints as "-0.00".
  const int s = value.negative ? 1 : 0;
  // Takes the width as an argument so that the overflow case can reuse it with a field just wide
  // enough.
  auto layout = [&](int before) {
    std::string out;
    int blanks = before - (n + s);
    const bool leadingZero = n == 0 && before - s >= 1;
    if (leadingZero) --blanks;
    out.append(static_cast<std::size_t>(std::max(blanks, 0)), ' ');
    if (s != 0) out += '-';
    out += leadingZero ? "0" : integerDigits;
    if (field.point) {
      out += '.';
      out += fraction;
    }
    return out;
  };
  // Characters by which digits and sign exceed the places before the point. In "##", 12345 exceeds
  // by 3 and gives "%12345"; 1234567 exceeds by 5 and gives "% 1E+06". In ".##" the sign alone
  // overflows, so -0.5 gives "%-.50".
  const int excess = n + s - field.before;
  if (excess <= 0) return layout(field.before);
  if (excess <= 4) return "%" + layout(n + s);
  return "%" + exponentForm(value, field, letter);
}

// Infinities and NaNs have no digits; they are flagged like an overflow so
// that a broken value stays visible in a table instead of ending the run.
std::string nonFiniteText(double x) {
  return std::isnan(x) ? "%NAN" : (x < 0 ? "%-INF" : "%INF");
}

std::string formatNumber(const PictureItem& item, const NumericField& field) {
  // Non-finite values must leave before the digit conversion, whose parser expects an 'e' in the
  // text.
  if (item.kind == PictureItem::Kind::single && !std::isfinite(item.single)) return nonFiniteText(item.single);
  if (item.kind == PictureItem::Kind::doublePrecision && !std::isfinite(item.number)) return nonFiniteText(item.number);
  DecimalValue value;
  char letter = 'E';
  switch (item.kind) {
    case PictureItem::Kind::whole: value = decimalOfWhole(item.whole); break;
    case PictureItem::Kind::single: value = decimalOf(item.single); break;
    case PictureItem::Kind::doublePrecision:
      value = decimalOf(item.number);
      letter = 'D';
      break;
    case PictureItem::Kind::text:
      throw std::invalid_argument("picture: a text item \"" + item.text + "\" meets a numeric field");
  }
  return field.exponent ? exponentForm(value, field, letter) : fixedForm(value, field, letter);
}

std::string formatText(const PictureItem& item, int width) {
  if (item.kind != PictureItem::Kind::text) {
    throw std::invalid_argument("picture: a number meets a text field");
  }
  // Numbers are not converted silently: a mismatch means that items and picture are out of step.
  std::string out = item.text.substr(0, static_cast<std::size_t>(width));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// The default number text with `precision` significant digits.
std::string defaultText(const DecimalValue& value, int precision, char letter) {
  std::string out(1, value.negative ? '-' : ' ');
  if (value.digits.empty()) return out + "0";
  auto [digits, exponent] = roundedToSignificant(value, precision);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  // Decided on the rounded digits without trailing zeros, as their count matters below 1. With
  // precision 7, 0.0001 needs 3 zeros and 1 digit, so it stays fixed; 0.00001234 needs 4 and 4,
  // which is 8, and takes the exponent form.
  const bool fixed = (exponent >= 0 && exponent < precision) ||
                     (exponent < 0 && (-exponent - 1) + count <= precision);
  if (fixed) {
    if (exponent >= 0) {
      const auto whole = static_cast<std::size_t>(exponent + 1);
      // Puts back the zeros dropped above: 1200 is "12" with exponent 3, so two are appended.
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
      } else {
        out += digits.substr(0, whole);
        out += '.';
        out += digits.substr(whole);
      }
    } else {
      out += '.';
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  appendExponent(out, letter, exponent);
  return out;
}

}  // namespace

std::string formatWithPicture(std::string_view picture, std::span<const PictureItem> items) {
  const std::vector<PictureSegment> segments = parsePicture(picture);
  const bool hasField = std::any_of(segments.begin(), segments.end(), [](const PictureSegment& s) {
    return s.kind != PictureSegment::Kind::literal;
  });
  // Also protects the walk below: with no field, restarting at the front would skip all literals
  // again and index past the last segment.
  if (!hasField && !items.empty()) {
    throw std::invalid_argument("picture \"" + std::string(picture) + "\" has no field for its items");
  }
  std::string out;
  std::size_t next = 0;
  // Afterwards `next` is at a field or at the end of the segments, which the item loop relies on.
  auto writeLiterals = [&]() {
    while (next < segments.size() && segments[next].kind == PictureSegment::Kind::literal) {
      out += segments[next].literal;
      ++next;
    }
  };
  writeLiterals();
  for (const PictureItem& item : items) {
    // Wraps only when another item is waiting, so leading literals are not repeated after the last
    // one. "##, " with 1 and 2 gives " 1,  2, ".
    if (next == segments.size()) {
      next = 0;
      writeLiterals();
    }
    const PictureSegment& field = segments[next];
    out += field.kind == PictureSegment::Kind::text ? formatText(item, field.width)
                                                    : formatNumber(item, field.numeric);
    ++next;
    writeLiterals();
  }
  return out;
}

std::string formatWithPicture(std::string_view picture, std::initializer_list<PictureItem> items) {
  // The span only refers to the list's elements, which live until the caller's full expression
  // ends.
  return formatWithPicture(picture, std::span<const PictureItem>(items.begin(), items.size()));
}

std::string signedNumberText(int n) {
  // Widened before the negation, because the smallest int has no positive int counterpart.
  const long long wide = n;
  return (wide < 0 ? "-" : " ") + std::to_string(wide < 0 ? -wide : wide);
}

std::string wholeNumberText(int n) { return signedNumberText(n) + " "; }

std::string timeOfDayText(std::int32_t seconds) {
  // Widened first so that the absolute value of the smallest 32-bit number is representable.
  const long long s = std::llabs(static_cast<long long>(seconds));
  auto twoDigits = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return twoDigits(s / 3600) + ":" + twoDigits((s % 3600) / 60) + ":" + twoDigits(s % 60);
}

std::string timeOfDayText(std::int32_t seconds, bool leapSecond) {
  if (!leapSecond) return timeOfDayText(seconds);
  // Steps back into the last ordinary minute, then replaces its seconds: 86400 becomes 86399,
  // "23:59:59", of which "23:59:" is kept. Without the step the text would begin "24:00:".
  return timeOfDayText(seconds - 1).substr(0, 6) + "60";
}

std::string defaultNumberText(float value) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  constexpr int singleDigits = 7;
  return defaultText(decimalOf(value), singleDigits, 'E');
}

std::string defaultNumberText(double value) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  // One digit fewer than a double may need to read back exactly, which hides the noise of
  // arithmetic: 0.1 + 0.2 has the digits 0.30000000000000004 and prints as " .3".
  constexpr int doubleDigits = 16;
  return defaultText(decimalOf(value), doubleDigits, 'D');
}

}  // namespace tavo
