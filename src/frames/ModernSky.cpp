// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "frames/ModernSky.hpp"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tavo {

namespace {

// Answers the run's questions about time, Earth orientation, Sun and Moon at a time t in seconds
// on the run's clock. make checks the plan before it hands out a model, and the other methods lean
// on those checks. A query turns t into TAI and from there into TT, UTC and UT1; the pole, Sun and
// Moon come from the node store at TT. After construction only that store and the small memo of
// orientations change, the memo under its mutex.
constexpr double mjdZero = 2400000.5;  // days: JD of MJD 0

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

Matrix3 matrixOf(const double m[3][3]) {
  return {Vector3{m[0][0], m[0][1], m[0][2]}, Vector3{m[1][0], m[1][1], m[1][2]}, Vector3{m[2][0], m[2][1], m[2][2]}};
}

// The day's fraction is dropped: MJD 51544.75 reads 2000-01-01. A value ERFA cannot turn into a
// date is written as a plain number.
std::string mjdDateText(double mjd) {
  int y = 0, m = 0, d = 0;
  double fraction = 0.0;
  if (eraJd2cal(mjdZero, mjd, &y, &m, &d, &fraction) != 0) return "MJD " + std::to_string(mjd);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

}  // namespace

std::variant<std::shared_ptr<const ModernSky>, std::string> ModernSky::make(const ModernSkyPlan& plan) {
  char date[48];
  std::snprintf(date, sizeof date, "%d/%d/%d", plan.month, plan.day, plan.year);
  // The run's clock: simulation time 0 at 0 h UTC of the epoch date, SI seconds on.
  const auto clock = UtcEpoch::at(UtcDateTime{plan.year, plan.month, plan.day, 0, 0, 0.0});
  if (!clock) {
    return "The modern models count time in UTC, which begins in 1960: the epoch date " + std::string(date) +
           " has none.";
  }
  // Both tests are written as negated ranges so that a NaN is refused too. A flattening of 0, a
  // sphere, passes; 1 does not.
  if (!(plan.earthRadius > 0.0) || !(plan.flattening >= 0.0 && plan.flattening < 1.0)) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "The modern models take geodetic coordinates on an oblate Earth: the inverse flattening "
                  "must be above 1, not %.9g.",
                  1.0 / plan.flattening);
    return std::string(text);
  }
  // The constructor is private, which rules out std::make_shared. The model is built before the
  // span check because the refusal text below needs its isoTextAt.
  std::shared_ptr<const ModernSky> sky(new ModernSky(plan, *clock));
  if (plan.earthOrientation) {
    const EarthOrientationData& data = *plan.earthOrientation;
    const auto start = clock->utcAt(plan.epochTime);
    const auto end = clock->utcAt(plan.finalTime);
    const double first = firstEarthOrientationMjd(data), last = lastEarthOrientationMjd(data);
    // The large constant is taken off first, while the whole part is still exact, and the fraction
    // is added to a small number: day 2451544.5 with fraction 0.25 gives 51544.25.
    const auto mjdOf = [](const JulianDate2& u) { return (u.day - mjdZero) + u.fraction; };
    // A run may start or end exactly on the first or last row; an end without a UTC instant is
    // refused like one outside the rows.
    if (!start || !end || mjdOf(*start) < first || mjdOf(*end) > last) {
      return "The Earth orientation file " + data.fileName + " covers " + mjdDateText(first) + " to " +
             mjdDateText(last) + " (UTC), and this run, from " + sky->isoTextAt(plan.epochTime, 0) + " to " +
             sky->isoTextAt(plan.finalTime, 0) + ", leaves it.";
    }
  }
  return sky;
}

ModernSky::ModernSky(const ModernSkyPlan& plan, const UtcEpoch& clock)
    : clock_(clock),
      earthRadius_(plan.earthRadius),
      flattening_(plan.flattening),
      earthOrientation_(plan.earthOrientation),
      nodes_(std::make_shared<CelestialNodes>()) {}

OrientationParameters ModernSky::parametersAt(double t) const {
  OrientationParameters p;
  const JulianDate2 tai = clock_.taiAt(t);
  p.tt = ttFromTai(tai);
  const auto utc = utcFromTai(tai);
  // Before 1960 there is no UTC; no run reaches back there (its epoch is
  // later), and UT1 is then taken as TAI.
  if (!utc) {
    p.ut1 = tai;
    return p;
  }
  if (earthOrientation_) {
    const EarthOrientationData& data = *earthOrientation_;
    // The run's span lies within the file (make refuses it otherwise); an
    // instant a rounding past either end takes the end's values.
    const double mjd = (utc->day - mjdZero) + utc->fraction;
    JulianDate2 within = *utc;
    if (mjd < firstEarthOrientationMjd(data)) within = {mjdZero, firstEarthOrientationMjd(data)};
    if (mjd > lastEarthOrientationMjd(data)) within = {mjdZero, lastEarthOrientationMjd(data)};
    if (const auto values = earthOrientationAt(data, within)) {
      p.ut1MinusUtc = values->ut1MinusUtc;
      p.poleX = values->poleX;
      p.poleY = values->poleY;
    }
  }
  // Without a file, or when the interpolation returns nothing, ut1MinusUtc is still 0 here and UT1
  // equals UTC.
  const auto ut1 = ut1FromUtc(*utc, p.ut1MinusUtc);
  p.ut1 = ut1 ? *ut1 : tai;
  return p;
}

// The lock is held for the lookup and for the store but not for the computation between them, so
// threads do not wait on each other's matrices; at worst two of them compute the same instant and
// store it twice.
EarthOrientation ModernSky::earthOrientation(double t) const {
  {
    std::lock_guard<std::mutex> lock(memoMutex_);
    for (const Memo& m : memo_) {
      if (m.filled && sameBits(m.t, t)) return m.value;
    }
  }
  const OrientationParameters p = parametersAt(t);
  const CelestialValues pole = nodes_->at(p.tt);
  double c2i[3][3], pom[3][3], c2t[3][3];
  eraC2ixys(pole.x, pole.y, pole.s, c2i);
  const double era = eraEra00(p.ut1.day, p.ut1.fraction);
  // Without a file both pole coordinates are 0 and only the small TIO locator from eraSp00 is left
  // in this matrix.
  eraPom00(p.poleX, p.poleY, eraSp00(p.tt.day, p.tt.fraction), pom);
  // Applied to an inertial vector, c2i acts first, then the turn by the Earth rotation angle, then
  // the polar motion.
  eraC2tcio(c2i, era, pom, c2t);
  EarthOrientation value;
  value.inertialToEarthFixed = matrixOf(c2t);
  // The rotation is about the celestial intermediate pole, the third row of
  // the celestial-to-intermediate matrix.
  for (int i = 0; i < 3; ++i) value.angularVelocity[i] = earthRotationAngleRate * c2i[2][i];

  std::lock_guard<std::mutex> lock(memoMutex_);
  // The entries are overwritten in turn, 0, 1, 2, 3 and then 0 again, so a fifth instant replaces
  // the oldest.
  memo_[nextMemo_] = Memo{true, t, value};
  nextMemo_ = (nextMemo_ + 1) % memoEntries;
  return value;
}

SunEphemeris ModernSky::sun(double t) const {
  const CelestialValues v = nodes_->at(ttAt(t));
  SunEphemeris sun;
  sun.position = {v.sun[0], v.sun[1], v.sun[2]};
  sun.distance = vectorNorm(sun.position);
  for (int i = 0; i < 3; ++i) sun.unitVector[i] = sun.position[i] / sun.distance;
  return sun;
}

MoonEphemeris ModernSky::moon(double t) const {
  const CelestialValues v = nodes_->at(ttAt(t));
  MoonEphemeris moon;
  moon.position = {v.moon[0], v.moon[1], v.moon[2]};
  moon.distance = vectorNorm(moon.position);
  return moon;
}

GeodeticCoordinates ModernSky::geodeticOf(const Vector3& earthFixed) const {
  double xyz[3] = {earthFixed[0], earthFixed[1], earthFixed[2]};
  double longitude = 0.0, latitude = 0.0, height = 0.0;
  // The set-up has checked the ellipsoid (a > 0, 0 <= f < 1).
  eraGc2gde(earthRadius_, flattening_, xyz, &longitude, &latitude, &height);
  if (longitude < 0.0) longitude += ERFA_D2PI;
  // A tiny negative longitude such as -1e-17 rounds to exactly 2 pi when 2 pi is added; it becomes
  // 0 here, which keeps the result at or above 0 and below 2 pi.
  if (longitude >= ERFA_D2PI) longitude = 0.0;
  return {latitude, longitude, height};
}

Vector3 ModernSky::earthFixedOf(const GeodeticCoordinates& point) const {
  double xyz[3] = {0.0, 0.0, 0.0};
  eraGd2gce(earthRadius_, flattening_, point.longitude, point.latitude, point.altitude, xyz);
  return {xyz[0], xyz[1], xyz[2]};
}

ClockLabel ModernSky::labelAt(double t) const {
  ClockLabel label;
  // Zero decimals rounds to the nearest whole second with the carry done in UTC, so the cast below
  // loses nothing. The Julian date is taken from the unrounded instant and can differ from the
  // label by up to half a second.
  const auto calendar = clock_.calendarAt(t, 0);
  const auto utc = clock_.utcAt(t);
  if (!calendar || !utc) return label;
  const int second = static_cast<int>(calendar->second);
  label.leapSecond = second >= 60;
  label.date.year = static_cast<std::int16_t>(calendar->year);
  label.date.month = static_cast<std::int16_t>(calendar->month);
  label.date.day = static_cast<std::int16_t>(calendar->day);
  // Inside a leap second, 23:59:60 gives 82800 + 3540 + 60 = 86400, one more than an ordinary day
  // reaches; leapSecond marks that case.
  label.date.secondsOfDay = calendar->hour * 3600 + calendar->minute * 60 + second;
  label.julianDate = utc->value();
  return label;
}

std::string ModernSky::isoTextAt(double t, int decimals) const {
  return isoUtcTextAt(clock_, t, decimals, false).value_or(std::string());
}

// This is the apparent sidereal time, measured from the equinox, in radians. It is not the Earth
// rotation angle that earthOrientation uses, which is measured from the CIO, so the two must not
// be interchanged.
double ModernSky::siderealAngle(double t) const {
  const OrientationParameters p = parametersAt(t);
  return eraGst06a(p.ut1.day, p.ut1.fraction, p.tt.day, p.tt.fraction);
}

}  // namespace tavo
