// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "PreciseModels.hpp"
#include "astro/SiderealTime.hpp"
#include "input/MissionTimes.hpp"

#include <erfa.h>

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace tavo::validate {
namespace {

constexpr double kilometresPerAu = 149597870.7;  // IAU 2012

// Geocentric Sun and Moon in the GCRS (km) at the terrestrial time jdTT.
void gcrsBodies(double jdTT, Vec3& sun, Vec3& moon) {
  double pvh[2][3], pvb[2][3], pvm[2][3];
  eraEpv00(jdTT, 0.0, pvh, pvb);
  eraMoon98(jdTT, 0.0, pvm);
  for (int i = 0; i < 3; ++i) {
    sun[i] = -pvh[0][i] * kilometresPerAu;
    moon[i] = pvm[0][i] * kilometresPerAu;
  }
}

Matrix3 toMatrix(const double m[3][3]) {
  return {{{m[0][0], m[0][1], m[0][2]}, {m[1][0], m[1][1], m[1][2]}, {m[2][0], m[2][1], m[2][2]}}};
}

Vec3 times(const Matrix3& m, const Vec3& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
          m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Matrix3 product(const Matrix3& a, const Matrix3& b) {
  Matrix3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}

Matrix3 transposed(const Matrix3& a) {
  Matrix3 t{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] = a[j][i];
  return t;
}

// GCRS to the true equator and equinox of date (IAU 2006/2000A).
Matrix3 trueOfDate(double jdTT) {
  double m[3][3];
  eraPnm06a(jdTT, 0.0, m);
  return toMatrix(m);
}

BodyState body(const Vec3& p) { return {norm(p), p}; }

// A slowly varying quantity of the Julian date (the precession-nutation
// matrix, the drift of the sidereal time) from nodes every 0.01 day and
// linear interpolation between them: the full nutation series costs far more
// than a field evaluation, and its shortest terms (days) make the
// interpolation error below 1e-12 rad.
template <std::size_t N>
class NodeCache {
 public:
  using Value = std::array<double, N>;
  explicit NodeCache(std::function<Value(double)> f) : f_(std::move(f)) {}
  Value at(double jd) {
    const double x = jd / step;
    const double k = std::floor(x);
    const Value& a = node(static_cast<long long>(k));
    const Value& b = node(static_cast<long long>(k) + 1);
    Value v{};
    for (std::size_t i = 0; i < N; ++i) v[i] = a[i] + (b[i] - a[i]) * (x - k);
    return v;
  }

 private:
  static constexpr double step = 0.01;
  const Value& node(long long k) {
    auto it = nodes_.find(k);
    if (it == nodes_.end()) it = nodes_.emplace(k, f_(static_cast<double>(k) * step)).first;
    return it->second;
  }
  std::function<Value(double)> f_;
  std::unordered_map<long long, Value> nodes_;
};

std::shared_ptr<NodeCache<9>> trueOfDateCache() {
  return std::make_shared<NodeCache<9>>([](double jd) {
    const Matrix3 m = trueOfDate(jd);
    std::array<double, 9> v{};
    for (int i = 0; i < 9; ++i) v[static_cast<std::size_t>(i)] = m[i / 3][i % 3];
    return v;
  });
}

Matrix3 matrixOf(const std::array<double, 9>& v) {
  return {{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}}};
}

}  // namespace

double terrestrialMinusUniversal(const RunSettings& s) {
  double taiMinusUtc = 0.0;
  eraDat(s.epochYear, s.epochMonth, s.epochDay, 0.0, &taiMinusUtc);
  return 32.184 + taiMinusUtc;
}

void improve(ReferenceModel& model, Improvement what) {
  const double jd0 = missionTimesOf(model.settings).julianDate0;
  if (what == Improvement::gcrf) {
    // UTC of simulation time t is jd0 + t / 86400 (no leap second inside
    // the runs this is used for), TT that plus TT - UTC.
    const double ttMinusUtc = terrestrialMinusUniversal(model.settings) / 86400.0;
    model.sun = [jd0, ttMinusUtc](double t) {
      Vec3 sun, moon;
      gcrsBodies(jd0 + t / 86400.0 + ttMinusUtc, sun, moon);
      return body(sun);
    };
    model.moon = [jd0, ttMinusUtc](double t) {
      Vec3 sun, moon;
      gcrsBodies(jd0 + t / 86400.0 + ttMinusUtc, sun, moon);
      return body(moon);
    };
    // GCRS -> true of date -> Earth-fixed (no polar motion); the sidereal
    // time as its drift from a uniform turn, which the node cache holds.
    const double gstAtJd0 = eraGst06a(jd0, 0.0, jd0 + ttMinusUtc, 0.0);
    auto drift = std::make_shared<NodeCache<1>>([=](double jd) {
      const double uniform = earthRotationRate * (jd - jd0) * 86400.0;
      return std::array<double, 1>{
          std::remainder(eraGst06a(jd, 0.0, jd + ttMinusUtc, 0.0) - gstAtJd0 - uniform, 2.0 * M_PI)};
    });
    auto cache = trueOfDateCache();
    model.inertialToEarthFixed = [=](double t) {
      const double jd = jd0 + t / 86400.0;
      const double angle = gstAtJd0 + earthRotationRate * t + drift->at(jd)[0];
      return product(rotationZ(angle), matrixOf(cache->at(jd + ttMinusUtc)));
    };
    return;
  }
  const double offset = what == Improvement::timescale ? terrestrialMinusUniversal(model.settings)
                                                       : 0.0;
  if (what != Improvement::frame) {
    // Of date at each instant, as the program's series are.
    auto cache = trueOfDateCache();
    auto bodies = [jd0, offset, cache](double t, bool wantSun) {
      const double jd = jd0 + (t + offset) / 86400.0;
      Vec3 sun, moon;
      gcrsBodies(jd, sun, moon);
      const Matrix3 m = matrixOf(cache->at(jd));
      return body(times(m, wantSun ? sun : moon));
    };
    model.sun = [bodies](double t) { return bodies(t, true); };
    model.moon = [bodies](double t) { return bodies(t, false); };
    return;
  }
  // The frame of the state: the true equator and equinox of the epoch date,
  // held fixed. The bodies are carried into it; the Earth-fixed frame turns by
  // the sidereal time of date about the pole of date, its angle starting from
  // the program's own at the epoch so that only the drift counts.
  const double epochJd = jd0 + missionTimesOf(model.settings).epochTime / 86400.0;
  const Matrix3 epochFrame = trueOfDate(epochJd);
  const double gstEpoch = eraGst06a(epochJd, 0.0, epochJd, 0.0);
  const double gst0 = apparentSiderealTime(missionTimesOf(model.settings).julianDate0), t0 = missionTimesOf(model.settings).epochTime;
  auto inEpochFrame = [jd0, epochFrame](double t, bool wantSun) {
    const double jd = jd0 + t / 86400.0;
    Vec3 sun, moon;
    gcrsBodies(jd, sun, moon);
    return body(times(epochFrame, wantSun ? sun : moon));
  };
  model.sun = [inEpochFrame](double t) { return inEpochFrame(t, true); };
  model.moon = [inEpochFrame](double t) { return inEpochFrame(t, false); };
  // The sidereal time less the program's uniform turn, wrapped to one turn.
  auto drift = std::make_shared<NodeCache<1>>([=](double jd) {
    const double uniform = earthRotationRate * (jd - jd0) * 86400.0 - earthRotationRate * t0;
    return std::array<double, 1>{std::remainder(eraGst06a(jd, 0.0, jd, 0.0) - gstEpoch - uniform,
                                                 2.0 * M_PI)};
  });
  auto cache = trueOfDateCache();
  const Matrix3 fromEpochFrame = transposed(epochFrame);
  model.inertialToEarthFixed = [=](double t) {
    const double jd = jd0 + t / 86400.0;
    const double angle = gst0 + earthRotationRate * t + drift->at(jd)[0];
    // epoch frame -> GCRS -> true of date -> Earth-fixed
    return product(rotationZ(angle), product(matrixOf(cache->at(jd)), fromEpochFrame));
  };
}

void modernise(ReferenceModel& model) {
  const RunSettings& s = model.settings;
  if (s.dragEnabled && s.atmosphereModel == AtmosphereModel::jacchia1970) {
    throw std::runtime_error("the modern reference has no Jacchia 1970 drag");
  }
  // The bodies and the Earth-fixed frame of the integration in GCRF.
  improve(model, Improvement::gcrf);
  // The atmosphere turns about the pole of date, the third row of the
  // GCRS-to-true-of-date matrix, at the rate of the Earth rotation angle.
  const double jd0 = missionTimesOf(s).julianDate0;
  const double ttMinusUtc = terrestrialMinusUniversal(s) / 86400.0;
  auto cache = trueOfDateCache();
  model.earthAngularVelocity = [=](double t) {
    const std::array<double, 9> v = cache->at(jd0 + t / 86400.0 + ttMinusUtc);
    constexpr double rate = 2.0 * M_PI * 1.00273781191135448 / 86400.0;
    return Vec3{rate * v[6], rate * v[7], rate * v[8]};
  };
  model.geodeticInEarthFixedFrame = true;
}

}  // namespace tavo::validate
