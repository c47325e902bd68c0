// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's low-precision Sun and Moon series, written again from their
// published terms for the reference integration (geocentric, equator and
// equinox of date, km). Time is the program's: t seconds since 0 h UT of the
// epoch date whose Julian date is julianDate0.

#include "ReferenceTypes.hpp"

namespace tavo::validate {

// Geocentric Sun: distance (km) and position (km).
BodyState seriesSun(double t, double julianDate0);
// Geocentric Moon: distance (km) and position (km); the distance series is in
// Earth radii, scaled by earthRadius (km).
BodyState seriesMoon(double t, double julianDate0, double earthRadius);

}  // namespace tavo::validate
