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

}  // namespace tavo::validate
