// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "frames/FrameRotations.hpp"

#include <erfa.h>

namespace tavo {

namespace {

// Builds the constant rotations between the true equator and equinox of an instant and the
// exchange frames, and applies, inverts and chains them as 3x3 matrices. ERFA's matrices run from
// the standard frame to the frame of date, so fromTrueOfDate transposes them, and toTrueOfDate in
// the header transposes back.
FrameRotation ofErfa(const double r[3][3]) {
  FrameRotation rotation;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) rotation.m[i][j] = r[i][j];
  return rotation;
}

}  // namespace

Vector3 FrameRotation::apply(const Vector3& v) const {
  Vector3 w{};
  for (int i = 0; i < 3; ++i) w[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return w;
}

StateVector FrameRotation::apply(const StateVector& x) const {
  return makeState(apply(positionOf(x)), apply(velocityOf(x)));
}

// Swapping rows and columns inverts m only while its rows are orthonormal, a rule that nothing
// enforces on this public array.
FrameRotation FrameRotation::inverse() const {
  FrameRotation t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.m[i][j] = m[j][i];
  return t;
}

// The product is m times first.m in that order; swapping the factors would give another rotation.
FrameRotation FrameRotation::after(const FrameRotation& first) const {
  FrameRotation c;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c.m[i][j] = m[i][0] * first.m[0][j] + m[i][1] * first.m[1][j] + m[i][2] * first.m[2][j];
  return c;
}

const char* exchangeFrameName(ExchangeFrame frame) {
  switch (frame) {
    case ExchangeFrame::gcrf: return "GCRF";
    case ExchangeFrame::eme2000: return "EME2000";
    case ExchangeFrame::trueOfDate: return "TOD";
  }
  return "GCRF";
}

std::optional<ExchangeFrame> exchangeFrameNamed(const std::string& name) {
  // A new frame needs an entry here as well as in exchangeFrameName, or its name is not
  // recognised.
  for (ExchangeFrame f : {ExchangeFrame::gcrf, ExchangeFrame::eme2000, ExchangeFrame::trueOfDate}) {
    if (name == exchangeFrameName(f)) return f;
  }
  return std::nullopt;
}

FrameRotation fromTrueOfDate(ExchangeFrame to, const JulianDate2& tt) {
  double r[3][3];
  switch (to) {
    case ExchangeFrame::gcrf:
      // eraPnm06a takes GCRS vectors to the true equator and equinox of date.
      eraPnm06a(tt.day, tt.fraction, r);
      return ofErfa(r).inverse();
    case ExchangeFrame::eme2000:
      // eraPnm80 takes mean-of-J2000 (FK5) vectors to the true equator and equinox of date.
      eraPnm80(tt.day, tt.fraction, r);
      return ofErfa(r).inverse();
    case ExchangeFrame::trueOfDate: return FrameRotation{};
  }
  return FrameRotation{};
}

}  // namespace tavo
