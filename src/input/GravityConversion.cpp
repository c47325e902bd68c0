// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/GravityConversion.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "dosfiles/DosText.hpp"
#include "input/InputFields.hpp"

namespace tavo {

namespace {

// Natural numbers of any size, base 2^32 digits, least significant first.
struct Natural {
  std::vector<std::uint32_t> limbs;  // no leading zero limbs; empty is 0

  explicit Natural(std::uint64_t value = 0) {
    while (value != 0) {
      limbs.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }
};

Natural operator*(const Natural& a, const Natural& b) {
  Natural product;
  if (a.limbs.empty() || b.limbs.empty()) return product;
  product.limbs.assign(a.limbs.size() + b.limbs.size(), 0);
  for (std::size_t i = 0; i < a.limbs.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limbs.size(); ++j) {
      const std::uint64_t t = static_cast<std::uint64_t>(a.limbs[i]) * b.limbs[j] +
                              product.limbs[i + j] + carry;
      product.limbs[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    product.limbs[i + b.limbs.size()] = static_cast<std::uint32_t>(carry);
  }
  while (!product.limbs.empty() && product.limbs.back() == 0) product.limbs.pop_back();
  return product;
}

int compare(const Natural& a, const Natural& b) {
  if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
  for (std::size_t i = a.limbs.size(); i-- > 0;)
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  return 0;
}

// The value of a string of decimal digits.
Natural fromDecimalDigits(const std::string& text) {
  Natural value;
  for (char ch : text) {
    std::uint64_t carry = static_cast<std::uint64_t>(ch - '0');
    for (std::uint32_t& limb : value.limbs) {  // value = 10 value + digit
      const std::uint64_t t = static_cast<std::uint64_t>(limb) * 10 + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) value.limbs.push_back(static_cast<std::uint32_t>(carry));
  }
  return value;
}

Natural powerOfTen(int k) {
  Natural result(1);
  const Natural ten(10);
  for (int i = 0; i < k; ++i) result = result * ten;
  return result;
}

// A decimal number split into sign, digits and exponent:
// value = (negative ? -1 : 1) digits 10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits;  // without leading zeros; empty for zero
  int exponent = 0;
};

std::optional<Decimal> splitDecimal(std::string_view text) {
  if (!parseNumber(text)) return std::nullopt;  // the syntax check
  Decimal d;
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') d.negative = text[i++] == '-';
  bool afterPoint = false;
  for (; i < text.size() && text[i] != 'E' && text[i] != 'e' && text[i] != 'D' && text[i] != 'd'; ++i) {
    if (text[i] == '.') {
      afterPoint = true;
      continue;
    }
    if (!(d.digits.empty() && text[i] == '0')) d.digits += text[i];
    if (afterPoint) --d.exponent;
  }
  if (d.digits.empty() || i == text.size()) return d;  // zero, or no exponent
  std::string_view exponentText = text.substr(i + 1);
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  const auto [end, ec] =
      std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  // The value is a finite double, so only an absurdly long digit string can
  // pair with an exponent beyond int; such a text is not taken.
  if (ec != std::errc() || end != exponentText.data() + exponentText.size() ||
      exponent > 100000 || exponent < -100000)
    return std::nullopt;
  d.exponent += exponent;
  return d;
}

}  // namespace

std::optional<std::string> unnormalisedCoefficientText(int n, int m, std::string_view normalisedText) {
  if (m < 0 || m > n || n > 200) return std::nullopt;
  const std::optional<Decimal> cbar = splitDecimal(normalisedText);
  if (!cbar) return std::nullopt;
  if (cbar->digits.empty()) return std::string("0.0000000000000000E+00");

  // The square of the factor as the ratio p / q of two integers.
  const Natural p(static_cast<std::uint64_t>((m == 0 ? 1 : 2) * (2 * n + 1)));
  Natural q(1);
  for (int k = n - m + 1; k <= n + m; ++k) q = q * Natural(static_cast<std::uint64_t>(k));

  const Natural digits = fromDecimalDigits(cbar->digits);
  const Natural digitsSquared = digits * digits;

  // A first estimate of the decimal exponent E of the result, 10^E <= |C| < 10^(E+1).
  long double ratio = static_cast<long double>((m == 0 ? 1 : 2) * (2 * n + 1));
  for (int k = n - m + 1; k <= n + m; ++k) ratio /= k;
  // log10 of the digits from their first 18 (a long digit string would not
  // fit a long double).
  const std::string lead = cbar->digits.substr(0, 18);
  const long double log10Digits = std::log10(std::stold(lead)) +
                                  static_cast<long double>(cbar->digits.size() - lead.size());
  const long double log10Value = log10Digits + cbar->exponent + 0.5L * std::log10(ratio);
  int exponent = static_cast<int>(std::floor(log10Value));

  // N = floor(|C| 10^(16 - E)) exactly: N^2 <= y < (N + 1)^2 with
  // y = digits^2 10^(2t) p / q, t = exponent of Cbar + 16 - E. Compared as
  // N^2 q 10^(-2t) <= digits^2 p (t < 0) or N^2 q <= digits^2 p 10^(2t).
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int t = cbar->exponent + 16 - exponent;
    const Natural left = t < 0 ? q * powerOfTen(-2 * t) : q;  // multiplies N^2
    const Natural right = t < 0 ? digitsSquared * p : digitsSquared * p * powerOfTen(2 * t);
    // (k / 2)^2 left against right, as k^2 left against 4 right, so that the
    // halfway point of the rounding is tested with the same comparison.
    const Natural rightTimesFour = right * Natural(4);
    const auto belowOrAt = [&](std::uint64_t twiceN) {  // (twiceN / 2)^2 y-units <= y ?
      const Natural k(twiceN);
      return compare(k * k * left, rightTimesFour) <= 0;
    };
    const long double estimate = std::pow(10.0L, log10Value - exponent + 16);
    std::uint64_t value = static_cast<std::uint64_t>(estimate);
    while (belowOrAt(2 * (value + 1))) ++value;
    while (value > 0 && !belowOrAt(2 * value)) --value;
    if (value < 10000000000000000ULL) {
      --exponent;
      continue;
    }
    if (value >= 100000000000000000ULL) {
      ++exponent;
      continue;
    }
    // Round to nearest; a tie (possible only for an exactly representable
    // value) goes to the even neighbour.
    const Natural k(2 * value + 1);
    const int half = compare(k * k * left, rightTimesFour);
    if (half < 0 || (half == 0 && value % 2 == 1)) ++value;
    if (value == 100000000000000000ULL) {
      value = 10000000000000000ULL;
      ++exponent;
    }
    std::string text = cbar->negative ? "-" : "";
    const std::string all = std::to_string(value);
    text += all.substr(0, 1) + "." + all.substr(1) + "E";
    text += exponent < 0 ? "-" : "+";
    const std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    text += (e.size() < 2 ? "0" : "") + e;
    return text;
  }
  return std::nullopt;  // not reached: the estimate is off by far less than a decade
}

std::string gravityFileFromNormalised(std::string_view table, int maxDegree, std::string& problem) {
  std::ostringstream out;
  DosTextReader in;
  in.openText(table);
  int lineNumber = 0;
  for (DosLine line; in.nextLine(line);) {
    ++lineNumber;
    const std::string_view trimmed = trimBlanks(line.text);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    std::istringstream fields{std::string(trimmed)};
    std::string nText, mText, cText, sText, extra;
    fields >> nText >> mText >> cText >> sText;
    const std::optional<double> nValue = parseNumber(nText);
    const std::optional<double> mValue = parseNumber(mText);
    const bool whole = nValue && mValue && *nValue == std::floor(*nValue) &&
                       *mValue == std::floor(*mValue) && *mValue >= 0 && *mValue <= *nValue &&
                       *nValue <= 200;
    if (!whole || sText.empty() || (fields >> extra)) {
      problem = "line " + std::to_string(lineNumber) + ": expected \"n m Cbar Sbar\" with 0 <= m <= n <= 200";
      return {};
    }
    const int n = static_cast<int>(*nValue);
    const int m = static_cast<int>(*mValue);
    if (n < 2 || n > maxDegree) continue;
    const auto c = unnormalisedCoefficientText(n, m, cText);
    const auto s = unnormalisedCoefficientText(n, m, sText);
    if (!c || !s) {
      problem = "line " + std::to_string(lineNumber) + ": Cbar or Sbar is not a number";
      return {};
    }
    out << n << ", " << m << ", " << *c << ", " << *s << "\r\n";
  }
  problem.clear();
  return out.str();
}

}  // namespace tavo
