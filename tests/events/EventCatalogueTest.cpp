// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The events catalogue: the event function, extra test, acceptance rule,
// texts and threshold unit of every code, and the row of no event that codes
// outside 1..15 get.

#include <gtest/gtest.h>

#include <cstdint>

#include "astro/AngleHelpers.hpp"
#include "events/EventCatalogue.hpp"

namespace tavo {
namespace {

// Checks the catalogue's per-code answers by turning raw integer codes into event codes with
// eventCodeOf and comparing each result with an expectation written out in the test. A failing
// table row or loop pass prints its code number. The sample elements set here all have different
// values, so a function that reads the wrong element gives a visibly different number. Each test
// builds its own inputs, so the tests can run in any order.
OrbitalElements sampleElements() {
  OrbitalElements e;
  e.trueAnomaly() = 1.0;
  e.geodeticAltitude() = 400.0;
  e.declination() = 0.3;
  e.flightPathAngle() = 0.01;
  e.argumentOfLatitude() = 2.0;
  e.eastLongitude() = 4.0;
  e.geodeticLatitude() = 0.25;
  e.speed() = 7.6;
  return e;
}

TEST(EventFunction, CodesOneToFifteenAndUnknownCodes) {
  const OrbitalElements e = sampleElements();
  const double thr = 0.5;
  const double geometry = -0.125;
  // No other expected value in the table is 42, so a result of 42 can only be the previous value
  // handed back.
  const double gPrevious = 42.0;
  struct Case {
    std::int16_t code;
    double expected;
  };
  // The sign differs by code: 1, 6, 7 and 10 take value minus threshold, 2 to 5 threshold minus
  // value, so code 2 gives 0.5 - 400 = -399.5. Codes 8 and 9 share the negated declination and
  // ignore the threshold; of the geometry codes only 13 subtracts it.
  const Case cases[] = {
      {1, 1.0 - thr},    {2, thr - 400.0}, {3, thr - 0.3},   {4, thr - 0.01},
      {5, thr - 2.0},    {6, 4.0 - thr},   {7, 0.25 - thr},  {8, -0.3},
      {9, -0.3},         {10, 7.6 - thr},  {11, geometry},   {12, geometry},
      {13, geometry - thr}, {14, geometry}, {15, geometry},  {0, gPrevious},
      {16, gPrevious},   {-3, gPrevious},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(eventFunction(eventCodeOf(c.code), thr, e, geometry, gPrevious), c.expected)
        << "code " << c.code;
  }
}

TEST(EventFunction, ExtraTestOnlyForTheAngleCodes) {
  OrbitalElements below = sampleElements();  // every angle 0.1 below its threshold
  const double thr = 1.1;
  below.trueAnomaly() = 1.0;
  below.argumentOfLatitude() = 1.0;
  below.eastLongitude() = 1.0;
  // Copying first keeps the other elements equal, so only the three angles differ between the two
  // sides.
  OrbitalElements above = below;
  above.trueAnomaly() = 1.2;
  above.argumentOfLatitude() = 1.2;
  above.eastLongitude() = 1.2;
  for (std::int16_t code = 1; code <= 15; ++code) {
    // These codes must fail at 1.0 and hold at 1.2 against 1.1; the other codes must hold on both
    // sides.
    const bool angleCode = code == 1 || code == 5 || code == 6;
    EXPECT_EQ(extraTestHolds(eventCodeOf(code), thr, below), !angleCode) << "code " << code;
    EXPECT_TRUE(extraTestHolds(eventCodeOf(code), thr, above)) << "code " << code;
  }
}

TEST(EventFunction, AcceptanceOfEquatorCrossingsByZVelocity) {
  // The three states differ only in the last component, the z velocity. Zero counts as neither
  // direction, so both node codes refuse the flat state.
  const StateVector northward{7000.0, 0.0, 0.0, 0.0, 5.0, 1.0};
  const StateVector southward{7000.0, 0.0, 0.0, 0.0, 5.0, -1.0};
  const StateVector flat{7000.0, 0.0, 0.0, 0.0, 5.0, 0.0};
  EXPECT_TRUE(eventAccepted(EventCode::ascendingNode, northward));
  EXPECT_FALSE(eventAccepted(EventCode::ascendingNode, southward));
  EXPECT_FALSE(eventAccepted(EventCode::ascendingNode, flat));
  EXPECT_FALSE(eventAccepted(EventCode::descendingNode, northward));
  EXPECT_TRUE(eventAccepted(EventCode::descendingNode, southward));
  EXPECT_FALSE(eventAccepted(EventCode::descendingNode, flat));
  // The southward state, which the ascending node refuses, shows that these codes do not look at
  // the direction.
  for (std::int16_t code : {1, 3, 11, 13, 15}) EXPECT_TRUE(eventAccepted(eventCodeOf(code), southward));
}

TEST(EventFunction, EventTextsKeepTheirLeadingBlanks) {
  struct Case {
    std::int16_t code;
    double g, gPrevious;
    const char* text;
  };
  // The sign change picks the word: for code 11 a fall from 1 to -1 is an entrance, for code 13 a
  // rise from -1 to 1 is a rise. The blanks differ too, three before "Rise" for code 13 but two
  // for code 15.
  const Case cases[] = {
      {11, -1.0, 1.0, "  Entrance"}, {11, 1.0, -1.0, "   Exit"}, {12, -1.0, 1.0, "  Entrance"},
      {13, 1.0, -1.0, "   Rise"},    {13, -1.0, 1.0, "   Set"},  {14, -1.0, 1.0, "  Set"},
      {15, 1.0, -1.0, "  Rise"},     {3, 1.0, -1.0, ""},        {8, -1.0, 1.0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eventTextFor(eventCodeOf(c.code), c.g, c.gPrevious), c.text) << "code " << c.code;
  }
}

TEST(EventCatalogue, ThresholdUnitsByCode) {
  struct Case {
    std::int16_t code;
    double expected;  // of a value of 30 read
  };
  // Angle thresholds turn into radians, 30 becoming about 0.5236. Codes 8 and 9 drop the value to
  // 0, and codes outside the catalogue keep it unchanged.
  const Case cases[] = {
      {1, 30.0 * degreesToRadians}, {2, 30.0},  {3, 30.0 * degreesToRadians},  {4, 30.0 * degreesToRadians},
      {5, 30.0 * degreesToRadians}, {6, 30.0 * degreesToRadians}, {7, 30.0 * degreesToRadians}, {8, 0.0},
      {9, 0.0},    {10, 30.0},  {11, 30.0}, {12, 30.0}, {13, 30.0 * degreesToRadians}, {14, 30.0},
      {15, 30.0},  {0, 30.0},   {99, 30.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(convertedThreshold(eventCodeOf(c.code), 30.0), c.expected) << "code " << c.code;
  }
}

TEST(EventCatalogue, GeometryOfEachCode) {
  // The range runs past both ends of the catalogue, so -1, 0 and 16 must also yield a usable row.
  for (std::int16_t code = -1; code <= 16; ++code) {
    const EventKind& kind = eventKind(eventCodeOf(code));
    const EventGeometry expected = code == 11 || code == 12 ? EventGeometry::shadow
                                   : code == 13             ? EventGeometry::site
                                   : code == 14 || code == 15 ? EventGeometry::sensor
                                                              : EventGeometry::none;
    EXPECT_EQ(kind.geometry, expected) << "code " << code;
    // Geometry none is shared by codes 1 to 10 and the row of no event, so this check is what
    // tells them apart.
    EXPECT_EQ(isCataloguedEvent(eventCodeOf(code)), code >= 1 && code <= 15) << "code " << code;
  }
}

}  // namespace
}  // namespace tavo
