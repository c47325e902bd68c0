// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// A mission's initial orbit taken from an ephemeris: LEO40's own message in
// GCRF gives back its elements, at its epoch and at a later one; an epoch
// the states do not hold, and one without UTC, are refused naming the file.

#include <gtest/gtest.h>

#include <cmath>

#include "exports/OemExport.hpp"
#include "mission/InitialState.hpp"
#include "mission/MissionLoading.hpp"
#include "mission/MissionSetup.hpp"
#include "propagation/ObserverFanOut.hpp"
#include "support/ScratchFolderTest.hpp"

namespace tavo {
namespace {

using testing::ScratchFolderTest;

// The elements of the run at every print time, as the run reports them.
struct PrintElements : RunObserver {
  std::optional<std::string> openingOutputs(const RunPoint& p) override { return keep(p); }
  std::optional<std::string> outputPoint(const RunPoint& p, bool) override { return keep(p); }
  std::optional<std::string> keep(const RunPoint& p) {
    elements.emplace_back(p.t, p.osculating);
    return std::nullopt;
  }
  std::vector<std::pair<double, OrbitalElements>> elements;
};

class InitialStateTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(readMission("LEO40.IN", settings, gravity, initial, {TAVO_SOURCE_DIR "/examples", {}}).ok());
    const RunModels models = runModelsOf(settings, gravity.j2);
    OemExport oem("LEO40.oem", {ExchangeFrame::gcrf, {"LEO40", "LEO40", "TAVO", "2024-01-01T00:00:00"}}, models,
                  60.0);
    ObserverFanOut both(oem, {&prints});
    NoStop stop;
    ASSERT_EQ(propagate(models, gravity.tables, nullptr, initial, both, stop).end, RunEnd::finalTime);
    ASSERT_TRUE(oem.written()) << oem.failure();
    const OemReadResult read = readOemFile("LEO40.oem");
    ASSERT_TRUE(read.ephemeris) << read.error->message();
    ephemeris = *read.ephemeris;
  }
  // Elements agree to what a state of 17 digits through two rotations keeps.
  static void expectSameOrbit(const OrbitalElements& a, const OrbitalElements& b) {
    EXPECT_NEAR(a.semimajorAxis(), b.semimajorAxis(), 1e-9);
    EXPECT_NEAR(a.eccentricity(), b.eccentricity(), 1e-12);
    for (double angle : {a.inclination() - b.inclination(), a.raan() - b.raan(),
                         a.argumentOfPerigee() + a.trueAnomaly() - b.argumentOfPerigee() - b.trueAnomaly()}) {
      EXPECT_NEAR(std::remainder(angle, 2 * M_PI), 0.0, 1e-12);
    }
  }
  RunSettings settings;
  GravityField gravity;
  OrbitalElements initial;
  PrintElements prints;
  OemEphemeris ephemeris;
};

TEST_F(InitialStateTest, TheRunsOwnEphemerisGivesBackItsElementsAtItsEpochAndLater) {
  OrbitalElements fromFile;
  ASSERT_FALSE(setInitialOrbitFromEphemeris(settings, gravity.j2, ephemeris, fromFile));
  expectSameOrbit(fromFile, prints.elements.front().second);
  // Seven hours later (a print time, 420 states on), the run's state there.
  RunSettings later = settings;
  later.epochHours += 7;
  ASSERT_FALSE(setInitialOrbitFromEphemeris(later, gravity.j2, ephemeris, fromFile));
  const auto& [t, elements] = prints.elements.at(42);
  EXPECT_EQ(t, settings.epochHours * 3600 + settings.epochMinutes * 60 + 7 * 3600);
  expectSameOrbit(fromFile, elements);
}

TEST_F(InitialStateTest, AnEpochOutsideTheStatesOrWithoutUtcIsRefusedNamingTheFile) {
  OrbitalElements untouched = initial, el = initial;
  RunSettings outside = settings;
  outside.epochDay = 7;
  const auto error = setInitialOrbitFromEphemeris(outside, gravity.j2, ephemeris, el);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message(), "LEO40.oem: its states (1994-01-05T12:30:00.000 to 1994-01-06T12:30:00.000 UTC) "
                              "do not hold the mission's epoch 1994-01-07T12:30:00.000Z");
  RunSettings early = settings;
  early.epochYear = 1950;
  ASSERT_TRUE(setInitialOrbitFromEphemeris(early, gravity.j2, ephemeris, el));
  EXPECT_EQ(el.semimajorAxis(), untouched.semimajorAxis());
}

}  // namespace
}  // namespace tavo
