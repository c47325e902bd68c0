// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Whole event runs of the geometry codes (shadow 11, site 13, Moon and Sun
// limb 14, 15) on two-body orbits: the event times the run's search finds
// against a one-second scan of the same geometry along the closed-form orbit,
// the event texts of tables 4 to 6, and golden tables for one run of each
// geometry kind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "astro/Ephemeris.hpp"
#include "input/MissionTimes.hpp"
#include "events/EventTestOrbits.hpp"
#include "events/ShadowGeometry.hpp"
#include "events/SiteGeometry.hpp"
#include "events/SunMoonGeometry.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "shell/RunFixture.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

class GeometryRunTest : public ScratchFolderTest {};

struct GeometryCase {
  const char* name;
  int code;
  double altitude, inclinationDeg, raanDeg;  // circular orbit, km and degrees
  const char* risingText;                    // text of a crossing from g < 0 to g > 0
  const char* fallingText;
  int fileNumber;                            // the table holding the event column
  const char* separator;                     // between the last value and the text
  std::size_t minimumEvents;
};

const GeometryCase geometryCases[] = {
    {"Earth shadow", 11, 700.0, 98.19, 263.5, "   Exit", "  Entrance", 4, ",", 20},
    {"site", 13, 400.0, 51.6, 45.0, "   Rise", "   Set", 5, ",", 8},
    {"Moon limb", 14, 600.0, 28.5, 120.0, "  Rise", "  Set", 6, ", ", 20},
    {"Sun limb", 15, 600.0, 28.5, 120.0, "  Rise", "  Set", 6, ", ", 20},
};

// An event-mode run of the case over `days`, tables 4 to 6 enabled as
// EV<code>_<file>.OUT, with the geometry switches the mission reader sets.
RunSettings geometryRunSettings(const GeometryCase& c, double days) {
  RunSettings s = twoBodySettings(days, 1.0);
  makeEventMission(s, c.code, c.code == 13 ? 5.0 : 0.0, 60.0);  // degrees, as a mission says
  s.siteLatitude = 40.0;
  s.siteLongitude = 255.0;
  s.siteAltitude = 1600.0;
  for (int k = 0; k < 6; ++k) {
    s.outputFiles[static_cast<std::size_t>(k)] = {
        k >= 3, "EV" + std::to_string(c.code) + "_" + std::to_string(k + 1) + ".OUT"};
  }
  return s;
}

CircularOrbit caseOrbit(const GeometryCase& c, const RunSettings& s) {
  return {s.earthRadius + c.altitude, c.inclinationDeg * degreesToRadians, c.raanDeg * degreesToRadians, 0.0,
          s.mu};
}

// The event function of the case, computed directly from the geometry.
double caseEventFunction(const GeometryCase& c, const RunSettings& s, double t, const StateVector& x) {
  if (c.code == 11) {
    ShadowGeometry geo;
    return earthShadowGeometry(positionOf(x), sunPosition(t, missionTimesOf(s).julianDate0), s.earthRadius, geo);
  }
  if (c.code == 13) {
    SiteGeometry geo;
    siteGeometry(t, x, earthModelOf(s, 0.0), groundSiteOf(s), geo);
    return geo.elevation - eventPlanOf(s).threshold;
  }
  SunMoonGeometry geo;
  return sunMoonGeometry(t, x, eventCodeOf(static_cast<std::int16_t>(c.code)), earthModelOf(s, 0.0), geo);
}

// The crossings a search with this step can see: those of the 1-s scan, less
// any that share a search interval with another (an even number cancels) and
// those in the last interval, which the run does not process.
std::vector<SignChange> visibleCrossings(const std::vector<SignChange>& scanned, const RunSettings& s) {
  std::map<long, std::vector<SignChange>> byInterval;
  for (const auto& x : scanned) byInterval[static_cast<long>((x.time - missionTimesOf(s).epochTime) / s.searchStep)].push_back(x);
  const long lastInterval = static_cast<long>((missionTimesOf(s).finalTime - missionTimesOf(s).epochTime) / s.searchStep) - 1;
  std::vector<SignChange> visible;
  for (const auto& [interval, crossings] : byInterval) {
    if (interval >= lastInterval || crossings.size() % 2 == 0) continue;
    visible.push_back(crossings.front());
  }
  return visible;
}

TEST_F(GeometryRunTest, EventTimesMatchAOneSecondScanOfTheGeometry) {
  for (const auto& c : geometryCases) {
    RunHarness h(geometryRunSettings(c, 1.0), {});
    const RunSettings& s = h.settings;
    const CircularOrbit orbit = caseOrbit(c, s);
    h.osculating = initialElements(orbit.a, 0.0, c.inclinationDeg, 0.0, c.raanDeg, 0.0);

    std::vector<double> eventTimes;
    RunOptions options;
    options.showSummaries = false;
    options.outputPoint = [&](double t, const StateVector&) { eventTimes.push_back(t); };
    const RunResult result = h.run(options);
    ASSERT_EQ(result.end, RunEnd::finalTime) << c.name << ": " << result.message;

    auto g = [&](double t) { return caseEventFunction(c, s, t, orbit.stateAt(t - missionTimesOf(s).epochTime)); };
    const auto scanned = findSignChanges(g, missionTimesOf(s).epochTime, missionTimesOf(s).finalTime, 1.0, 1e-6);
    const auto expected = visibleCrossings(scanned, s);
    ASSERT_GE(expected.size(), c.minimumEvents) << c.name;
    ASSERT_EQ(eventTimes.size(), expected.size()) << c.name;
    EXPECT_EQ(result.reportedEvents, static_cast<long>(expected.size())) << c.name;

    const auto lines = fileLines("EV" + std::to_string(c.code) + "_" + std::to_string(c.fileNumber) + ".OUT");
    ASSERT_EQ(lines.size(), 3 + expected.size()) << c.name;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      // Brent stops within about the root tolerance; the integrated orbit
      // departs from the closed form by well under a metre in a day.
      EXPECT_NEAR(eventTimes[k], expected[k].time, s.rootTolerance + 1e-3) << c.name << " event " << k;
      const std::string text = std::string(c.separator) + (expected[k].rising ? c.risingText : c.fallingText);
      const std::string& row = lines[3 + k];
      EXPECT_EQ(row.substr(row.size() - text.size()), text) << c.name << " event " << k;
    }
  }
}

// A minimum elevation of 5 degrees over a mid-latitude site: a 51.6 degree,
// 400 km orbit makes 4 to 7 passes a day.
TEST_F(GeometryRunTest, PassesPerDayOverAMidLatitudeSite) {
  const GeometryCase& site = geometryCases[1];
  RunHarness h(geometryRunSettings(site, 1.0), {});
  h.osculating = initialElements(h.settings.earthRadius + 400.0, 0.0, 51.6, 0.0, 45.0, 0.0);
  RunOptions options;
  options.showSummaries = false;
  ASSERT_EQ(h.run(options).end, RunEnd::finalTime);
  int rises = 0;
  for (const auto& line : fileLines("EV13_5.OUT")) rises += line.ends_with(",   Rise");
  EXPECT_GE(rises, 4);
  EXPECT_LE(rises, 7);
}

// Tables 4, 5 and 6 of a quarter-day event run of each geometry kind, byte
// for byte. Set TAVO_UPDATE_GOLDEN=1 to write them anew (then check them by
// hand: the event column only in the table of the run's code, and always in
// table 6).
TEST_F(GeometryRunTest, GoldenTablesOfOneRunOfEachKind) {
  const fs::path goldenDir = fs::path(TAVO_TEST_DATA_DIR) / "golden" / "geometry";
  const bool update = std::getenv("TAVO_UPDATE_GOLDEN") != nullptr;
  for (const auto& c : {geometryCases[0], geometryCases[1], geometryCases[3]}) {
    RunHarness h(geometryRunSettings(c, 0.25), {});
    h.osculating = initialElements(h.settings.earthRadius + c.altitude, 0.001, c.inclinationDeg, 30.0,
                                   c.raanDeg, 10.0);
    RunOptions options;
    options.showSummaries = false;
    ASSERT_EQ(h.run(options).end, RunEnd::finalTime) << c.name;
    for (int file = 4; file <= 6; ++file) {
      const std::string name = "EV" + std::to_string(c.code) + "_" + std::to_string(file) + ".OUT";
      const std::string produced = readWholeFile(name);
      ASSERT_GT(fileLines(name).size(), 4u) << name;
      if (update) {
        fs::create_directories(goldenDir);
        fs::copy_file(name, goldenDir / name, fs::copy_options::overwrite_existing);
      } else {
        EXPECT_EQ(produced, readWholeFile(goldenDir / name)) << name;
      }
    }
  }
}

// Plot quantities 21 to 28 show the geometry evaluated at the same output
// point, in degrees for the angles.
TEST_F(GeometryRunTest, PlotQuantitiesShowTheGeometryOfTheirOutputPoint) {
  for (int quantity = 21; quantity <= 28; ++quantity) {
    RunSettings s = twoBodySettings(0.1, 10.0);
    for (auto& file : s.outputFiles) file.enabled = false;
    s.eventCode = eventCodeOf(11);  // the Earth's shadow, also in fixed-step mode
    s.siteLatitude = 40.0;
    s.siteLongitude = 255.0;
    s.plotsEnabled = true;
    s.plotQuantity = plotQuantityOf(static_cast<std::int16_t>(quantity));
    const double inclinationDeg = 51.6, raanDeg = 45.0;
    RunHarness h(s, initialElements(s.earthRadius + 400.0, 0.0, inclinationDeg, 0.0, raanDeg, 0.0));
    std::vector<double> expected;
    RunOptions options;
    options.showSummaries = false;
    options.outputPoint = [&](double t, const StateVector& x) {
      SiteGeometry site;
      siteGeometry(t, x, earthModelOf(h.settings, 0.0), groundSiteOf(h.settings), site);
      OrbitalElements e;
      e.inclination() = inclinationDeg * degreesToRadians;
      e.raan() = raanDeg * degreesToRadians;
      ShadowGeometry shadow;
      shadowGeometry(t, x, e, EventCode::earthShadow, earthModelOf(h.settings, 0.0), shadow);
      const double values[] = {site.azimuth * radiansToDegrees,        site.elevation * radiansToDegrees,
                               site.range,                             site.rangeRate,
                               shadow.penumbraAngle * radiansToDegrees, shadow.umbraAngle * radiansToDegrees,
                               shadow.sunOrbitPlaneAngle * radiansToDegrees,
                               shadow.phaseAngle * radiansToDegrees};
      expected.push_back(values[quantity - 21]);
    };
    ASSERT_EQ(h.run(options).end, RunEnd::finalTime) << quantity;
    ASSERT_EQ(h.plotLog.plotPointCount, static_cast<int>(expected.size()) + 1) << quantity;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      // Single-precision log: about 6e-8 relative.
      EXPECT_NEAR(h.plotLog.points[k + 2][1], expected[k], 1e-6 * std::fabs(expected[k]) + 1e-9)
          << "quantity " << quantity << " point " << k + 2;
    }
  }
}

// The bundled geometry missions read and run through, with the full force
// model of each: every event row carries its text, and the texts alternate.
TEST_F(GeometryRunTest, BundledGeometryExamplesRunThrough) {
  struct Example { const char* mission; const char* table; const char* textA; const char* textB; long minimumEvents; };
  const Example examples[] = {
      {"ECLIPSE.IN", "ECLIPSE4.OUT", ",  Entrance", ",   Exit", 28},  // about 14.6 orbits a day
      {"PASSES.IN", "PASSES5.OUT", ",   Rise", ",   Set", 8},
      {"SUNLIMB.IN", "SUNLIMB6.OUT", ",   Rise", ",   Set", 28},
  };
  const fs::path source(TAVO_SOURCE_DIR);
  for (const auto& ex : examples) {
    RunHarness h({}, {});
    MissionReadOptions readOptions;
    readOptions.currentFolder = source / "examples";
    readOptions.dataPath.folders = {source / "data"};
    const MissionReadResult read = readMission(ex.mission, h.settings, h.gravity, h.osculating, readOptions);
    ASSERT_TRUE(read.ok()) << ex.mission;
    ASSERT_TRUE(read.gravityFile.has_value()) << ex.mission;
    RunOptions options;
    options.showSummaries = false;
    const RunResult result = h.run(options);
    ASSERT_EQ(result.end, RunEnd::finalTime) << ex.mission << ": " << result.message;
    EXPECT_GE(result.reportedEvents, ex.minimumEvents) << ex.mission;
    const auto lines = fileLines(ex.table);
    ASSERT_EQ(lines.size(), 3 + static_cast<std::size_t>(result.reportedEvents)) << ex.mission;
    for (std::size_t k = 3; k < lines.size(); ++k) {
      const bool isA = lines[k].ends_with(ex.textA);
      EXPECT_TRUE(isA || lines[k].ends_with(ex.textB)) << ex.mission << ": " << lines[k];
      if (k > 3) {
        EXPECT_NE(isA, lines[k - 1].ends_with(ex.textA)) << ex.mission << " row " << k;
      }
    }
  }
}

}  // namespace
}  // namespace tavo
