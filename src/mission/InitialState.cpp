// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "mission/InitialState.hpp"

#include "exports/ExportTimes.hpp"
#include "frames/FrameRotations.hpp"
#include "input/MissionTimes.hpp"
#include "mission/MissionSetup.hpp"
#include "orbit/ElementConversions.hpp"

namespace tavo {

// Starts a run from the state an ephemeris gives at the mission's epoch. The epoch passes through
// the run's UTC clock to TAI, which picks the segment and the point to interpolate; the state is
// then turned into the run's frame and converted to elements. Every refusal returns before
// osculating is written, so the caller's orbit survives a failure.
std::optional<InputError> setInitialOrbitFromEphemeris(const RunSettings& settings, double j2,
                                                       const OemEphemeris& ephemeris, OrbitalElements& osculating,
                                                       bool inGcrf) {
  const MissionTimes times = missionTimesOf(settings);
  const auto clock = runUtcClock(times.julianDate0);
  const auto epochText = runUtcText(times.julianDate0, times.epochTime, 3);
  if (!clock || !epochText) {
    return InputError{ephemeris.fileName, 0, "the mission's epoch has no UTC (before 1960), which an initial "
                                             "state from an ephemeris needs"};
  }
  const JulianDate2 epoch = clock->taiAt(times.epochTime);
  // The same TAI epoch serves this search and the interpolation below, so the segment found is one
  // that holds the instant asked for.
  const OemSegment* segment = oemSegmentAt(ephemeris, epoch);
  if (!segment) {
    return InputError{ephemeris.fileName, 0,
                      "its states (" + oemSpansText(ephemeris) + ") do not hold the mission's epoch " + *epochText};
  }
  const RunFrame frame(*clock);
  const FrameRotation toTrueOfDate = oemFrameToTrueOfDate(*segment, epoch, frame.instantTt());
  // Into the GCRF of the modern models: a GCRF file as it is, else through
  // the true equator and equinox of the frame's instant.
  const FrameRotation toRun = !inGcrf ? toTrueOfDate
                              : segment->frame == ExchangeFrame::gcrf
                                  ? FrameRotation{}
                                  : frame.to(ExchangeFrame::gcrf).after(toTrueOfDate);
  // When toRun is a default FrameRotation the interpolated state passes unturned. The rotation
  // must precede the conversion, since the angles of the elements are measured in the run's frame.
  const StateVector state = toRun.apply(oemStateAt(*segment, epoch));
  // The conversion works on a copy, because its result is known only after it has been handed the
  // elements to fill.
  OrbitalElements elements = osculating;
  if (stateToElements(times.epochTime, state, earthModelOf(settings, j2).orbitConstants(), elements) !=
      ElementsResult::closedOrbit) {
    return InputError{ephemeris.fileName, segment->metadataLine,
                      "its state at the mission's epoch " + *epochText + " is no closed orbit"};
  }
  // Only the six orbit fields are taken over; whatever else the conversion changed in the copy is
  // dropped.
  for (int k = semimajorAxisField; k <= trueAnomalyField; ++k) osculating[k] = elements[k];
  return std::nullopt;
}

}  // namespace tavo
