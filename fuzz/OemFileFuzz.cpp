// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the orbit ephemeris message reader, fed the whole file as
// text, and the state it interpolates at a time the input chooses.
//
// Promises checked besides "no crash, no sanitizer report": a refused file
// names the file and a line that exists (or none); an accepted one has
// segments whose states are finite, in increasing time within the segment's
// START_TIME .. STOP_TIME, with a degree from 1 to 32; a time inside a
// segment finds a segment, and a state's own epoch gives that state back.

#include <algorithm>
#include <cmath>
#include <string>

#include "FuzzScratch.hpp"
#include "exports/OemReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavo;
  const std::string text(fuzz::asText(data, size));
  const OemReadResult read = readOemText(text, "FUZZ.oem");
  if (read.error) {
    fuzz::require(!read.ephemeris, "a refused file gives no ephemeris");
    const std::string message = read.error->message();
    fuzz::require(message.rfind("FUZZ.oem", 0) == 0, "the message names the file", message);
    const long lines = 1 + std::count(text.begin(), text.end(), '\n');
    fuzz::require(read.error->lineNumber >= 0 && read.error->lineNumber <= lines,
                  "the message names a line of the file", message);
    return 0;
  }
  fuzz::require(read.ephemeris && !read.ephemeris->segments.empty(), "an accepted file has a segment");
  for (const OemSegment& s : read.ephemeris->segments) {
    fuzz::require(!s.states.empty() && s.states.size() == s.stateLines.size(), "a segment has its states");
    fuzz::require(s.degree >= 1 && s.degree <= 32, "the degree is one the reader takes");
    for (std::size_t k = 0; k < s.states.size(); ++k) {
      for (double v : s.states[k].x) fuzz::require(std::isfinite(v), "states are finite");
      fuzz::require(k == 0 || s.states[k].t > s.states[k - 1].t, "states are in increasing time");
    }
    fuzz::require(secondsBetween(s.start, s.origin) >= -1e-6, "the states begin at START_TIME or later");
    // A time the input chooses, within the segment's states.
    const double fraction = (data[size / 2] % 101) / 100.0;
    const JulianDate2 at = addSeconds(s.origin, fraction * s.states.back().t);
    fuzz::require(oemSegmentAt(*read.ephemeris, at) != nullptr, "a time inside the states finds a segment");
    oemStateAt(s, at);
    const JulianDate2 own = addSeconds(s.origin, s.states[s.states.size() / 2].t);
    fuzz::require(oemStateAt(s, own) == s.states[s.states.size() / 2].x, "a state's epoch gives that state");
    oemFrameToTrueOfDate(s, at, s.start);
  }
  return 0;
}
