// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A mission's initial orbit from an ephemeris instead of its elements: the
// state an orbit ephemeris message gives at the mission's epoch (taken as a
// UTC instant), interpolated with the file's own method, turned from the
// file's frame into the run's (the classic models': the true equator and
// equinox of 0 h UTC of the epoch date, held fixed, FrameRotations.hpp; the
// modern models': the GCRF), as the osculating elements of the run's start.

#include <optional>

#include "exports/OemReader.hpp"
#include "input/InputError.hpp"
#include "input/RunSettings.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo {

// Fields 1..6 of osculating from the ephemeris at the mission's epoch, with
// the mission's Earth constants and j2. Refused, naming the ephemeris file
// (osculating is then left as it was): an epoch before 1960 (no UTC), an
// epoch that no segment's states hold, a state that is no closed orbit.
// inGcrf: the run has the modern models, whose frame is the GCRF.
std::optional<InputError> setInitialOrbitFromEphemeris(const RunSettings& settings, double j2,
                                                       const OemEphemeris& ephemeris, OrbitalElements& osculating,
                                                       bool inGcrf = false);

}  // namespace tavo
