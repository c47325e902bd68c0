// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The set-up step: the model records of a run, built from a mission as the
// reader leaves it, in the units the models use.

#include <gtest/gtest.h>

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/SiderealTime.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo {
namespace {

// A bundled mission read as the program reads it.
struct Bundled {
  RunSettings settings;
  GravityField gravity;
};
Bundled bundled(const char* name) {
  Bundled b;
  OrbitalElements initial;
  const MissionReadResult read =
      readMission(name, b.settings, b.gravity, initial, {TAVO_SOURCE_DIR "/examples", {}});
  EXPECT_TRUE(read.ok()) << read.error->message();
  return b;
}

TEST(MissionSetup, PassesMissionBecomesTheModelsOfItsRun) {
  // PASSES.IN: site passes above 5 degrees at 40 N 255 E, 1600 m; the print
  // step field of an event mission is its report interval.
  const Bundled b = bundled("PASSES.IN");
  RunSettings s = b.settings;
  s.printStepMinutes = 2.75;  // only its whole part counts
  const RunModels m = runModelsOf(s, b.gravity.j2);

  EXPECT_EQ(m.site.latitude, 40.0 * degreesToRadians);
  EXPECT_EQ(m.site.longitude, 255.0 * degreesToRadians);
  EXPECT_EQ(m.site.altitude, 1600.0);
  EXPECT_TRUE(m.events.eventMode);
  EXPECT_EQ(m.events.code, EventCode::siteElevation);
  EXPECT_EQ(m.events.threshold, 5.0 * degreesToRadians);
  EXPECT_EQ(m.events.searchStep, 60.0);
  EXPECT_EQ(m.events.rootTolerance, 0.01);
  EXPECT_EQ(m.events.reportInterval, 2.0);
  EXPECT_EQ(m.integrator.tolerance, 1e-10);
  EXPECT_EQ(m.integrator.initialStep, 180.0);

  // PASSES.IN: 5 January 1994 from 12:30 UT for one day.
  EXPECT_EQ(m.output.epochTime, 45000.0);
  EXPECT_EQ(m.output.finalTime, 131400.0);
  EXPECT_EQ(m.output.julianDate0, 2449357.5);
  EXPECT_TRUE(m.output.siteNeeded);
  EXPECT_FALSE(m.output.meanElements);

  const ForceModels& f = m.forces;
  EXPECT_EQ(f.earth.mu, s.mu);
  EXPECT_EQ(f.earth.gst0, apparentSiderealTime(2449357.5));
  EXPECT_EQ(f.earth.j2, b.gravity.j2);
  EXPECT_EQ(f.earth.j2, -b.gravity.tables.c[2][0]);
  EXPECT_EQ(f.earth.flattening, 1.0 / s.inverseFlattening);
  EXPECT_EQ(f.gravity.maxDegree, s.gravityMaxDegree);
  EXPECT_EQ(f.gravity.earthRadius, s.earthRadius);
  EXPECT_EQ(f.drag.enabled, s.dragEnabled);
  EXPECT_DOUBLE_EQ(f.drag.ballisticFactor, 1e-6 * s.dragCoefficient * s.dragArea / s.spacecraftMass);
  EXPECT_EQ(f.drag.activity.solarFlux, s.solarFlux);
  EXPECT_EQ(f.drag.activity.geomagneticIndex, s.geomagneticIndex);
}

TEST(MissionSetup, ThresholdsAreConvertedByEventCode) {
  RunSettings s = bundled("PASSES.IN").settings;
  struct Case {
    EventCode code;
    double read, expected;
  };
  const Case cases[] = {
      {EventCode::trueAnomaly, 90.0, 90.0 * degreesToRadians},
      {EventCode::geodeticAltitude, 200.0, 200.0},
      {EventCode::speed, 7.5, 7.5},
      {EventCode::ascendingNode, 25.0, 0.0},
      {EventCode::earthShadow, 7.0, 7.0},
  };
  for (const Case& c : cases) {
    s.eventCode = c.code;
    s.eventThreshold = c.read;
    EXPECT_EQ(eventPlanOf(s).threshold, c.expected) << static_cast<int>(c.code);
  }
}

}  // namespace
}  // namespace tavo
