// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Earth's gravitational acceleration from an unnormalised spherical-harmonic
// expansion truncated at the model's (maxDegree, maxOrder), central term
// included.
//
// Potential convention: U = (mu/r) [1 + sum over n >= 1, 0 <= m <= n of
// (earthRadius/r)^n P(n,m)(sin phi) (C(n,m) cos m lambda + S(n,m) sin m lambda)],
// phi geocentric latitude, lambda east longitude, P(n,m) the associated Legendre
// functions without the (-1)^m phase; zonal terms are stored as C(n,0) = -Jn.

#include <array>

#include "astro/SiderealTime.hpp"
#include "astro/Vector3.hpp"
#include "dynamics/ForceModel.hpp"
#include "dynamics/GravityTables.hpp"
#include "dynamics/ForceModels.hpp"

namespace tavo {

// P(n,m) at [n][m] for 0 <= m <= n <= 40.
using LegendreTable = std::array<std::array<double, gravityTableMaxDegree + 1>, gravityTableMaxDegree + 1>;
// Entry m of cos(m lambda), sin(m lambda) or m tan(phi), m = 0..40.
using OrderTable = std::array<double, gravityTableMaxDegree + 1>;

// Fills legendreP with P(n,m)(x), x = sin(phi) in [-1, 1], for degrees
// 0..maxDegree and orders 0..orderLimit (orderLimit <= 40). The sectoral
// diagonal is filled up to orderLimit even beyond maxDegree; entries not
// computed are left as they are (the caller passes a zero table).
void legendreTable(int maxDegree, int orderLimit, double x, LegendreTable& legendreP);

// Fills cosML, sinML, mTanPhi for m = 0..maxOrder from the east longitude
// lambda and the geocentric latitude phi (rad) by the Chebyshev recurrences.
void longitudeHarmonics(int maxOrder, double lambda, double phi, OrderTable& cosML,
                        OrderTable& sinML, OrderTable& mTanPhi);

// Earth gravity (km/s^2, inertial axes) at simulation time t (s) and inertial
// position r (km): the central term -mu r/|r|^3 plus, by the pair (degree,
// order): nothing at (0,0); the closed-form J2 term from field.j2 at (2,0);
// the full expansion from the tables otherwise. The time enters only through
// the Greenwich angle gst0 + earthRotationRate t.
//
// The expansion is the textbook one (legendreTable, longitudeHarmonics, the
// sums degree by degree) rearranged: no angle is formed, the sums of a degree
// run over its orders four (or two) at a time, two degrees in one pass over
// the orders, and a processor with AVX2 and FMA takes a copy with fused
// multiply-adds. It agrees with the textbook
// evaluation to 1e-13 of the acceleration, and is the closer of the two to
// the exact sum (next to the polar band the textbook cos(phi) has lost
// digits). Entries of the tables above the degree (m > n) take no part.
//
// On and very near the polar axis (distance from the axis below
// polarGuardFraction r), where the expansion's latitude and longitude
// derivatives become 0/0 and cos(phi) = sqrt(1 - sin^2 phi) has lost its
// digits, the non-central part is extrapolated from two mirror pairs of points
// displaced along the x axis by d and 2d, d = 2 polarGuardFraction r: the
// Richardson combination (4 mean(d) - mean(2d)) / 3 is the value on the axis
// to fourth order in d. It never divides by zero and is continuous with the
// direct evaluation outside the band to about 1e-10 of the non-central part.
Vector3 earthGravity(const GravityModel& field, const GravityTables& gravity, double t,
                     const Vector3& r);

constexpr double polarGuardFraction = 1e-4;

// earthGravity without its central term (km/s^2, inertial): zero at (0,0), the
// J2 term at (2,0), the expansion otherwise. earthGravity is this minus
// mu r/|r|^3, component by component.
Vector3 nonCentralGravity(const GravityModel& field, const GravityTables& gravity, double t,
                          const Vector3& r);

// earthGravity from the copy of the evaluation built for any x86-64
// processor, also where earthGravity takes the one for AVX2 and FMA (the
// results agree to rounding; the tests hold both to it). With grouped, the
// coefficients are read from those groups.
Vector3 earthGravityPortable(const GravityModel& field, const GravityTables& gravity, double t,
                             const Vector3& r, const CoefficientGroups* grouped = nullptr);

// The field of the force model (km/s^2, central term included) at a position
// given in Earth-fixed axes (km), in those axes: for a caller that turns the
// state into the Earth-fixed frame itself (by any rotation) and the
// acceleration back. It is earthGravity with the Greenwich angle left out:
// earthGravity(t, r) is R^T earthFixedGravity(R r) for R the turn about z by
// gst0 + earthRotationRate t, to rounding.
Vector3 earthFixedGravity(const ForceModel& model, const Vector3& earthFixedPosition);

// Overwrites model.geopotentialAccel with earthGravity at (t, position of state),
// reading the model's coefficient groups when they were taken from its tables
// (the same doubles, fewer loads). The velocity is not used.
void geopotentialAcceleration(ForceModel& model, double t, const StateVector& state);

}  // namespace tavo
