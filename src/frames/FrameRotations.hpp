// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The run's inertial frame and the standard frames states are exchanged in.
//
// The classic models turn the Earth by the apparent sidereal time of 0 h of
// the epoch date advanced at a constant rate about a pole that never moves:
// their inertial frame is the true equator and equinox of that one instant
// (the frame's instant, simulation time 0), held fixed for the whole run. It
// is not "true of date" in the usual sense (a frame that follows precession
// and nutation from state to state), and it is not GCRF: read as GCRF a 1994
// state is some 290 arcseconds (9 km for a low orbit) off. Because the frame
// is fixed, each standard frame is one constant rotation away from it:
//   - GCRF by IAU 2006 precession and IAU 2000A nutation (with the frame
//     bias), ERFA's eraPnm06a, at the frame's instant;
//   - EME2000, the mean equator and equinox of J2000 as the FK5 system had
//     it, by IAU 1976 precession and IAU 1980 nutation (eraPnm80);
//   - TOD: the frame itself, which a file names with its instant.
// Instants are terrestrial time (TT), as these models take them; the UTC of
// the run's clock reaches TT through the leap seconds (TimeScales.hpp). UT1
// - UTC (below 0.9 s) is left out: precession turns the axes by 2e-8
// arcseconds in that time.
//
// Velocities turn with the positions: both frames are fixed, so no frame
// rate enters. A file in TOD without an instant means the frame of each
// state's date; that frame turns by some 50 arcseconds a year, and its rate
// (7.7e-12 rad/s, 5e-5 m/s on a low orbit) is left out too.

#include <array>
#include <optional>
#include <string>

#include "astro/Vector3.hpp"
#include "frames/TimeScales.hpp"

namespace tavo {

// A rotation of vectors from one frame into another: v' = m v.
struct FrameRotation {
  std::array<std::array<double, 3>, 3> m{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};

  Vector3 apply(const Vector3& v) const;
  // Position and velocity turned alike.
  StateVector apply(const StateVector& x) const;
  // The way back (the transpose).
  FrameRotation inverse() const;
  // This rotation after `first`: apply(first.apply(v)).
  FrameRotation after(const FrameRotation& first) const;
};

// The frames of an exchanged ephemeris, by their CCSDS names.
enum class ExchangeFrame {
  gcrf,        // "GCRF"
  eme2000,     // "EME2000"
  trueOfDate,  // "TOD": the true equator and equinox of an instant
};

// "GCRF", "EME2000", "TOD".
const char* exchangeFrameName(ExchangeFrame frame);
// The frame of a CCSDS name as written above (upper case); nothing otherwise.
std::optional<ExchangeFrame> exchangeFrameNamed(const std::string& name);

// From the true equator and equinox of the instant tt (TT) into `to`.
FrameRotation fromTrueOfDate(ExchangeFrame to, const JulianDate2& tt);
// From `from` into the true equator and equinox of the instant tt.
inline FrameRotation toTrueOfDate(ExchangeFrame from, const JulianDate2& tt) {
  return fromTrueOfDate(from, tt).inverse();
}

// The run's frame: the true equator and equinox of its instant, held fixed.
class RunFrame {
 public:
  // The frame of a run whose clock is `clock` (simulation time 0 is the frame's instant).
  explicit RunFrame(const UtcEpoch& clock) : tt_(clock.ttAt(0.0)), utc_(clock.utcAt(0.0)) {}
  // The frame's instant in TT, and in UTC (nothing only before 1960).
  const JulianDate2& instantTt() const { return tt_; }
  const std::optional<JulianDate2>& instantUtc() const { return utc_; }
  // From the run's frame into `to`, and back.
  FrameRotation to(ExchangeFrame frame) const { return fromTrueOfDate(frame, tt_); }
  FrameRotation from(ExchangeFrame frame) const { return toTrueOfDate(frame, tt_); }

 private:
  JulianDate2 tt_;
  std::optional<JulianDate2> utc_;
};

}  // namespace tavo
