// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The program's batch run against the independent reference integration
// (Boost.Odeint Bulirsch-Stoer, GeographicLib's field) and against Kepler:
// the fast subset of the published validation.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "PreciseModels.hpp"
#include "ReferenceRun.hpp"
#include "input/MissionTimes.hpp"
#include "support/ScratchFolderTest.hpp"

namespace fs = std::filesystem;
namespace tv = tavo::validate;

namespace {

class ReferenceComparison : public tavo::testing::ScratchFolderTest {
 protected:
  // Copies the mission and the field into the scratch folder and runs the
  // program's batch mode on it.
  void runProgram(const std::string& mission) {
    fs::copy_file(fs::path(TAVO_TEST_DATA_DIR) / "validate" / mission, folder() / mission);
    fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "examples" / "EGM96.GRV", folder() / "EGM96.GRV",
                  fs::copy_options::skip_existing);
    const std::string command =
        (fs::path(TAVO_BINARY_DIR) / "tavo").string() + " run -j 1 " + mission + " > run.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
};

// Two-body motion over 10 days (160 revolutions of a 400 km orbit), printed
// hourly. The reference's own error against Kepler is measured at 5 mm; the
// program at its tolerance of 1e-10 drifts to 2.7 m along the track. A bound
// of 5 m leaves room for rounding and fails for any fault of the Fehlberg
// tableau or of the step control, which cost kilometres.
TEST_F(ReferenceComparison, TwoBodyMotionFollowsKeplerOverTenDays) {
  runProgram("TWOBODY.IN");
  const tv::Mission m = tv::readMission("TWOBODY.IN");
  const auto rows = tv::readStateTable("TWOBODY3.OUT", m.settings);
  ASSERT_EQ(rows.size(), 241u);
  const auto times = tv::timesOf(rows);
  std::vector<tv::State6> kepler;
  for (double t : times) {
    kepler.push_back(tv::keplerPropagate(m.initialState, m.settings.mu, t - missionTimesOf(m.settings).epochTime));
  }
  const tv::ReferenceModel model = tv::makeReferenceModel(m.settings, m.gravity, "");
  const auto reference = tv::integrateReference(model, m.initialState, times);

  const tv::Worst own = tv::worstOf(tv::differences(reference, kepler, times, missionTimesOf(m.settings).epochTime));
  EXPECT_LT(own.position, 0.05e-3);  // km: the reference itself, 5 cm
  EXPECT_LT(own.velocity, 0.05e-6);  // km/s

  const tv::Worst program = tv::worstOf(tv::differences(rows, kepler, missionTimesOf(m.settings).epochTime));
  EXPECT_LT(program.position, 5e-3);  // km
  EXPECT_LT(program.velocity, 5e-6);  // km/s
  // The first row is the initial state as printed.
  EXPECT_LT(tv::differences(rows, kepler, missionTimesOf(m.settings).epochTime).front().position,
            rows.front().halfUnit[0] * 2.0);
}

// A 400 km orbit at 51.6 degrees in the 40 x 40 EGM96 field over a day,
// printed every 10 minutes. The program and the reference agree to 0.85 m,
// the rounding of the printed positions (seven digits: 0.87 m at most); the
// bound of 2 m adds the program's integration error at 1e-10. Leaving out
// degrees 37 to 40 alone moves the orbit by 100 m in that day, and a
// 20 x 20 field by 300 m, so the bound fails for a field that loses or
// misplaces any but the smallest terms.
TEST_F(ReferenceComparison, FullFieldOrbitMatchesReferenceOverADay) {
  runProgram("LEOFIELD.IN");
  const tv::Mission m = tv::readMission("LEOFIELD.IN");
  ASSERT_EQ(m.settings.gravityMaxDegree, 40);
  ASSERT_EQ(m.settings.gravityMaxOrder, 40);
  const auto rows = tv::readStateTable("LEOFIELD3.OUT", m.settings);
  ASSERT_EQ(rows.size(), 145u);
  const tv::ReferenceModel model = tv::makeReferenceModel(m.settings, m.gravity, "");
  const auto reference = tv::integrateReference(model, m.initialState, tv::timesOf(rows));
  const tv::Worst w = tv::worstOf(tv::differences(rows, reference, missionTimesOf(m.settings).epochTime));
  EXPECT_LT(w.position, 2e-3);  // km
  EXPECT_LT(w.velocity, 2e-6);  // km/s

  // The comparison sees the field: the reference cut to 36 x 36 does not pass.
  tv::Mission cut = m;
  cut.settings.gravityMaxDegree = cut.settings.gravityMaxOrder = 36;
  const auto coarse = tv::integrateReference(tv::makeReferenceModel(cut.settings, m.gravity, ""),
                                             m.initialState, tv::timesOf(rows));
  EXPECT_GT(tv::worstOf(tv::differences(rows, coarse, missionTimesOf(m.settings).epochTime)).position, 20e-3);
}

// The same orbit at a tolerance of 1e-12 under the modern models (GCRF, TT,
// the IAU 2006/2000A Earth orientation) against the reference with today's
// models, through the ephemeris message's 17 digits: they agree to a few
// millimetres (measured 3 mm; the integrations and the two routes to the
// Earth-fixed frame). The reference with the classic models, whose pole is
// the frame's z axis where today's is turned from the GCRF's by the
// precession since 2000, is 250 m away after the day.
TEST_F(ReferenceComparison, ModernModelsMatchTheReferenceWithTodaysModels) {
  std::vector<std::string> lines;
  {
    std::ifstream in(fs::path(TAVO_TEST_DATA_DIR) / "validate" / "LEOFIELD.IN");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_GE(lines.size(), 50u);
  lines[49] = "1e-12\r";  // the integration tolerance
  {
    std::ofstream out(folder() / "LEOFIELD.IN", std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
  }
  fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "examples" / "EGM96.GRV", folder() / "EGM96.GRV");
  const std::string command = (fs::path(TAVO_BINARY_DIR) / "tavo").string() +
                              " run -j 1 --models=modern --oem LEOFIELD.IN > run.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const tv::Mission m = tv::readMission("LEOFIELD.IN");
  const auto rows = tv::oemRows(tv::readOemStates("LEOFIELD.oem"), missionTimesOf(m.settings).epochTime);
  ASSERT_EQ(rows.size(), 145u);
  tv::ReferenceModel today = tv::makeReferenceModel(m.settings, m.gravity, "");
  tv::modernise(today);
  const auto reference = tv::integrateReference(today, m.initialState, tv::timesOf(rows));
  const tv::Worst w = tv::worstOf(tv::differences(rows, reference, missionTimesOf(m.settings).epochTime));
  EXPECT_LT(w.position, 0.02e-3);  // km
  EXPECT_LT(w.velocity, 0.02e-6);  // km/s
  const auto classic = tv::integrateReference(tv::makeReferenceModel(m.settings, m.gravity, ""), m.initialState,
                                              tv::timesOf(rows));
  EXPECT_GT(tv::worstOf(tv::differences(rows, classic, missionTimesOf(m.settings).epochTime)).position, 0.1);
}

}  // namespace
