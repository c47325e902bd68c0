// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "astro/Ephemeris.hpp"

// Products and sums round as written, with either compiler, so that every
// build gives the same positions.
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

#include <cmath>
#include <cstddef>
#include <utility>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "astro/SineCosine.hpp"

namespace tavo {

namespace {

constexpr double referenceJulianDate = 2451545.0;  // J2000.0, origin of the day count
constexpr double daysPerCentury = 36525.0;

[[gnu::always_inline]] inline double argument(double a, double b, double d) {
  return revolutionsToRadians(a + b * d);
}

// A point of the unit circle, cos and sin of an angle: the product of two is
// the point of the sum of their angles, the conjugate that of the negative.
struct Turn {
  double c, s;
};

constexpr Turn noTurn{1.0, 0.0};

[[gnu::always_inline]] inline Turn turnOf(double angle) {
  const SineCosine sc = sineCosine(angle);
  return {sc.cos, sc.sin};
}

[[gnu::always_inline]] inline Turn operator*(const Turn& a, const Turn& b) {
  return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s};
}

[[gnu::always_inline]] inline Turn conjugate(const Turn& a) { return {a.c, -a.s}; }

// ---------------------------------------------------------------- the Moon

// One term of the Moon's series: coefficient times the sine (longitude,
// latitude) or cosine (distance) of l l + f F + d D + g g, in the Moon's mean
// anomaly l, argument of latitude F, mean elongation D and the Sun's mean
// anomaly g.
struct MoonTerm {
  double coefficient;
  int l, f, d, g;
};

// Longitude, arcseconds (sines). The two terms of the node and the four of
// Venus (l - 18 V + 16 Ls) are added apart.
constexpr MoonTerm longitudeTerms[] = {
    {22640.0, 1, 0, 0, 0}, {-4586.0, 1, 0, -2, 0}, {2370.0, 0, 0, 2, 0},  {769.0, 2, 0, 0, 0},
    {-668.0, 0, 0, 0, 1},  {-412.0, 0, 2, 0, 0},   {-212.0, 2, 0, -2, 0}, {-206.0, 1, 0, -2, 1},
    {192.0, 1, 0, 2, 0},   {165.0, 0, 0, 2, -1},   {148.0, 1, 0, 0, -1},  {-125.0, 0, 0, 1, 0},
    {-110.0, 1, 0, 0, 1},  {-55.0, 0, 2, -2, 0},   {-45.0, 1, 2, 0, 0},   {40.0, 1, -2, 0, 0},
    {-38.0, 1, 0, -4, 0},  {36.0, 3, 0, 0, 0},     {-31.0, 2, 0, -4, 0},  {28.0, 1, 0, -2, -1},
    {-24.0, 0, 0, 2, 1},   {19.0, 1, 0, -1, 0},    {18.0, 0, 0, 1, 1},    {15.0, 1, 0, 2, -1},
    {14.0, 2, 0, 2, 0},    {14.0, 0, 0, 4, 0},     {-13.0, 3, 0, -2, 0},  {10.0, 2, 0, 0, -1},
    {9.0, 1, -2, -2, 0},   {-9.0, 2, 0, -2, 1},    {-8.0, 1, 0, 1, 0},    {8.0, 0, 0, 2, -2},
    {-8.0, 2, 0, 0, 1},    {-7.0, 0, 0, 0, 2},     {-7.0, 1, 0, -2, 2},   {-6.0, 1, -2, 2, 0},
    {-6.0, 0, 2, 2, 0},    {-4.0, 1, 0, -4, 1},    {-4.0, 2, 2, 0, 0},    {-3.0, 1, 0, 2, 1},
    {3.0, 1, 0, 0, -2},    {3.0, 1, 0, -3, 0},     {3.0, 1, 0, -2, -2},   {-3.0, 2, 0, -4, 1},
    {2.0, 4, 0, 0, 0},     {2.0, 1, 0, 4, 0},      {2.0, 2, 0, -1, 0},    {-2.0, 2, 0, -2, -1},
    {-2.0, 0, 2, -2, 1},   {2.0, 0, 0, 4, -1},
};

// Latitude, arcseconds (sines). The term in F + node is added apart.
constexpr MoonTerm latitudeTerms[] = {
    {18461.0, 0, 1, 0, 0}, {1010.0, 1, 1, 0, 0},  {1000.0, 1, -1, 0, 0}, {-624.0, 0, 1, -2, 0},
    {-199.0, 1, -1, -2, 0}, {-167.0, 1, 1, -2, 0}, {117.0, 0, 1, 2, 0},  {62.0, 2, 1, 0, 0},
    {33.0, 1, -1, 2, 0},   {32.0, 2, -1, 0, 0},   {-30.0, 0, 1, -2, 1},  {-16.0, 2, 1, -2, 0},
    {15.0, 1, 1, 2, 0},    {12.0, 0, 1, -2, -1},  {-9.0, 1, -1, -2, 1},  {8.0, 0, 1, 2, -1},
    {-7.0, 1, 1, -2, 1},   {-7.0, 1, 1, -4, 0},   {7.0, 1, 1, 0, -1},    {-6.0, 0, 3, 0, 0},
    {6.0, 1, -1, 0, -1},   {-6.0, 0, 1, 0, 1},    {-5.0, 1, 1, 0, 1},    {-5.0, 1, -1, 0, 1},
    {-5.0, 0, 1, 1, 0},    {5.0, 0, 1, -1, 0},    {5.0, 0, 1, 0, -1},    {4.0, 3, 1, 0, 0},
    {-4.0, 0, 1, -4, 0},   {3.0, 1, -3, 0, 0},    {-3.0, 1, -1, -4, 0},  {-2.0, 0, 3, -2, 0},
    {2.0, 1, -1, 2, -1},   {2.0, 2, -1, 2, 0},    {-2.0, 2, -1, -4, 0},  {2.0, 2, -1, -2, 0},
    {2.0, 3, -1, 0, 0},
};

// Distance, Earth radii (cosines), beside the constant 60.36298.
constexpr MoonTerm distanceTerms[] = {
    {-3.27746, 1, 0, 0, 0},  {-0.57994, 1, 0, -2, 0}, {-0.46357, 0, 0, 2, 0},  {-0.08904, 2, 0, 0, 0},
    {0.03865, 2, 0, -2, 0},  {-0.03237, 0, 0, 2, -1}, {-0.02688, 1, 0, 2, 0},  {-0.02358, 1, 0, -2, 1},
    {-0.0203, 1, 0, 0, -1},  {0.01719, 0, 0, 1, 0},   {0.01671, 1, 0, 0, 1},   {0.01247, 1, -2, 0, 0},
    {0.00704, 0, 0, 0, 1},   {0.00529, 0, 0, 2, 1},   {-0.00524, 1, 0, -4, 0}, {0.00398, 1, 0, -2, -1},
    {-0.00366, 3, 0, 0, 0},  {-0.00295, 2, 0, -4, 0}, {-0.00263, 0, 0, 1, 1},  {0.00249, 3, 0, -2, 0},
    {-0.00221, 1, 0, 2, -1}, {0.00185, 0, 2, -2, 0},  {-0.00161, 0, 0, 2, -2}, {0.00147, 1, 2, -2, 0},
    {-0.00142, 0, 0, 4, 0},  {0.00139, 2, 0, -2, 1},  {-0.00118, 1, 0, -4, 1}, {-0.00116, 2, 0, 2, 0},
    {-0.0011, 2, 0, 0, -1},
};

constexpr std::size_t longitudeCount = std::size(longitudeTerms);
constexpr std::size_t latitudeCount = std::size(latitudeTerms);
constexpr std::size_t distanceCount = std::size(distanceTerms);

// The largest multiples the terms take of each argument.
constexpr int maxL = 4, maxF = 3, maxD = 4, maxG = 2;

// How the terms are formed, worked out when the program is compiled. Every
// argument is the sum of a pair of multiples of l and D and a pair of
// multiples of F and g, and the pairs are shared by the three series (many
// terms of the longitude and the distance have the same argument). Within a
// series the terms with the same (F, g) pair form a group: the sum of the
// group's coefficients times the turns of their (l, D) pairs, turned once by
// the group's (F, g) pair, gives the group's sum of sines (or cosines).
struct Pair {
  int first = 0, second = 0;
};

constexpr std::size_t planRoom = 64;

struct SeriesPlan {
  std::size_t groups = 0;
  std::size_t groupPair[planRoom]{};  // the (F, g) pair of each group
  std::size_t termGroup[planRoom]{};  // the group of each term
  std::size_t termPair[planRoom]{};   // the (l, D) pair of each term
  bool repeated = false;              // two terms with one argument
};

struct MoonPlan {
  std::size_t lDPairs = 0, fGPairs = 0;
  Pair lD[planRoom]{}, fG[planRoom]{};  // multiples of (l, D) and of (F, g)
  SeriesPlan longitude, latitude, distance;
};

constexpr std::size_t indexOf(Pair* pairs, std::size_t& count, Pair p) {
  for (std::size_t k = 0; k < count; ++k) {
    if (pairs[k].first == p.first && pairs[k].second == p.second) return k;
  }
  pairs[count] = p;
  return count++;
}

template <std::size_t N>
constexpr SeriesPlan seriesPlan(MoonPlan& plan, const MoonTerm (&terms)[N]) {
  static_assert(N <= planRoom);
  SeriesPlan series;
  std::size_t groupOfPair[planRoom];
  for (std::size_t& g : groupOfPair) g = planRoom;
  for (std::size_t k = 0; k < N; ++k) {
    const MoonTerm& term = terms[k];
    series.termPair[k] = indexOf(plan.lD, plan.lDPairs, {term.l, term.d});
    const std::size_t fG = indexOf(plan.fG, plan.fGPairs, {term.f, term.g});
    if (groupOfPair[fG] == planRoom) {
      groupOfPair[fG] = series.groups;
      series.groupPair[series.groups++] = fG;
    }
    series.termGroup[k] = groupOfPair[fG];
    for (std::size_t j = 0; j < k; ++j) {
      if (series.termPair[j] == series.termPair[k] && series.termGroup[j] == series.termGroup[k]) {
        series.repeated = true;
      }
    }
  }
  return series;
}

constexpr MoonPlan makeMoonPlan() {
  MoonPlan plan;
  plan.longitude = seriesPlan(plan, longitudeTerms);
  plan.latitude = seriesPlan(plan, latitudeTerms);
  plan.distance = seriesPlan(plan, distanceTerms);
  return plan;
}

constexpr MoonPlan moonPlan = makeMoonPlan();
// Each series' plan on its own, to be named where the code is made.
constexpr SeriesPlan longitudePlan = moonPlan.longitude;
constexpr SeriesPlan latitudePlan = moonPlan.latitude;
constexpr SeriesPlan distancePlan = moonPlan.distance;
static_assert(!longitudePlan.repeated && !latitudePlan.repeated && !distancePlan.repeated,
              "each term of a series has an argument of its own");

// The terms of each series must stay within the powers made below.
constexpr bool withinPowers(const MoonTerm* terms, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const MoonTerm& t = terms[k];
    if (t.l < -maxL || t.l > maxL || t.f < -maxF || t.f > maxF || t.d < -maxD || t.d > maxD ||
        t.g < -maxG || t.g > maxG) {
      return false;
    }
  }
  return true;
}
static_assert(withinPowers(longitudeTerms, longitudeCount) && withinPowers(latitudeTerms, latitudeCount) &&
              withinPowers(distanceTerms, distanceCount));

// Turns of -Max..Max times an angle, from the turn of the angle.
template <int Max>
struct Powers {
  Turn power[2 * Max + 1];
  [[gnu::always_inline]] explicit Powers(const Turn& once) {
    Turn* const zero = power + Max;
    zero[0] = noTurn;
    for (int k = 1; k <= Max; ++k) {
      zero[k] = zero[k - 1] * once;
      zero[-k] = conjugate(zero[k]);
    }
  }
  [[gnu::always_inline]] const Turn& operator[](int k) const { return power[k + Max]; }
};

// A turn as two lanes (cos, sin): a coefficient times a turn added to a sum
// is one vector product and one vector sum. Each lane rounds as the scalar
// operation would.
typedef double TurnLanes __attribute__((vector_size(16)));

// The turn of a pair of multiples: straight-line code, every index known when
// the program is compiled; a pair with a zero multiple is the other power.
template <bool LD, std::size_t K, class First, class Second>
[[gnu::always_inline]] inline Turn pairTurn(const First& first, const Second& second) {
  constexpr Pair p = LD ? moonPlan.lD[K] : moonPlan.fG[K];
  if constexpr (p.second == 0) {
    return first[p.first];
  } else if constexpr (p.first == 0) {
    return second[p.second];
  } else {
    return first[p.first] * second[p.second];
  }
}

template <std::size_t... K>
[[gnu::always_inline]] inline void formLDPairs(TurnLanes* lD, const Powers<maxL>& l, const Powers<maxD>& d,
                                               std::index_sequence<K...>) {
  ((lD[K] = [](const Turn& t) { return TurnLanes{t.c, t.s}; }(pairTurn<true, K>(l, d))), ...);
}

template <std::size_t... K>
[[gnu::always_inline]] inline void formFGPairs(Turn* fG, const Powers<maxF>& f, const Powers<maxG>& g,
                                               std::index_sequence<K...>) {
  ((fG[K] = pairTurn<false, K>(f, g)), ...);
}

// Group G of a series: the sum of its coefficients times the turns of their
// (l, D) pairs.
template <const auto& Terms, const SeriesPlan& Plan, std::size_t G, std::size_t... K>
[[gnu::always_inline]] inline TurnLanes groupSum(const TurnLanes* lD, std::index_sequence<K...>) {
  TurnLanes sum{0.0, 0.0};
  const auto add = [&](const MoonTerm& term, std::size_t pair) {
    sum += TurnLanes{term.coefficient, term.coefficient} * lD[pair];
  };
  ((Plan.termGroup[K] == G ? add(Terms[K], Plan.termPair[K]) : void()), ...);
  return sum;
}

// The group turned by its (F, g) pair: its sum of sines or of cosines.
template <const auto& Terms, const SeriesPlan& Plan, bool Sine, std::size_t G>
[[gnu::always_inline]] inline double groupValue(const TurnLanes* lD, const Turn* fG) {
  const TurnLanes sum = groupSum<Terms, Plan, G>(lD, std::make_index_sequence<std::size(Terms)>());
  constexpr Pair pair = moonPlan.fG[Plan.groupPair[G]];
  if constexpr (pair.first == 0 && pair.second == 0) {
    return Sine ? sum[1] : sum[0];
  } else {
    const Turn& b = fG[Plan.groupPair[G]];
    return Sine ? b.c * sum[1] + b.s * sum[0] : b.c * sum[0] - b.s * sum[1];
  }
}

// The value of a series: its groups' values added.
template <const auto& Terms, const SeriesPlan& Plan, bool Sine, std::size_t... G>
[[gnu::always_inline]] inline double seriesValue(const TurnLanes* lD, const Turn* fG, std::index_sequence<G...>) {
  return (0.0 + ... + groupValue<Terms, Plan, Sine, G>(lD, fG));
}

// ---------------------------------------------------------------- both

// The unit vector of a body from the turns of its ecliptic longitude and
// latitude: the ecliptic one turned about the x axis by the obliquity.
[[gnu::always_inline]] inline Vector3 equatorialUnitVector(const Turn& longitude, const Turn& latitude,
                                                           const EphemerisArguments& a) {
  const double x = latitude.c * longitude.c;
  const double y = latitude.c * longitude.s;
  const double z = latitude.s;
  return {x, y * a.cosObliquity - z * a.sinObliquity, y * a.sinObliquity + z * a.cosObliquity};
}

}  // namespace

// Whole turns are dropped before the multiplication, so a large count loses no further digits to
// the scaling: 1.25 gives pi/2 and -0.25 gives -pi/2.
double revolutionsToRadians(double x) { return twoPi * (x - std::trunc(x)); }

EquatorialAngles eclipticToEquatorial(double lambda, double beta, double epsilon) {
  EquatorialAngles e;
  // Both arguments are the equatorial y and x components divided by cos(beta). That divisor is
  // positive for latitudes inside (-pi/2, pi/2), so the quadrant is kept; at the ecliptic poles
  // the tangent grows without bound.
  e.rightAscension = atan2Positive(std::sin(lambda) * std::cos(epsilon) - std::tan(beta) * std::sin(epsilon),
                                   std::cos(lambda));
  // This is the z component of the rotated unit vector. Rounding may carry it slightly past 1,
  // which arcsin accepts.
  e.declination = arcsin(std::sin(beta) * std::cos(epsilon) +
                         std::cos(beta) * std::sin(epsilon) * std::sin(lambda));
  return e;
}

EphemerisArguments ephemerisArguments(double t, double julianDate0) {
  EphemerisArguments a;
  // Summed in this order, as the program always has: the same day count to
  // the last bit.
  a.d = t / secondsPerDay + (-referenceJulianDate) + julianDate0;
  a.T = a.d / daysPerCentury + 1.0;
  a.g = argument(0.993126, 0.0027377785, a.d);
  a.Lm = argument(0.606434, 0.03660110129, a.d);
  a.Ls = argument(0.779072, 0.00273790931, a.d);
  a.node = argument(0.347343, -0.00014709391, a.d);
  const SineCosine g = sineCosine(a.g), node = sineCosine(a.node);
  a.cosG = g.cos;
  a.sinG = g.sin;
  a.cosNode = node.cos;
  a.sinNode = node.sin;
  // With the nutation term of the node.
  a.obliquity = (84428.0 - 47.0 * a.T + 9.0 * a.cosNode) * arcsecondsToRadians;
  const SineCosine obliquity = sineCosine(a.obliquity);
  a.cosObliquity = obliquity.cos;
  a.sinObliquity = obliquity.sin;
  return a;
}

namespace {

// The series of each body, built twice: for any x86-64 processor, and with
// the three-operand instructions of AVX2 (which spare the register copies
// of the older two-operand ones; no fused multiply-adds, so both copies give
// the same doubles).
[[gnu::always_inline]] inline SunEphemeris sunSeries(const EphemerisArguments& a) {
  const double d = a.d, T = a.T;
  const double g2 = argument(0.140023, 0.00445036173, d);
  const double g4 = argument(0.053856, 0.00145561327, d);
  const double g5 = argument(0.056531, 0.00023080893, d);

  const Turn g{a.cosG, a.sinG};
  const Turn twoG = g * g;
  const Turn turnG5 = turnOf(g5);
  const Turn gMinusG2 = g * conjugate(turnOf(g2));
  const Turn twoGMinusTwoG2 = gMinusG2 * gMinusG2;
  const Turn gMinusG5 = g * conjugate(turnG5);
  const Turn twoGMinusTwoG5 = gMinusG5 * gMinusG5;
  // Mars's argument appears in this combination only.
  const Turn marsTerm = turnOf(4.0 * a.g - 8.0 * g4 + 3.0 * g5);
  const double lunarTerm = sineCosine(a.Lm - a.Ls).sin;

  const double sum = (6910.0 - 17.0 * T) * g.s + 72.0 * twoG.s - 7.0 * gMinusG5.c + 6.0 * lunarTerm +
                     (5.0 * marsTerm.s + 4.0 * marsTerm.c) - 5.0 * twoGMinusTwoG2.c - 4.0 * gMinusG2.s +
                     3.0 * twoGMinusTwoG2.s - 3.0 * turnG5.s - 3.0 * twoGMinusTwoG5.s;
  // The -17" sin(node) nutation in longitude is added at the conversion.
  const double lambda = a.Ls + (sum - 17.0 * a.sinNode) * arcsecondsToRadians;

  SunEphemeris s;
  s.distance = (1.00014 - 0.01675 * g.c - 0.00014 * twoG.c) * astronomicalUnit;
  // The Sun's ecliptic latitude is zero.
  s.unitVector = equatorialUnitVector(turnOf(lambda), noTurn, a);
  for (int i = 0; i < 3; ++i) s.position[i] = s.distance * s.unitVector[i];
  return s;
}

[[gnu::always_inline]] inline MoonEphemeris moonSeries(const EphemerisArguments& a, double earthRadius) {
  const double d = a.d;
  const double l = argument(0.374897, 0.03629164709, d);
  const double F = argument(0.259091, 0.0367481952, d);
  const double D = argument(0.827362, 0.03386319198, d);
  const double V = argument(0.505498, 0.00445046867, d);

  const Powers<maxL> lPowers(turnOf(l));
  const Powers<maxF> fPowers(turnOf(F));
  const Powers<maxD> dPowers(turnOf(D));
  const Powers<maxG> gPowers(Turn{a.cosG, a.sinG});

  TurnLanes lD[moonPlan.lDPairs];
  Turn fG[moonPlan.fGPairs];
  formLDPairs(lD, lPowers, dPowers, std::make_index_sequence<moonPlan.lDPairs>());
  formFGPairs(fG, fPowers, gPowers, std::make_index_sequence<moonPlan.fGPairs>());

  // The terms of the node and of Venus (l - 18 V + 16 Ls).
  const Turn venus = turnOf(l - 18.0 * V + 16.0 * a.Ls);
  const double sumLambda = seriesValue<longitudeTerms, longitudePlan, true>(
                               lD, fG, std::make_index_sequence<longitudePlan.groups>()) +
                           (-17.0 + 7.0) * a.sinNode +
                           (9.0 + 4.0 * a.T) * venus.c + (-11.0 + 4.0 * a.T) * venus.s;
  const Turn lambda = turnOf(a.Lm + sumLambda * arcsecondsToRadians);

  const Turn fPlusNode = fPowers[1] * Turn{a.cosNode, a.sinNode};
  const double sumBeta = seriesValue<latitudeTerms, latitudePlan, true>(
                             lD, fG, std::make_index_sequence<latitudePlan.groups>()) -
                         8.0 * fPlusNode.s;
  const Turn beta = turnOf(sumBeta * arcsecondsToRadians);

  const double radii = 60.36298 + seriesValue<distanceTerms, distancePlan, false>(
                                      lD, fG, std::make_index_sequence<distancePlan.groups>());

  MoonEphemeris m;
  m.distance = radii * earthRadius;
  const Vector3 u = equatorialUnitVector(lambda, beta, a);
  for (int i = 0; i < 3; ++i) m.position[i] = m.distance * u[i];
  return m;
}

#if defined(__x86_64__)
#define TAVO_SERIES_WITH_AVX2 1
// No fused multiply-adds here (the target has none and no contraction is
// asked for): the doubles are those of the copy for any processor.
#if defined(__clang__)
#define TAVO_SERIES_AVX2 target("avx2")
#else
#define TAVO_SERIES_AVX2 target("avx2"), optimize("fp-contract=off")
#endif
__attribute__((TAVO_SERIES_AVX2)) SunEphemeris sunSeriesAvx2(const EphemerisArguments& a) { return sunSeries(a); }
__attribute__((TAVO_SERIES_AVX2)) MoonEphemeris moonSeriesAvx2(const EphemerisArguments& a, double earthRadius) {
  return moonSeries(a, earthRadius);
}
bool seriesWithAvx2() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}
#endif

}  // namespace

SunEphemeris sunPosition(const EphemerisArguments& a) {
#ifdef TAVO_SERIES_WITH_AVX2
  if (seriesWithAvx2()) return sunSeriesAvx2(a);
#endif
  return sunSeries(a);
}

SunEphemeris sunPosition(double t, double julianDate0) { return sunPosition(ephemerisArguments(t, julianDate0)); }

MoonEphemeris moonPosition(const EphemerisArguments& a, double earthRadius) {
#ifdef TAVO_SERIES_WITH_AVX2
  if (seriesWithAvx2()) return moonSeriesAvx2(a, earthRadius);
#endif
  return moonSeries(a, earthRadius);
}

SunEphemeris sunPositionPortable(const EphemerisArguments& a) { return sunSeries(a); }

MoonEphemeris moonPositionPortable(const EphemerisArguments& a, double earthRadius) {
  return moonSeries(a, earthRadius);
}

MoonEphemeris moonPosition(double t, double julianDate0, double earthRadius) {
  return moonPosition(ephemerisArguments(t, julianDate0), earthRadius);
}

}  // namespace tavo

