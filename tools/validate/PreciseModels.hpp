// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Today's models of the Sun, the Moon and the Earth's orientation (ERFA, the
// C edition of the IAU SOFA routines), put in place of the program's simpler
// ones in a reference model, one simplification at a time.

#include "ReferenceModel.hpp"

namespace tavo::validate {

enum class Improvement {
  ephemeris,  // Sun and Moon from eraEpv00 and eraMoon98, of date, at UT as before
  timescale,  // the same, evaluated at terrestrial time TT = UT + 32.184 s + (TAI - UTC)
  frame,      // the same at UT, held in the fixed frame of the epoch, the Earth's pole and
              // rotation following precession, nutation and the sidereal time of date
  gcrf,       // the integration in GCRF: Sun and Moon from ERFA at TT, the Earth-fixed frame
              // by precession-nutation and sidereal time of date, UT1 taken as UTC
};

// TT - UTC (s) at the epoch of the settings: 32.184 s + TAI - UTC.
double terrestrialMinusUniversal(const RunSettings& settings);

// Switches the ephemeris of model to ERFA's; with frame, also the frame and the
// Earth's orientation; with timescale, evaluates the bodies at TT.
void improve(ReferenceModel& model, Improvement what);

// The whole of today's models at once, as the program's modern set defines
// them but by a route of its own: the integration in GCRF (Improvement::gcrf:
// the bodies of ERFA at TT, the Earth-fixed frame the true equator of date
// turned by the Greenwich apparent sidereal time of UT1 = UTC, equinox-based
// where the program goes through the CIO; UTC without a leap second inside
// the run), and drag with the geodetic altitude of the Earth-fixed position
// and an atmosphere turning about the pole of date at the rate of the Earth
// rotation angle. The second atmosphere model is not covered (the program's
// Jacchia inputs are its own).
void modernise(ReferenceModel& model);

}  // namespace tavo::validate
