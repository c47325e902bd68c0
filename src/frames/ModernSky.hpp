// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The modern model set's time scales, Earth orientation and Sun and Moon,
// through ERFA, as the run's models read them (astro/CelestialModel.hpp).
//
// - Time: the run's clock counts SI seconds from 0 h UTC of the epoch date
//   (the clock of runUtcClock), so that the epoch is its time of day after
//   that midnight in SI seconds; TT = TAI + 32.184 s, TAI - UTC from ERFA's
//   leap seconds.
//   UT1 = UTC + (UT1 - UTC) of the Earth orientation file, or UT1 = UTC
//   without one.
// - Frames: the inertial frame is the GCRF; the Earth-fixed one the ITRF,
//   through the IAU 2006/2000A CIO-based transformation: the celestial
//   intermediate pole and CIO locator (X, Y, s), the Earth rotation angle of
//   UT1 and, with a file, the polar motion with the TIO locator s'. That is
//   eraC2t06a's matrix, with X, Y, s interpolated between nodes
//   (frames/CelestialNodes.hpp): it equals ERFA's to 1e-14.
// - Sun and Moon: eraEpv00 and eraMoon98, geocentric in the GCRS, at TT.
// - The Earth's angular velocity is the rate of the Earth rotation angle
//   about the celestial intermediate pole.
// - Geodetic coordinates: ERFA's exact conversion (eraGc2gde, eraGd2gce) on
//   the mission's ellipsoid.
//
// A model is immutable but for the memos behind it (the interpolation nodes
// and the orientations of the latest instants), which are thread-safe.

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "astro/CelestialModel.hpp"
#include "frames/CelestialNodes.hpp"
#include "frames/EarthOrientationData.hpp"
#include "frames/TimeScales.hpp"

namespace tavo {

// What the modern set is built from: the mission's epoch and span, its
// ellipsoid, and the Earth orientation data if a file is given.
struct ModernSkyPlan {
  int year = 0, month = 1, day = 1;  // the epoch date (UTC)
  double epochTime = 0.0;            // s on the run's clock: the epoch's time of day
  double finalTime = 0.0;            // s on the run's clock: the end of the run
  double earthRadius = 0.0;          // km, equatorial
  double flattening = 0.0;           // f
  std::shared_ptr<const EarthOrientationData> earthOrientation;  // null: UT1 = UTC, no polar motion
};

// The parameters of the Earth's orientation at one instant.
struct OrientationParameters {
  JulianDate2 tt;
  JulianDate2 ut1;
  double ut1MinusUtc = 0.0;      // s
  double poleX = 0.0, poleY = 0.0;  // rad
};

class ModernSky : public CelestialModel {
 public:
  // The model of a plan, or why there is none: an epoch before 1960 (UTC
  // begins then) or outside the calendar, or a run that leaves the days the
  // Earth orientation file covers.
  static std::variant<std::shared_ptr<const ModernSky>, std::string> make(const ModernSkyPlan& plan);

  EarthOrientation earthOrientation(double t) const override;
  SunEphemeris sun(double t) const override;
  MoonEphemeris moon(double t) const override;
  GeodeticCoordinates geodeticOf(const Vector3& earthFixed) const override;
  Vector3 earthFixedOf(const GeodeticCoordinates& point) const override;
  ClockLabel labelAt(double t) const override;
  std::string isoTextAt(double t, int decimals) const override;
  double siderealAngle(double t) const override;
  const char* inertialFrameName() const override { return "GCRF"; }

  // TT, UT1 and the Earth orientation parameters at t, as the rotation uses them.
  OrientationParameters parametersAt(double t) const;
  JulianDate2 ttAt(double t) const { return clock_.ttAt(t); }

 private:
  ModernSky(const ModernSkyPlan& plan, const UtcEpoch& clock);

  UtcEpoch clock_;  // simulation time 0: 0 h UTC of the epoch date
  double earthRadius_, flattening_;
  std::shared_ptr<const EarthOrientationData> earthOrientation_;
  std::shared_ptr<CelestialNodes> nodes_;

  // The orientations of the latest instants: the geopotential and the drag
  // of one stage ask for the same one.
  struct Memo {
    bool filled = false;
    double t = 0.0;
    EarthOrientation value;
  };
  static constexpr std::size_t memoEntries = 4;
  mutable std::mutex memoMutex_;
  mutable std::array<Memo, memoEntries> memo_{};
  mutable std::size_t nextMemo_ = 0;
};

// rad/s: the rate of the Earth rotation angle (IAU 2000), 2 pi 1.00273781191135448 / 86400.
constexpr double earthRotationAngleRate = 7.292115146706979e-05;

}  // namespace tavo
