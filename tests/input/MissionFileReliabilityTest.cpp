// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Mission values that leave the model without an answer are refused when the
// mission is read, naming the line, instead of giving tables of %NAN or a
// run that ends for a reason the user cannot see.

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "input/MissionFixture.hpp"

namespace tavo {
namespace {

namespace L = missionLine;

std::string readingMessage(const test::MissionFixture& mission) {
  testing::ScratchFolder folder;
  mission.write(folder.path(), "TEST.IN");
  RunSettings settings;
  GravityField gravity;
  OrbitalElements osculating;
  const MissionReadResult result =
      readMission("TEST.IN", settings, gravity, osculating, {folder.path(), {}});
  return result.error ? result.error->message() : "";
}

// Lines of the sample mission set to values, and the message of the reading.
struct ValueCase {
  std::vector<std::pair<int, std::string>> values;
  std::string message;  // empty: read
};

template <std::size_t count>
void expectReadingMessages(const ValueCase (&cases)[count]) {
  for (const ValueCase& c : cases) {
    test::MissionFixture mission;
    for (const auto& [line, text] : c.values) mission.set(line, text);
    EXPECT_EQ(readingMessage(mission), c.message) << c.values.front().second;
  }
}

TEST(MissionFileReliability, ValuesWithoutAModelAreRefusedNamingTheLine) {
  const ValueCase cases[] = {
      // A flattening of 1 or more: no polar radius (a site at a pole gave %NAN).
      {{{L::inverseFlattening, "1"}},
       "TEST.IN line 109: expected an inverse flattening above 1 (a polar radius above 0), found \"1\""},
      {{{L::inverseFlattening, "0.5"}},
       "TEST.IN line 109: expected an inverse flattening above 1 (a polar radius above 0), found \"0.5\""},
      // So close to 1 that the polar radius still rounds to 0.
      {{{L::inverseFlattening, "1.0000000000000002"}},
       "TEST.IN line 109: expected an inverse flattening above 1 (a polar radius above 0), found "
       "\"1.0000000000000002\""},
      {{{L::inverseFlattening, "1.0001"}}, ""},
      {{{L::inverseFlattening, "-298.257"}}, ""},  // a prolate Earth still has radii
      {{{L::earthRadius, "0"}}, "TEST.IN line 106: expected an equatorial radius above 0 km, found \"0\""},
      {{{L::earthRadius, "-6378.1363"}},
       "TEST.IN line 106: expected an equatorial radius above 0 km, found \"-6378.1363\""},
      // Radiation pressure divides by the mass, as drag does.
      {{{L::srpEnabled, "YES"}, {L::spacecraftMass, "0"}},
       "TEST.IN line 121: expected a mass above 0 kg when solar radiation pressure is on, found \"0\""},
      {{{L::srpEnabled, "NO"}, {L::spacecraftMass, "0"}}, ""},
  };
  expectReadingMessages(cases);
}

// Dates the 16-bit calendar cannot give (a year of -32768, an epoch time of
// day of 1e9 hours, a run that ends a million years on) gave rows dated in a
// negative month or a wrapped year; a step that makes more intervals than a
// run can finish (1e-6 s over a day) ran for ever. Both are refused at their
// line, the second saying the smallest step that this run takes.
TEST(MissionFileReliability, TimesOutsideTheCalendarOrBeyondAnyRunAreRefused) {
  const std::string years = "in the years -32767 to 32767, found ";
  const ValueCase cases[] = {
      {{{L::epochDate, "1, 5, -32768"}}, "TEST.IN line 10: expected an epoch date " + years + "\"1, 5, -32768\""},
      {{{L::epochDate, "13, 1, 32767"}}, "TEST.IN line 10: expected an epoch date " + years + "\"13, 1, 32767\""},
      {{{L::epochTimeOfDay, "1e9, 0, 0"}},
       "TEST.IN line 14: expected a time of day that keeps the epoch " + years + "\"1e9, 0, 0\""},
      {{{L::epochDate, "12, 31, 32767"}, {L::epochTimeOfDay, "24, 0, 0"}, {L::durationDays, "-0.5"}},
       "TEST.IN line 14: expected a time of day that keeps the epoch " + years + "\"24, 0, 0\""},
      {{{L::durationDays, "1e9"}}, "TEST.IN line 17: expected a run length that ends " + years + "\"1e9\""},
      {{{L::durationDays, "-2e7"}}, "TEST.IN line 17: expected a run length that ends " + years + "\"-2e7\""},
      {{{L::epochDate, "1, 1, -32767"}, {L::epochTimeOfDay, "0, 0, 0"}}, ""},
      {{{L::epochDate, "12, 31, 32767"}, {L::epochTimeOfDay, "0, 0, 0"}, {L::durationDays, "0.9999"}}, ""},
      // Steps: a one-day run takes at most 1e8 intervals.
      {{{L::printMode, "EVENT"}, {L::searchStep, "1e-6"}},
       "TEST.IN line 47: expected a search step of at least 0.000865 seconds for this run (at most "
       "100000000 search intervals), found \"1e-6\""},
      {{{L::printMode, "EVENT"}, {L::searchStep, "0.000865"}}, ""},
      {{{L::printMode, "EVENT"}, {L::searchStep, "1e-6"}, {L::durationDays, "-1"}}, ""},  // one interval
      {{{L::printStepMinutes, "1e-9"}},
       "TEST.IN line 23: expected a print step of at least 1.45e-05 minutes for this run (at most "
       "100000000 rows), found \"1e-9\""},
      {{{L::printStepMinutes, "1e-9"}, {L::durationDays, "1e-9"}}, ""},
  };
  expectReadingMessages(cases);
}

// kB of the process: the resident set ("VmRSS") or its peak ("VmHWM").
long statusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// A mission of one line of 256 MiB (a sparse file of NUL bytes, so that it
// takes no disk) is refused after the first 64 KiB of the line, naming the
// line; the memory it takes does not grow with the line. Read in a child
// process, whose peak resident set can be reset and measured alone.
TEST(MissionFileReliability, AHugeLineIsRefusedWithoutReadingItIntoMemory) {
  if (statusKilobytes("VmHWM") < 0) GTEST_SKIP() << "no /proc/self/status here";
  testing::ScratchFolder folder;
  constexpr std::uintmax_t lineBytes = std::uintmax_t{256} << 20;
  std::ofstream(folder.path() / "HUGE.IN", std::ios::binary) << "1, 5, 1994\r\n";
  std::filesystem::resize_file(folder.path() / "HUGE.IN", lineBytes);
  const std::string report = testing::runInChild([&folder] {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long before = statusKilobytes("VmHWM");
    RunSettings settings;
    GravityField gravity;
    OrbitalElements osculating;
    const MissionReadResult result =
        readMission("HUGE.IN", settings, gravity, osculating, {folder.path(), {}});
    return std::pair(0, std::to_string(statusKilobytes("VmHWM") - before) + "\n" +
                            (result.error ? result.error->message() : "read"));
  }).report;
  ASSERT_EQ(report.find('\n') == std::string::npos, false) << report;
  const long grownKilobytes = std::stol(report.substr(0, report.find('\n')));
  EXPECT_EQ(report.substr(report.find('\n') + 1),
            "HUGE.IN line 2: the line is longer than 65536 characters; no line of a mission is");
  // Far below the line's 262 144 kB (reading it whole took twice that).
  EXPECT_LT(grownKilobytes, 16 * 1024) << report;
}

}  // namespace
}  // namespace tavo
