// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Picture-format number output: the templates through which every number of
// the output tables, the status display and the summary screen is written,
// and the two other number texts the program uses.
//
// A picture is made of fields and literal characters:
//   numeric   b x "#", optionally "." and a x "#"  (b digits before the point,
//             a after it; ".##" is a field with b = 0)
//   exponent  a numeric field followed by exactly "^^^^"
//   text      "\", k blanks, "\"                   (width k + 2)
// Every other character is copied unchanged ("/" in "##/##/####" is a literal,
// so that picture holds three numeric fields).
//
// Decimal digits of a value. Rounding works on the decimal digits of the
// value: the shortest decimal text that reads back as the same double (or the
// same single for single values). 2.675 therefore rounds to 2.68 in "#.##",
// as the user who typed 2.675 expects, although the nearest double lies a
// little below. Rounding is half away from zero on those digits.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tavo {

// One value written through a picture. Whole numbers (the program's 16-bit
// integers), single and double values go into numeric fields, texts into text
// fields. The kind decides the exponent letter: "D" for double, "E" for
// single and whole numbers.
struct PictureItem {
  enum class Kind { whole, single, doublePrecision, text };

  PictureItem(int value) : kind(Kind::whole), whole(value) {}
  PictureItem(float value) : kind(Kind::single), single(value) {}
  PictureItem(double value) : kind(Kind::doublePrecision), number(value) {}
  PictureItem(std::string_view value) : kind(Kind::text), text(value) {}
  PictureItem(const char* value) : kind(Kind::text), text(value) {}
  PictureItem(const std::string& value) : kind(Kind::text), text(value) {}

  Kind kind;
  int whole = 0;
  float single = 0.0f;
  double number = 0.0;
  std::string text;
};

// The text of the items written through picture.
//
// Walk: the literals before the first field are written; each item takes the
// next field and is followed by the literals up to the next field (or the end
// of the picture); when the fields are used up and items remain, the walk
// starts again at the start of the picture (its leading literals included).
// Nothing follows the last item but the literals after its field. With no
// items the result is the leading literals.
//
// Numeric field (b before the point, a after): the value rounded to a
// decimals; n digits before the point (0 below 1), s = 1 for a negative value
// (a negative value that rounds to zero keeps its "-"). If n + s <= b:
// b - (n + s) blanks, the sign, the digits; for n = 0 and b - s >= 1 one blank
// fewer and a "0" (0.5 in "##.##" is " 0.50", in ".##" ".50"). Then "." and
// the a decimals when the field has a point. Too wide by 1 to 4 characters:
// "%" and the whole number with b := n + s; by more: "%" and the exponent form
// of the same field.
//
// Exponent field: the sign position (blank or "-"), m = b - 1 digits, ".",
// a digits, the exponent letter, "+" or "-" and two exponent digits; the
// value rounded to m + a significant digits ("##.######^^^^": 7.25 gives
// " 7.250000D+00"). Zero is " 0.000000D+00". An exponent of 100 or more takes
// three digits (the field grows by one; only doubles beyond 1e99 reach it).
// A field with m = 0 writes its digits after the point.
//
// Text field of width w: the text left-aligned, cut or blank-filled to w.
//
// An infinite or NaN value has no digits and is written "%INF", "%-INF" or
// "%NAN" (also by defaultNumberText), so that it shows in a table.
//
// Throws std::invalid_argument when an item does not suit its field (a text
// in a numeric field, a number in a text field) or when items are given to a
// picture without fields: such a call is a fault of the calling code, never of
// the data.
std::string formatWithPicture(std::string_view picture, std::span<const PictureItem> items);
std::string formatWithPicture(std::string_view picture, std::initializer_list<PictureItem> items);

// The signed number text of a whole number: a blank for n >= 0 or "-" for
// n < 0, then the digits of |n|, no trailing blank (5 -> " 5", -12 -> "-12").
std::string signedNumberText(int n);

// A whole number written without a picture on a screen or into a file: its
// signed number text followed by one blank (5 -> " 5 ").
std::string wholeNumberText(int n);

// Clock text hh:mm:ss of a number of seconds (its absolute value is used):
// hours = s div 3600, minutes = (s mod 3600) div 60, seconds = s mod 60, each
// in two digits (45000 -> "12:30:00", 86400 -> "24:00:00"). Hours of 100 or
// more (s >= 360000, which the program never passes) keep all their digits.
std::string timeOfDayText(std::int32_t seconds);
// The same for the whole seconds of a day that may end with a leap second:
// inside it (seconds = 86400 and leapSecond) the text is "23:59:60".
std::string timeOfDayText(std::int32_t seconds, bool leapSecond);

// Default number text of a value written without a picture (axis labels, the
// cursor read-out and the picture parameter file of the graphics screens):
// a blank for a value >= 0 or "-", then the value rounded to at most 7
// significant digits for a single value (16 for a double) with trailing zeros
// dropped, in one of two forms:
//   fixed     when it needs at most 7 (16) digit positions: up to 7 (16)
//             digits before the point, or, below 1, the zeros after the point
//             and the significant digits together at most 7 (16). No "0"
//             before the point and no point for whole values:
//             0.5 -> " .5", -0.5 -> "-.5", 1234567 -> " 1234567",
//             0.0001 -> " .0001", 0 -> " 0".
//   exponent  otherwise: the first digit, "." and the other digits (if any),
//             "E" ("D" for a double), the exponent sign and two digits:
//             12345678 -> " 1.234568E+07", 0.00001234 -> " 1.234E-05".
// No trailing blank.
std::string defaultNumberText(float value);
std::string defaultNumberText(double value);

}  // namespace tavo
