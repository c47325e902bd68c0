// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading an Orbit Ephemeris Message back (CCSDS 502.0, versions 1.0 to 3.0,
// KVN form), this program's or another's, and the state it gives at a time.
//
// What is read: the header (CCSDS_OEM_VERS first, CREATION_DATE and
// ORIGINATOR), then one or more segments, each a metadata block (META_START
// .. META_STOP with OBJECT_NAME, OBJECT_ID, CENTER_NAME = EARTH, REF_FRAME,
// TIME_SYSTEM, START_TIME, STOP_TIME; REF_FRAME_EPOCH, USEABLE_START_TIME,
// USEABLE_STOP_TIME, INTERPOLATION, INTERPOLATION_DEGREE when given), its
// state lines "EPOCH X Y Z X_DOT Y_DOT Z_DOT" (km, km/s; three accelerations
// after them are allowed and left out) and covariance blocks, which are
// passed over. COMMENT and blank lines may stand anywhere; keywords it does
// not use are passed over; lines may end in LF or CR LF.
//
// Frames: GCRF (and ICRF, whose axes it has), EME2000, and TOD: with
// REF_FRAME_EPOCH the true equator and equinox of that instant, held fixed
// (as this program writes it), without it that of each state's own date.
// Time systems: UTC, TAI, TT and GPS (TAI - 19 s). Epochs are
// "YYYY-MM-DDThh:mm:ss[.f]" or "YYYY-DDDThh:mm:ss[.f]", with a "Z" allowed
// in UTC. Interpolation: LAGRANGE, HERMITE or LINEAR with its degree; a
// segment that names none is read with Lagrange of degree 7, and one with
// fewer states than a degree needs with all it has.
//
// Refused, each with the file and the line: a file that is not there or not
// a regular file, a line longer than 65 536 characters, a missing or
// repeated keyword, a value it cannot use (another centre, frame or time
// system, a date that does not exist), a state line that is not an epoch and
// six finite numbers, states out of time order or outside START_TIME ..
// STOP_TIME, and a file that ends early: inside a block, in a state line
// without its line end, or before the STOP_TIME its last segment promises.

#include <optional>
#include <string>
#include <vector>

#include "exports/OemInterpolation.hpp"
#include "frames/FrameRotations.hpp"
#include "frames/TimeScales.hpp"
#include "input/InputError.hpp"

namespace tavo {

enum class OemTimeSystem { utc, tai, tt, gps };

struct OemSegment {
  int metadataLine = 0;  // of META_START
  std::string objectName, objectId;
  ExchangeFrame frame = ExchangeFrame::gcrf;
  std::optional<JulianDate2> frameEpochTt;  // TOD: REF_FRAME_EPOCH; none: of each state's date
  OemTimeSystem timeSystem = OemTimeSystem::utc;
  JulianDate2 start, stop;                  // TAI
  std::optional<JulianDate2> useableStart, useableStop;  // TAI
  InterpolationMethod method = InterpolationMethod::lagrange;
  int degree = 7;
  JulianDate2 origin;              // TAI of the first state
  std::vector<TimedState> states;  // t: s since origin (TAI); the segment's frame
  std::vector<int> stateLines;
};

struct OemEphemeris {
  std::string fileName;  // as the caller named it
  std::string version;   // CCSDS_OEM_VERS
  std::vector<OemSegment> segments;
};

struct OemReadResult {
  std::optional<OemEphemeris> ephemeris;
  std::optional<InputError> error;
};

// Reads the file; fileName is the name used in messages and as the path.
OemReadResult readOemFile(const std::string& fileName);
// Reads the text of a message (named fileName in messages).
OemReadResult readOemText(const std::string& text, const std::string& fileName);

// The instant (TAI) of an epoch text in a time system; nothing for a text
// that is not one of the epoch forms or a date that does not exist.
std::optional<JulianDate2> oemInstant(const std::string& text, OemTimeSystem system);
// The epoch text of an instant (TAI) in a time system, "YYYY-MM-DDThh:mm:ss.f".
std::optional<std::string> oemEpochText(const JulianDate2& tai, OemTimeSystem system, int decimals);
const char* oemTimeSystemName(OemTimeSystem system);

// The spans of the segments' states for a message: "1994-01-05T12:30:00.000
// to 1994-01-06T12:30:00.000 UTC", segments apart by commas.
std::string oemSpansText(const OemEphemeris& ephemeris);

// The first segment whose states hold the instant (TAI); nothing when none does.
const OemSegment* oemSegmentAt(const OemEphemeris& ephemeris, const JulianDate2& tai);
// The state at an instant (TAI) within the segment's states, interpolated
// with its method and degree, in its frame.
StateVector oemStateAt(const OemSegment& segment, const JulianDate2& tai);
// Whether the instant lies within the segment's useable span (its states'
// span when it names none).
bool oemUseableAt(const OemSegment& segment, const JulianDate2& tai);
// From the segment's frame at the instant (TAI) into the true equator and
// equinox of the instant tt.
FrameRotation oemFrameToTrueOfDate(const OemSegment& segment, const JulianDate2& tai, const JulianDate2& tt);

}  // namespace tavo
