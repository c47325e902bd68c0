// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "ReferenceModel.hpp"

#include <GeographicLib/SphericalHarmonic.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "SeriesEphemeris.hpp"
#include "astro/Calendar.hpp"
#include "astro/SiderealTime.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo::validate {
namespace {

// The unnormalised C(n,m), S(n,m) in GeographicLib's full normalisation,
// Cbar = C / sqrt((2 - delta_m0)(2n + 1)(n - m)!/(n + m)!), laid out column
// by column (order m, then degree n), with C(0,0) = 1 so that the sum holds
// the central term. Degree-one terms count as the file gives them, except in
// the degree-2, order-0 case, which is J2 alone. GeographicLib keeps only
// references to the coefficients: they live in the same block as the sum.
struct FieldWithCoefficients {
  std::vector<double> c, s;
  GeographicLib::SphericalHarmonic harmonic;
};

// Returns null for degree 0 or below, which earthField takes as the bare central term. The order
// is capped at the degree, while j2Only looks at the order as it was set.
std::shared_ptr<const GeographicLib::SphericalHarmonic> makeField(const RunSettings& s,
                                                                  const GravityTables& g) {
  const int degree = s.gravityMaxDegree;
  if (degree <= 0) return nullptr;
  const int order = std::min<int>(s.gravityMaxOrder, degree);
  const bool j2Only = degree == 2 && s.gravityMaxOrder == 0;
  const int n1 = degree + 1;
  std::vector<double> c(static_cast<std::size_t>(n1 * (n1 + 1) / 2), 0.0);
  // S has no order-0 column, so it is shorter than C by degree + 1 entries: for degree 2, C holds
  // 6 and S holds 3.
  std::vector<double> sn(static_cast<std::size_t>(degree * n1 / 2), 0.0);
  for (int m = 0; m <= order; ++m) {
    for (int n = m; n <= degree; ++n) {
      long double ratio = 1.0L;  // (n - m)! / (n + m)!
      // Dividing factor by factor avoids forming two large factorials. For n = 2, m = 2 the loop
      // divides by 1, 2, 3 and 4, giving 1/24, so the factor becomes sqrt(2 * 5 / 24), about
      // 0.645; for m = 0 it does not run and the ratio stays 1.
      for (int k = n - m + 1; k <= n + m; ++k) ratio /= k;
      const long double factor = std::sqrt((m == 0 ? 1.0L : 2.0L) * (2 * n + 1) * ratio);
      // Columns get shorter as m grows. For degree 2, order 0 takes places 0 to 2, order 1 places
      // 3 and 4, order 2 place 5; subtracting n1 = 3 gives the places 0 to 2 in S.
      const int index = m * degree - m * (m - 1) / 2 + n;
      double cnm = n == 0 ? 1.0 : g.c[static_cast<std::size_t>(n)][static_cast<std::size_t>(m)];
      double snm = g.s[static_cast<std::size_t>(n)][static_cast<std::size_t>(m)];
      if (j2Only && n != 0) {
        cnm = n == 2 ? g.c[2][0] : 0.0;  // -j2
        snm = 0.0;
      }
      c[static_cast<std::size_t>(index)] = static_cast<double>(cnm / factor);
      if (m > 0) sn[static_cast<std::size_t>(index - n1)] = static_cast<double>(snm / factor);
    }
  }
  auto holder = std::make_shared<FieldWithCoefficients>();
  // The vectors must reach the holder before the sum is built on them. Building it on the local
  // vectors would leave it referring to storage that ends with this function.
  holder->c = std::move(c);
  holder->s = std::move(sn);
  // The first degree fixes the storage layout; the second degree and the order limit the
  // summation. Columns above the order still exist in the arrays, filled with zeros.
  holder->harmonic = GeographicLib::SphericalHarmonic(holder->c, holder->s, degree, degree, order,
                                                      s.earthRadius);
  // The sum shares the lifetime of its coefficients.
  return {holder, &holder->harmonic};
}

// Takes the first 756 numbers, parted by commas or white space, and ignores what follows them.
// Without a file name the densities stay zero, so drag with this table vanishes rather than
// failing.
std::vector<double> readUs1976(const std::string& file) {
  std::vector<double> table(756, 0.0);
  if (file.empty()) return table;
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file + ": cannot be opened");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream numbers(text);
  for (double& entry : table) {
    float value = 0.0f;  // the table is single precision
    if (!(numbers >> value)) throw std::runtime_error(file + ": fewer than 756 numbers");
    entry = value;
  }
  return table;
}

Vec3 apply(const Matrix3& m, const Vec3& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
          m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Vec3 applyTransposed(const Matrix3& m, const Vec3& v) {
  return {m[0][0] * v[0] + m[1][0] * v[1] + m[2][0] * v[2],
          m[0][1] * v[0] + m[1][1] * v[1] + m[2][1] * v[2],
          m[0][2] * v[0] + m[1][2] * v[1] + m[2][2] * v[2]};
}

// Adds the body's pull on the spacecraft less its pull on the Earth, because the integration is
// centred on the accelerating Earth. At r = 0 the two terms cancel. body.distance must be the
// length of body.position, or that cancellation is lost.
void addPointMass(Vec3& a, const Vec3& r, const BodyState& body, double mu) {
  const Vec3 d{r[0] - body.position[0], r[1] - body.position[1], r[2] - body.position[2]};
  const double dn = norm(d);
  const double d3 = dn * dn * dn;
  const double b3 = body.distance * body.distance * body.distance;
  for (int i = 0; i < 3; ++i) a[i] += -d[i] * mu / d3 - body.position[i] * mu / b3;
}

// Rounding can push a ratio such as z / r just past 1, where asin gives NaN. A radius below the
// shadow's Earth radius also lands here and yields a right angle.
double clampedAsin(double x) { return std::asin(std::clamp(x, -1.0, 1.0)); }

}  // namespace

// Turns the axes, not the vector: with a quarter turn, the inertial direction (0, 1, 0) comes out
// as (1, 0, 0).
Matrix3 rotationZ(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {{{c, s, 0.0}, {-s, c, 0.0}, {0.0, 0.0, 1.0}}};
}

ReferenceModel makeReferenceModel(const RunSettings& settings, const GravityTables& gravity,
                                  const std::string& us1976File) {
  ReferenceModel model;
  model.settings = settings;
  model.field = makeField(settings, gravity);
  model.us1976 = readUs1976(us1976File);
  // The model's time t counts seconds from this Julian date; the rows of a run bring the epoch's
  // own offset in through epochTime. The lambdas below capture their values by copy, so they do
  // not depend on the settings passed in.
  const double jd0 = julianDate(settings.epochMonth, settings.epochDay, settings.epochYear, 0.0);
  const double re = settings.earthRadius;
  model.sun = [jd0](double t) { return seriesSun(t, jd0); };
  model.moon = [jd0, re](double t) { return seriesMoon(t, jd0, re); };
  const double gst0 = apparentSiderealTime(jd0);
  model.inertialToEarthFixed = [gst0](double t) {
    return rotationZ(gst0 + earthRotationRate * t);
  };
  // thermosphere, earthAngularVelocity and heldShadow are left unset. A Jacchia 1970 run therefore
  // has zero drag until the caller supplies a thermosphere.
  return model;
}

Vec3 earthField(const ReferenceModel& model, double t, const Vec3& r) {
  const double mu = model.settings.mu;
  if (!model.field) {
    const double rn = norm(r);
    const double r3 = rn * rn * rn;
    return {-mu * r[0] / r3, -mu * r[1] / r3, -mu * r[2] / r3};
  }
  // The coefficients turn with the Earth, so the position goes into Earth-fixed axes and the
  // gradient comes back through the transpose, which is the inverse of a rotation.
  const Matrix3 m = model.inertialToEarthFixed(t);
  const Vec3 rf = apply(m, r);
  Vec3 grad{};
  (*model.field)(rf[0], rf[1], rf[2], grad[0], grad[1], grad[2]);
  // The sum is dimensionless, its central term being earthRadius / r; multiplying by mu /
  // earthRadius turns that into mu / r and the gradient into an acceleration.
  const double k = mu / model.settings.earthRadius;
  return applyTransposed(m, {k * grad[0], k * grad[1], k * grad[2]});
}

double us1976Density(const std::vector<double>& table, double h) {
  if (h < -1.0) return table[0];
  if (h > 1000.0) return 0.0;
  if (h == 1000.0) return table[755];
  struct Segment {
    double top, start, spacing;
    int first;  // 1-based entry at start
  };
  // Each segment's first entry continues the count of the one before: 50 km at 0.2 km spacing is
  // 250 steps, so entry 6 at 0 km leads to entry 256 at 50 km. A change of spacing must shift the
  // entries after it.
  static constexpr Segment segments[] = {{0.0, -1.0, 0.2, 1},     {50.0, 0.0, 0.2, 6},
                                         {100.0, 50.0, 0.5, 256}, {300.0, 100.0, 1.0, 356},
                                         {500.0, 300.0, 2.0, 556}, {1000.0, 500.0, 5.0, 656}};
  for (const Segment& s : segments) {
    // The tops ascend, so the first match is the right segment. At h = 400.5 the segment from 300
    // km gives position 50.25, hence k = 606 and f = 0.25: a quarter of the way from table[605] to
    // table[606].
    if (h < s.top) {
      const double position = (h - s.start) / s.spacing;
      const int k = s.first + static_cast<int>(std::floor(position));
      const double f = position - std::floor(position);
      // Just below 1000 km the division can round up to the last entry, and table[k] would then
      // lie past the end.
      if (k >= 756) return table[755];
      return table[static_cast<std::size_t>(k - 1)] +
             (table[static_cast<std::size_t>(k)] - table[static_cast<std::size_t>(k - 1)]) * f;
    }
  }
  // Reached only when h is NaN, since it fails each comparison above.
  return 0.0;
}

Geodetic geodeticSeries(double r, double declination, double earthRadius, double f) {
  const double rho = earthRadius / r;
  const double d = declination;
  Geodetic g;
  // At the equator both corrections vanish and the altitude is r - earthRadius. At a pole the
  // latitude is again unchanged, but the altitude becomes r - earthRadius * (1 - f), the height
  // over the polar radius.
  g.latitude = d + f * rho * std::sin(2 * d) + f * f * rho * (rho - 0.25) * std::sin(4 * d);
  g.altitude = r + earthRadius * (0.5 * f * (1 - std::cos(2 * d)) +
                                  f * f * (0.25 * rho - 0.0625) * (1 - std::cos(4 * d)) - 1);
  return g;
}

ShadowTest radiationShadow(const RunSettings& s, const Vec3& r, const BodyState& sun) {
  // Conical shadow of an Earth with a 90 km atmosphere; penumbra counts as
  // shadow.
  const double rn = norm(r);
  const Vec3 u{r[0] / rn, r[1] / rn, r[2] / rn};
  const Vec3 sh{sun.position[0] / sun.distance, sun.position[1] / sun.distance, sun.position[2] / sun.distance};
  const Vec3 c{u[1] * sh[2] - u[2] * sh[1], u[2] * sh[0] - u[0] * sh[2], u[0] * sh[1] - u[1] * sh[0]};
  const double sinTheta = norm(c);
  const double cosTheta = u[0] * sh[0] + u[1] * sh[1] + u[2] * sh[2];
  const double umbra = clampedAsin(689621.8636167669 / sun.distance);
  const double penumbra = clampedAsin(702378.2939568148 / sun.distance);
  // Carries the side of the Earth in the sign: negative towards the Sun, positive behind the
  // Earth. sin(theta) alone is the same for theta and 180 degrees - theta.
  const double signedShadow = cosTheta > 0 ? -sinTheta : (cosTheta < 0 ? sinTheta : 0.0);
  const double earthAngle = clampedAsin((s.earthRadius + 90.0) / rn);
  // At rn = 7000 km, with an Earth radius of 6378 km and the Sun at 1.496e8 km, sU is about 0.922
  // and sP about 0.926. On the night side sin(theta) = 0.924 is penumbra and counts as shadow,
  // while 0.93 is sunlit.
  const double sU = std::sin(earthAngle - umbra);
  const double sP = std::sin(earthAngle + penumbra);
  ShadowTest test;
  test.inShadow = (signedShadow <= sP && signedShadow > sU) || (signedShadow <= sU && signedShadow >= 0.0);
  // Where sU >= 0 the shadow is cos(theta) < 0 with sin(theta) <= sP.
  test.boundary = std::max(cosTheta, sinTheta - sP);
  return test;
}

// Evaluates the cone test even while model.heldShadow is set, so the sign can change during an arc
// on which acceleration keeps its shadow state fixed.
double shadowBoundary(const ReferenceModel& model, double t, const State6& x) {
  return radiationShadow(model.settings, {x[0], x[1], x[2]}, model.sun(t)).boundary;
}

Vec3 acceleration(const ReferenceModel& model, double t, const State6& x) {
  const RunSettings& s = model.settings;
  const Vec3 r{x[0], x[1], x[2]};
  Vec3 a = earthField(model, t, r);
  const double rn = norm(r);

  if (s.dragEnabled && (s.atmosphereModel == AtmosphereModel::us1976 || s.atmosphereModel == AtmosphereModel::jacchia1970)) {
    double z = r[2];
    if (model.geodeticInEarthFixedFrame) {
      const Matrix3 m = model.inertialToEarthFixed(t);
      z = m[2][0] * r[0] + m[2][1] * r[1] + m[2][2] * r[2];
    }
    // The length rn is the same in both frames, so only z, and with it the declination, depends on
    // the choice above.
    const Geodetic geo = geodeticSeries(rn, clampedAsin(z / rn), s.earthRadius, 1.0 / s.inverseFlattening);
    double rho = 0.0;
    if (s.atmosphereModel == AtmosphereModel::us1976) {
      rho = us1976Density(model.us1976, geo.altitude);
    } else if (geo.altitude >= 90.0 && model.thermosphere) {
      // Below 90 km, or with no function set, the density stays zero and this drag term adds
      // nothing.
      rho = model.thermosphere(t, r, geo.altitude, geo.latitude);
    }
    // Velocity relative to an atmosphere turning with the Earth.
    Vec3 w{x[3] + earthRotationRate * x[1], x[4] - earthRotationRate * x[0], x[5]};
    if (model.earthAngularVelocity) {
      const Vec3 o = model.earthAngularVelocity(t);
      // This is v - o x r; with o = (0, 0, earthRotationRate) it reduces to the line above.
      w = {x[3] - (o[1] * r[2] - o[2] * r[1]), x[4] - (o[2] * r[0] - o[0] * r[2]), x[5] - (o[0] * r[1] - o[1] * r[0])};
    }
    const double wn = norm(w);
    // With the density in kg/km^3 and speeds in km/s, the ballistic factor must be in km^2/kg to
    // give km/s^2.
    for (int i = 0; i < 3; ++i) a[i] += -0.5 * rho * ballisticFactorOf(s) * wn * w[i];
  }

  const bool needSun = s.sunGravityEnabled || s.srpEnabled;
  BodyState sun;
  // One evaluation serves both gravity and radiation pressure; when neither is enabled, the
  // default state is not read.
  if (needSun) sun = model.sun(t);
  if (s.sunGravityEnabled) addPointMass(a, r, sun, sunMu);
  if (s.moonGravityEnabled) addPointMass(a, r, model.moon(t), moonMu);

  if (s.srpEnabled) {
    // Tests whether a state is held, not its value: a held false means sunlit and also bypasses
    // the cone test.
    const bool shadow = model.heldShadow ? *model.heldShadow : radiationShadow(s, r, sun).inShadow;
    if (!shadow) {
      const double k = astronomicalUnit * astronomicalUnit * 1e-6 * s.srpCoefficient * 0.0044 *
                       s.srpArea / s.spacecraftMass;
      const Vec3 d{r[0] - sun.position[0], r[1] - sun.position[1], r[2] - sun.position[2]};
      const double dn = norm(d);
      // The push points away from the Sun and falls with the square of the distance; at one
      // astronomical unit the unit's square in k cancels out.
      for (int i = 0; i < 3; ++i) a[i] += d[i] * k / (dn * dn * dn);
    }
  }
  return a;
}

}  // namespace tavo::validate
