// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/MissionFile.hpp"
#include "input/MissionTimes.hpp"
#include "mission/MissionLoading.hpp"
#include "mission/MissionSetup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <vector>

#include "astro/AngleHelpers.hpp"
#include "astro/SiderealTime.hpp"
#include "input/InputFields.hpp"
#include "input/MissionFixture.hpp"
#include "orbit/MeanElements.hpp"

namespace tavo {
namespace {

namespace L = missionLine;
using test::MissionFixture;
using testing::ScratchFolder;

// Everything one reading fills, kept together so that a test can look at the settings, the gravity
// field and the elements after the reading is over. When result holds an error the other three are
// still as they were constructed.
struct Reading {
  RunSettings settings;
  GravityField gravity;
  OrbitalElements osculating;
  MissionReadResult result;
};

// Reads the fixture as TEST.IN from its own folder, so that messages name
// "TEST.IN" and relative gravity names are looked up there.
Reading readFixture(const MissionFixture& mission, int lineCount = L::lastLine) {
  ScratchFolder folder;
  // lineCount sets how much of the mission reaches the file. Fewer than 218 lines give a mission
  // that ends early, and more let a test put text after the last line that is read.
  mission.write(folder.path(), "TEST.IN", lineCount);
  Reading r;
  // The name is given without its folder, and the folder is passed separately as the place to
  // look. The list of data folders is left empty, so nothing is searched beyond what the mission
  // names and this folder.
  r.result = readMission("TEST.IN", r.settings, r.gravity, r.osculating, {folder.path(), {}});
  return r;
}

// A reading that was accepted gives an empty text. Comparing with "" therefore checks for success
// and prints the message when there is one.
std::string messageOf(const Reading& r) { return r.result.error ? r.result.error->message() : ""; }

// The sample mission that came with the program's description, which no
// reader of this project wrote: every field it sets.
TEST(MissionFile, ReadsTheSampleMissionIntoEveryField) {
  RunSettings s;
  GravityField g;
  OrbitalElements el;
  // No current folder is given, and the mission is named by its full path. The project's data
  // folder is the one place listed for the gravity file.
  const auto result = readMission(TAVO_TEST_DATA_DIR "/SAMPLE.IN", s, g, el,
                                      {{}, {{test::projectDataFile("").parent_path()}}});
  ASSERT_TRUE(result.ok()) << result.error->message();
  EXPECT_FALSE(result.dateDoesNotExist);
  ASSERT_TRUE(result.gravityFile.has_value());  // EGM96.GRV, found in the data folder
  EXPECT_EQ(result.gravityFile->filename(), "EGM96.GRV");

  EXPECT_EQ(s.inputFileName, TAVO_TEST_DATA_DIR "/SAMPLE.IN");
  EXPECT_EQ(s.epochMonth, 1);
  EXPECT_EQ(s.epochDay, 5);
  EXPECT_EQ(s.epochYear, 1994);
  EXPECT_EQ(s.epochHours, 12.0);
  EXPECT_EQ(s.epochMinutes, 30.0);
  EXPECT_EQ(s.epochSecondsOfMinute, 0.0);
  const MissionTimes times = missionTimesOf(s);
  // 12 h 30 min is 12 * 3600 + 30 * 60 = 45000 seconds after midnight.
  EXPECT_EQ(times.epochTime, 45000.0);
  // The Julian date is that of midnight on 5 January 1994, hence the .5. The time of day is not
  // part of it and is held in epochTime, so code that needs the epoch itself has to combine the
  // two.
  EXPECT_EQ(times.julianDate0, 2449357.5);
  EXPECT_EQ(earthModelOf(s, g.j2).gst0, apparentSiderealTime(2449357.5));
  EXPECT_EQ(s.durationDays, 1.0);
  // The final time is counted from the same midnight as the epoch time and not from the start of
  // the run: 45000 + 1 * 86400 = 131400 seconds.
  EXPECT_EQ(times.finalTime, 131400.0);
  EXPECT_FALSE(s.eventMode);  // "FIXED"
  EXPECT_EQ(s.printStepMinutes, 10.0);
  EXPECT_EQ(times.printStep, 600.0);
  EXPECT_EQ(s.eventCode, eventCodeOf(13));
  // The settings keep angles in the degrees of the file, while the orbital elements checked at the
  // end of this test are in radians. Mixing up the two stages would convert an angle twice or not
  // at all.
  EXPECT_EQ(s.eventThreshold, 5.0);  // degrees, as written
  EXPECT_EQ(s.searchStep, 60.0);
  EXPECT_EQ(s.integrationTolerance, 1e-10);
  EXPECT_EQ(s.rootTolerance, 0.01);
  EXPECT_EQ(s.siteLatitude, 40.0);  // degrees, as written
  EXPECT_EQ(s.siteLongitude, 255.0);
  EXPECT_EQ(s.siteAltitude, 1600.0);
  EXPECT_EQ(s.initialElementsKind, ElementsKind::osculating);
  EXPECT_EQ(s.outputElementsKind, ElementsKind::osculating);
  // The order is semimajor axis, eccentricity, inclination, argument of perigee, ascending node
  // and true anomaly. The perigee comes before the node, so exchanging 30 and 45 would be an
  // error.
  EXPECT_EQ(s.initialElements, (std::array<double, 6>{6778.137, 0.001, 51.6, 30.0, 45.0, 10.0}));
  EXPECT_EQ(s.gravityFileName, "EGM96.GRV");
  EXPECT_EQ(s.gravityMaxDegree, 8);
  EXPECT_EQ(s.gravityMaxOrder, 8);
  EXPECT_EQ(s.mu, 398600.4415);
  EXPECT_EQ(s.earthRadius, 6378.1363);
  EXPECT_EQ(s.inverseFlattening, 298.257);
  EXPECT_EQ(earthModelOf(s, g.j2).flattening, 1.0 / 298.257);
  // j2 is the coefficient C of degree 2, order 0 with its sign turned, as the table entry compared
  // further down shows.
  EXPECT_EQ(g.j2, 1.0826266835531514E-03);
  EXPECT_TRUE(s.dragEnabled);
  EXPECT_EQ(s.dragCoefficient, 2.2);
  EXPECT_EQ(s.dragArea, 10.0);
  EXPECT_EQ(s.spacecraftMass, 1000.0);
  EXPECT_EQ(s.atmosphereModel, AtmosphereModel::us1976);
  EXPECT_EQ(s.solarFlux, 150.0);
  EXPECT_EQ(s.solarFluxAverage, 150.0);
  EXPECT_EQ(s.geomagneticIndex, 15.0);
  // 2.2 * 10 / 1000 is 0.022 square metres per kilogram, and the factor 1e-6 to square kilometres
  // gives 2.2e-8. The comparison allows for the last bits because the order of the multiplications
  // can change the rounding.
  EXPECT_DOUBLE_EQ(ballisticFactorOf(s), 2.2e-8);
  EXPECT_FALSE(s.srpEnabled);
  EXPECT_EQ(s.srpCoefficient, 1.3);
  EXPECT_EQ(s.srpArea, 10.0);
  EXPECT_TRUE(s.sunGravityEnabled);
  EXPECT_TRUE(s.moonGravityEnabled);
  EXPECT_FALSE(s.summaryEnabled);
  EXPECT_EQ(s.summaryPauseSeconds, 0.0);
  EXPECT_FALSE(s.plotsEnabled);
  EXPECT_EQ(s.plotQuantity, PlotQuantity::positionMagnitude);
  for (int k = 1; k <= 6; ++k) {
    // k counts the files from 1 as the mission does, while the array starts at 0. The sample has
    // files 1 to 3 switched on and names for all six, so the name of a file that is off is kept
    // too.
    EXPECT_EQ(s.outputFiles[k - 1].enabled, k <= 3) << k;
    EXPECT_EQ(s.outputFiles[k - 1].fileName, "SAMPLE" + std::to_string(k) + ".OUT") << k;
  }
  EXPECT_TRUE(outputPlanOf(s).siteNeeded);  // event code 13
  EXPECT_FALSE(outputPlanOf(s).shadowNeeded);
  EXPECT_FALSE(outputPlanOf(s).sensorNeeded);
  EXPECT_TRUE(s.anyOutputFile());

  EXPECT_EQ(g.tables.c[2][0], -1.0826266835531514E-03);
  EXPECT_EQ(g.tables.s[2][2], -9.0380380663855708E-07);
  EXPECT_EQ(el.semimajorAxis(), 6778.137);
  EXPECT_EQ(el.eccentricity(), 0.001);
  EXPECT_EQ(el.inclination(), 51.6 * degreesToRadians);
  EXPECT_EQ(el.argumentOfPerigee(), 30.0 * degreesToRadians);
  EXPECT_EQ(el.raan(), 45.0 * degreesToRadians);
  EXPECT_EQ(el.trueAnomaly(), 10.0 * degreesToRadians);
}

// Values whose reading is more than a copy: conversions, keywords, limits.
TEST(MissionFile, ValueCases) {
  // Each case replaces some lines of a valid mission and looks at the settings that result. The
  // checks use EXPECT inside a lambda, so a wrong value is reported and the remaining cases still
  // run.
  const struct {
    const char* name;
    std::vector<std::pair<int, std::string>> lines;
    std::function<void(const RunSettings&)> check;
  } cases[] = {
      {"degree and order above 40 are cut to 40",
       {{L::gravityMaxDegree, "45"}, {L::gravityMaxOrder, "50"}},
       [](const RunSettings& s) {
         // 45 and 50 lie above the size of the coefficient tables. They are cut without an error,
         // in contrast to negative values, which are refused.
         EXPECT_EQ(s.gravityMaxDegree, 40);
         EXPECT_EQ(s.gravityMaxOrder, 40);
       }},
      // The threshold is kept as written; the set-up converts it by code.
      {"event threshold as read", {{L::eventCode, "13"}, {L::eventThreshold, "5"}},
       [](const RunSettings& s) { EXPECT_EQ(s.eventThreshold, 5.0); }},
      {"site in degrees as read", {{L::siteLatitude, "40.5"}, {L::siteLongitude, "255.25"}},
       [](const RunSettings& s) {
         EXPECT_EQ(s.siteLatitude, 40.5);
         EXPECT_EQ(s.siteLongitude, 255.25);
       }},
      {"epoch and duration", {{L::epochTimeOfDay, "12, 30, 0"}, {L::durationDays, "1.5"}},
       [](const RunSettings& s) {
         EXPECT_EQ(missionTimesOf(s).epochTime, 45000.0);
         // 45000 + 1.5 * 86400 = 174600 seconds, counted from midnight of the epoch date.
         EXPECT_EQ(missionTimesOf(s).finalTime, 174600.0);
       }},
      {"print step", {{L::printStepMinutes, "10"}},
       [](const RunSettings& s) { EXPECT_EQ(missionTimesOf(s).printStep, 600.0); }},
      {"inverse flattening", {{L::inverseFlattening, "298.257"}},
       [](const RunSettings& s) { EXPECT_NEAR(earthModelOf(s, 0.0).flattening, 0.0033528, 1e-7); }},
      {"keywords upper-cased and compared exactly",
       {{L::printMode, " event "}, {L::dragEnabled, "Yes"}, {L::srpEnabled, "Y"},
        {L::sunGravityEnabled, "ON"}, {L::moonGravityEnabled, "yes "}, {L::summaryEnabled, "YESS"},
        {L::initialElementsKind, "osculating"}, {L::outputElementsKind, "OSCULATING ELEMENTS"}},
       [](const RunSettings& s) {
         // Blanks around a keyword and its letter case do not matter, but the whole word does.
         // "Y", "ON" and "YESS" are not YES and so count as off without an error. In the same way
         // "OSCULATING ELEMENTS" is not OSCULATING and therefore selects mean elements.
         EXPECT_TRUE(s.eventMode);
         EXPECT_TRUE(s.dragEnabled);
         EXPECT_FALSE(s.srpEnabled);
         EXPECT_FALSE(s.sunGravityEnabled);
         EXPECT_TRUE(s.moonGravityEnabled);
         EXPECT_FALSE(s.summaryEnabled);
         EXPECT_EQ(s.initialElementsKind, ElementsKind::osculating);
         EXPECT_EQ(s.outputElementsKind, ElementsKind::mean);
       }},
      {"whole numbers written with a fraction round, ties to even",
       {{L::eventCode, "2.0"}, {L::atmosphereModel, "2.5"}, {L::plotQuantity, "3.5"},
        {L::epochDate, "1.4, 5.0, 1994"}},
       [](const RunSettings& s) {
         // 2.0 is exactly 2, while 2.5 and 3.5 are ties that go to the even 2 and 4. Rounding
         // halves upwards would turn the atmosphere model into 3, so that line is the one that
         // tells the two rules apart.
         EXPECT_EQ(s.eventCode, eventCodeOf(2));
         EXPECT_EQ(s.atmosphereModel, AtmosphereModel::jacchia1970);
         EXPECT_EQ(s.plotQuantity, PlotQuantity::argumentOfPerigee);
         EXPECT_EQ(s.epochMonth, 1);
       }},
      {"numbers with signs, exponents and blanks",
       {{L::integrationTolerance, "  1D-12 "}, {L::siteLatitude, "-3.3E+1"},
        {L::epochTimeOfDay, " 1 ,2,  3.5 "}},
       [](const RunSettings& s) {
         // The exponent may be written with a D, and blanks around each value of a line are
         // dropped, also between a number and its comma.
         EXPECT_EQ(s.integrationTolerance, 1e-12);
         EXPECT_EQ(s.siteLatitude, -33.0);
         EXPECT_EQ(missionTimesOf(s).epochTime, 3600.0 + 120.0 + 3.5);
       }},
      {"the largest tolerance the step control takes",
       {{L::integrationTolerance, "1"}},
       [](const RunSettings& s) { EXPECT_EQ(s.integrationTolerance, 1.0); }},
      {"the smallest tolerance the step control takes",
       {{L::integrationTolerance, "2.3e-16"}},
       [](const RunSettings& s) { EXPECT_EQ(s.integrationTolerance, 2.3e-16); }},
      {"text values lose their surrounding blanks",
       {{L::outputFileName(2), "  TRACK.OUT\t"}, {L::outputFileSwitch(2), " yes"}},
       [](const RunSettings& s) {
         // Output file 2 of the mission is element 1 of the array.
         EXPECT_EQ(s.outputFiles[1].fileName, "TRACK.OUT");
         EXPECT_TRUE(s.outputFiles[1].enabled);
         EXPECT_TRUE(s.anyOutputFile());
       }},
      {"a site event needs the site", {{L::eventCode, "13"}},
       [](const RunSettings& s) { EXPECT_TRUE(outputPlanOf(s).siteNeeded); }},
      {"a site quantity plotted needs the site",
       {{L::plotsEnabled, "YES"}, {L::plotQuantity, "22"}},
       [](const RunSettings& s) {
         // The plan derives what has to be computed from the quantity plotted. Quantity 22 asks
         // for the site and must not ask for the shadow as well.
         EXPECT_TRUE(outputPlanOf(s).siteNeeded);
         EXPECT_FALSE(outputPlanOf(s).shadowNeeded);
       }},
      {"a site quantity not plotted does not",
       {{L::plotsEnabled, "NO"}, {L::plotQuantity, "22"}},
       [](const RunSettings& s) {
         // The plot quantity still reads 22, but with plots off it has no say in the plan. A plan
         // that looked at the quantity without its switch would fail here.
         EXPECT_FALSE(outputPlanOf(s).siteNeeded);
         EXPECT_FALSE(s.anyOutputFile());
       }},
      {"the site table needs the site", {{L::outputFileSwitch(5), "YES"}},
       [](const RunSettings& s) { EXPECT_TRUE(outputPlanOf(s).siteNeeded); }},
      {"shadow by plot, table or event",
       {{L::plotsEnabled, "YES"}, {L::plotQuantity, "28"}},
       [](const RunSettings& s) { EXPECT_TRUE(outputPlanOf(s).shadowNeeded); }},
      {"shadow table", {{L::outputFileSwitch(4), "YES"}},
       [](const RunSettings& s) { EXPECT_TRUE(outputPlanOf(s).shadowNeeded); }},
      {"Moon shadow event", {{L::eventCode, "12"}},
       [](const RunSettings& s) {
         // Event codes select their own parts of the plan: 12 needs the shadow and not the sensor,
         // while 15 below needs the sensor.
         EXPECT_TRUE(outputPlanOf(s).shadowNeeded);
         EXPECT_FALSE(outputPlanOf(s).sensorNeeded);
       }},
      {"sensor by table or event", {{L::outputFileSwitch(6), "YES"}},
       [](const RunSettings& s) { EXPECT_TRUE(outputPlanOf(s).sensorNeeded); }},
      {"Sun rise event", {{L::eventCode, "15"}},
       [](const RunSettings& s) { EXPECT_TRUE(outputPlanOf(s).sensorNeeded); }},
      {"an event code outside 1..15 is kept", {{L::eventCode, "99"}, {L::eventThreshold, "3"}},
       [](const RunSettings& s) {
         // An unknown code is not refused at reading and is not replaced by a known one, so code
         // that switches on the event code has to cope with values outside 1 to 15.
         EXPECT_EQ(s.eventCode, eventCodeOf(99));
         EXPECT_EQ(s.eventThreshold, 3.0);
       }},
      {"a print step of 0 is allowed in event mode",
       {{L::printMode, "EVENT"}, {L::printStepMinutes, "0"}},
       [](const RunSettings& s) { EXPECT_EQ(missionTimesOf(s).printStep, 0.0); }},
      {"a search step of 0 is allowed in fixed-step mode", {{L::searchStep, "0"}},
       [](const RunSettings& s) { EXPECT_EQ(s.searchStep, 0.0); }},
      {"lines after 218 are not read", {{219, "garbage, 1, 2"}, {300, "x"}},
       [](const RunSettings& s) { EXPECT_EQ(s.outputFiles[5].fileName, "TEST6.OUT"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MissionFixture mission;
    for (const auto& [line, text] : c.lines) mission.set(line, text);
    // Lines after 218 reach the file only if more lines are written, so a case that uses them gets
    // a file of 300 lines. The test looks at the last entry alone, which means that the highest
    // line of a case has to come last.
    const Reading r = readFixture(mission, c.lines.back().first > L::lastLine ? 300 : L::lastLine);
    ASSERT_TRUE(r.result.ok()) << messageOf(r);
    c.check(r.settings);
  }
}

TEST(MissionFile, BadValuesAreRefusedNamingFileLineAndExpectation) {
  // The lines not listed stay valid, so the message can be tied to the values given. The text
  // after "found" is the one in the file and not the number read from it: an eccentricity of "1.0"
  // is quoted as "1.0".
  const struct {
    std::vector<std::pair<int, std::string>> lines;
    std::string message;
  } cases[] = {
      {{{L::eventCode, "abc"}}, "TEST.IN line 41: expected a whole number (event code), found \"abc\""},
      {{{L::eventCode, "40000"}},
       "TEST.IN line 41: expected a whole number (event code) from -32768 to 32767, found \"40000\""},
      {{{L::epochDate, "1, 5"}},
       "TEST.IN line 10: expected three whole numbers (epoch month, day, year), found \"1, 5\""},
      {{{L::epochDate, "1, 5, 1994, 7"}},
       "TEST.IN line 10: expected three whole numbers (epoch month, day, year) and nothing after "
       "them, found \"1, 5, 1994, 7\""},
      {{{L::epochTimeOfDay, "12, , 0"}},
       "TEST.IN line 14: expected three numbers (epoch hours, minutes, seconds of UT), found \"12, , 0\""},
      {{{L::durationDays, ""}}, "TEST.IN line 17: expected a number (run length, days), found an empty line"},
      {{{L::semimajorAxis, "6778.137 km"}},
       "TEST.IN line 74: expected a number (semimajor axis, km), found \"6778.137 km\""},
      {{{L::mu, "398600.4415, 6378"}},
       "TEST.IN line 103: expected a number (gravitational parameter, km^3/s^2) and nothing after "
       "it, found \"398600.4415, 6378\""},
      {{{L::outputFileName(1), "A.OUT, B.OUT"}},
       "TEST.IN line 188: expected a text (output file 1 name) and nothing after it, found \"A.OUT, B.OUT\""},
      {{{L::printMode, "EVENT, FIXED"}},
       "TEST.IN line 20: expected a text (print mode, EVENT or other) and nothing after it, found "
       "\"EVENT, FIXED\""},
      // Orbits that are not closed.
      {{{L::semimajorAxis, "0"}},
       "TEST.IN line 74: expected a semimajor axis above 0 km (a closed orbit), found \"0\""},
      {{{L::semimajorAxis, "-7000"}},
       "TEST.IN line 74: expected a semimajor axis above 0 km (a closed orbit), found \"-7000\""},
      {{{L::eccentricity, "1.0"}},
       "TEST.IN line 77: expected an eccentricity of at least 0 and below 1 (a closed orbit), found \"1.0\""},
      {{{L::eccentricity, "-0.1"}},
       "TEST.IN line 77: expected an eccentricity of at least 0 and below 1 (a closed orbit), found \"-0.1\""},
      // Values that would make a run loop for ever or divide by zero.
      {{{L::printStepMinutes, "0"}},
       "TEST.IN line 23: expected a print step above 0 minutes in fixed-step mode, found \"0\""},
      {{{L::printStepMinutes, "-5"}},
       "TEST.IN line 23: expected a print step above 0 minutes in fixed-step mode, found \"-5\""},
      {{{L::printMode, "EVENT"}, {L::searchStep, "0.0"}},
       "TEST.IN line 47: expected a search step above 0 seconds in event mode, found \"0.0\""},
      {{{L::mu, "0"}}, "TEST.IN line 103: expected a gravitational parameter above 0 km^3/s^2, found \"0\""},
      {{{L::inverseFlattening, "0"}},
       "TEST.IN line 109: expected an inverse flattening other than 0, found \"0\""},
      {{{L::dragEnabled, "YES"}, {L::spacecraftMass, "0"}},
       "TEST.IN line 121: expected a mass above 0 kg when drag is on, found \"0\""},
      {{{L::plotsEnabled, "YES"}, {L::plotQuantity, "29"}},
       "TEST.IN line 182: expected a plot quantity from 1 to 28 when plots are on, found \"29\""},
      {{{L::outputFileSwitch(3), "YES"}, {L::outputFileName(3), "  "}},
       "TEST.IN line 200: expected the name of output file 3, which is on, found an empty line"},
      {{{L::gravityMaxDegree, "-1"}}, "TEST.IN line 97: expected a largest degree of 0 or more, found \"-1\""},
      {{{L::gravityMaxOrder, "-2"}}, "TEST.IN line 100: expected a largest order of 0 or more, found \"-2\""},
      // Tolerances the step control cannot meet (below the precision of a
      // double, 0, negative) or where it rejects every step (above 1).
      {{{L::integrationTolerance, "1e-16"}},
       "TEST.IN line 50: expected an integration tolerance from 2.3e-16 to 1, found \"1e-16\""},
      {{{L::integrationTolerance, "0"}},
       "TEST.IN line 50: expected an integration tolerance from 2.3e-16 to 1, found \"0\""},
      {{{L::integrationTolerance, "-1D-10"}},
       "TEST.IN line 50: expected an integration tolerance from 2.3e-16 to 1, found \"-1D-10\""},
      {{{L::integrationTolerance, "1.5"}},
       "TEST.IN line 50: expected an integration tolerance from 2.3e-16 to 1, found \"1.5\""},
  };
  for (const auto& c : cases) {
    MissionFixture mission;
    for (const auto& [line, text] : c.lines) mission.set(line, text);
    // The whole message is compared. An accepted mission gives an empty text and so fails here as
    // well, without a separate check that there was an error.
    EXPECT_EQ(messageOf(readFixture(mission)), c.message);
  }
}

// The range a refusal of the tolerance names is one the reader takes at both
// ends: a user who types the smallest value it names gets a run.
TEST(MissionFile, TheToleranceRangeTheRefusalNamesIsTakenAtBothEnds) {
  // Any refused tolerance would do, as the range is taken from the message itself. The limits are
  // not repeated here, so this test follows the reader if they change.
  MissionFixture refused;
  refused.set(L::integrationTolerance, "0");
  const std::string message = messageOf(readFixture(refused));
  std::smatch range;
  ASSERT_TRUE(std::regex_search(message, range, std::regex("tolerance from (\\S+) to (\\S+), found"))) << message;
  // Element 0 of the match is the whole matched text, and 1 and 2 are the two ends. From
  // "tolerance from 2.3e-16 to 1, found" they are "2.3e-16" and "1", which go back into the
  // mission as typed.
  for (const std::string& tolerance : {range[1].str(), range[2].str()}) {
    MissionFixture mission;
    mission.set(L::integrationTolerance, tolerance);
    const Reading r = readFixture(mission);
    EXPECT_EQ(messageOf(r), "") << tolerance;
    // parseNumber returns an optional, which equals the setting only if the text was a number and
    // had this same value.
    EXPECT_EQ(r.settings.integrationTolerance, parseNumber(tolerance));
  }
  // Just below the precision of a double is refused.
  MissionFixture below;
  // The spacing of doubles just above 1 is about 2.22e-16, so 2.2e-16 lies slightly below it and
  // 2.3e-16 slightly above.
  below.set(L::integrationTolerance, "2.2e-16");
  EXPECT_NE(messageOf(readFixture(below)), "");
}

TEST(MissionFile, AFileThatEndsEarlyNamesTheFirstMissingValueLine) {
  const struct {
    int lines;
    std::string message;
  } cases[] = {
      {0, "TEST.IN line 10: the file ends after line 0; expected epoch month, day, year on this line"},
      {150, "TEST.IN line 151: the file ends after line 150; expected summary screens, YES or NO on this line"},
      {217, "TEST.IN line 218: the file ends after line 217; expected output file 6 name on this line"},
  };
  for (const auto& c : cases) EXPECT_EQ(messageOf(readFixture(MissionFixture(), c.lines)), c.message);

  // The DOS end-of-file mark ends the file where it stands.
  MissionFixture mission;
  mission.set(100, "8\x1a");
  EXPECT_EQ(messageOf(readFixture(mission)),
            "TEST.IN line 103: the file ends after line 100; expected gravitational parameter, "
            "km^3/s^2 on this line");
}

TEST(MissionFile, ReadsLineFeedOnlyFilesAndALastLineWithoutLineEnd) {
  ScratchFolder folder;
  std::string text = MissionFixture().set(L::outputFileName(6), "LAST.OUT").text();
  std::string unix;
  for (char ch : text)
    if (ch != '\r') unix += ch;
  unix.pop_back();  // no line end after line 218
  folder.write("UNIX.IN", unix);
  RunSettings s;
  GravityField g;
  OrbitalElements el;
  // The file was written as UNIX.IN and is asked for in lower case, so this also checks that a
  // mission is found whatever the letter case of its name.
  const auto result = readMission("unix.in", s, g, el, {folder.path(), {}});
  ASSERT_TRUE(result.ok()) << result.error->message();
  EXPECT_EQ(s.outputFiles[5].fileName, "LAST.OUT");
}

TEST(MissionFile, ARefusedFileChangesNothing) {
  // The outputs start with values that differ from what a reading would store, so any assignment
  // made before a refusal can be seen. The entry of degree 2 would be overwritten by the gravity
  // file, and that of degree 5 would show tables that were cleared first.
  RunSettings s;
  s.inputFileName = "EARLIER.IN";
  s.eventCode = eventCodeOf(7);
  GravityField g;
  g.j2 = 0.5;
  g.tables.c[2][0] = 42.0;
  g.tables.s[5][5] = 43.0;
  OrbitalElements el;
  el.semimajorAxis() = 7000.0;
  const RunSettings settingsBefore = s;
  const GravityField gravityBefore = g;

  // The lambda refers to the objects themselves, so it looks at their present state after each of
  // the three refusals. They are not reset in between, and a change made by one refusal would also
  // show in the later checks.
  const auto unchanged = [&] {
    EXPECT_EQ(s.inputFileName, settingsBefore.inputFileName);
    EXPECT_EQ(s.eventCode, eventCodeOf(7));
    EXPECT_EQ(g.j2, 0.5);
    EXPECT_TRUE(g.tables.c == gravityBefore.tables.c && g.tables.s == gravityBefore.tables.s);
    EXPECT_EQ(el.semimajorAxis(), 7000.0);
  };

  ScratchFolder folder;
  // A mission refused at its last line, after everything before it was read.
  MissionFixture().write(folder.path(), "SHORT.IN", 217);
  auto result = readMission("SHORT.IN", s, g, el, {folder.path(), {}});
  EXPECT_FALSE(result.ok());
  unchanged();

  // A good mission whose gravity file is broken in its last record.
  folder.write("BROKEN.GRV", "2, 0, -1.08e-3, 0\r\n3, 0, 2.5e-6, 0\r\n4, 0, 1.6e-6\r\n");
  // The mission itself is accepted here and the fault lies in the third gravity record, which has
  // no S. Settings, tables and elements may therefore be handed over only after the gravity file
  // has been read too.
  MissionFixture().set(L::gravityFileName, "broken.grv").write(folder.path(), "GOOD.IN");
  result = readMission("GOOD.IN", s, g, el, {folder.path(), {}});
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->message(),
            "broken.grv line 3: the file ends inside a record; expected S of degree 4, order 0");
  unchanged();

  EXPECT_EQ(readMission("NONE.IN", s, g, el, {folder.path(), {}}).error->message(),
            "NONE.IN: the file cannot be found");
  unchanged();
}

TEST(MissionFile, GravityFileKeepsUnnamedEntriesAndIsFoundAsADosName) {
  ScratchFolder folder;
  ScratchFolder dataFolder;
  // The record of degree 45 is beyond the tables and is passed over, so the file sets just the
  // entry of degree 2, order 0. Its name is in lower case, while the mission asks for it in upper
  // case.
  folder.write("egm2.grv", "2, 0, -1.0826e-3, 0\r\n45, 3, 1, 1\r\n");
  dataFolder.write("FIELD.GRV", "2, 0, -2e-3, 0\r\n");

  GravityField g;
  // The file names no record for degree 3, so this value has to survive the reading. Tables are
  // added to and not cleared, and a caller that wants a clean field has to start from new ones.
  g.tables.c[3][0] = 2.5e-6;  // from an earlier reading
  RunSettings s;
  OrbitalElements el;
  MissionFixture().set(L::gravityFileName, "  EGM2.GRV ").write(folder.path(), "A.IN");
  auto result = readMission("A.IN", s, g, el, {folder.path(), {{dataFolder.path()}}});
  ASSERT_TRUE(result.ok()) << result.error->message();
  // The path returned has the name as it is on disk, while the settings keep the name as the
  // mission spells it, without the blanks around it.
  EXPECT_EQ(*result.gravityFile, folder.path() / "egm2.grv");
  EXPECT_EQ(s.gravityFileName, "EGM2.GRV");
  EXPECT_EQ(g.j2, 1.0826e-3);
  EXPECT_EQ(g.tables.c[2][0], -1.0826e-3);
  EXPECT_EQ(g.tables.c[3][0], 2.5e-6);

  // Not in the current folder: the data folders are searched.
  MissionFixture().set(L::gravityFileName, "field.grv").write(folder.path(), "B.IN");
  result = readMission("B.IN", s, g, el, {folder.path(), {{dataFolder.path()}}});
  ASSERT_TRUE(result.ok());
  // The same gravity object is used again, so 2e-3 shows that j2 was taken anew from C = -2e-3 of
  // this file and is not left over from the first reading.
  EXPECT_EQ(g.j2, 2e-3);

  // Nowhere: silent, the tables and j2 stay as the last reading left them.
  MissionFixture().set(L::gravityFileName, "NOFIELD.GRV").write(folder.path(), "C.IN");
  result = readMission("C.IN", s, g, el, {folder.path(), {{dataFolder.path()}}});
  ASSERT_TRUE(result.ok());
  // The empty path is the one sign that no field was read, since the result is otherwise a
  // success. A caller that has to tell the user must look at it, because j2 and the tables still
  // hold usable numbers from before.
  EXPECT_FALSE(result.gravityFile);
  EXPECT_EQ(g.j2, 2e-3);
  EXPECT_EQ(g.tables.c[2][0], -2e-3);
  EXPECT_EQ(s.gravityFileName, "NOFIELD.GRV");
}

TEST(MissionFile, AnEpochInTheGregorianGapIsReadInTheJulianCalendarWithAWarning) {
  // 5 to 14 October 1582 were left out when the Gregorian calendar came in. Counting on in the
  // Julian calendar, 10 October is six days after 4 October: 2299159.5 + 6 = 2299165.5. The
  // reading succeeds and the flag carries the warning.
  const Reading gap = readFixture(MissionFixture().set(L::epochDate, "10, 10, 1582"));
  ASSERT_TRUE(gap.result.ok()) << messageOf(gap);
  EXPECT_TRUE(gap.result.dateDoesNotExist);
  EXPECT_EQ(missionTimesOf(gap.settings).julianDate0, 2299165.5);
  EXPECT_EQ(earthModelOf(gap.settings, 0.0).gst0, apparentSiderealTime(2299165.5));

  // 4 October is the last day before the gap. It exists, so it has to be read without the warning.
  const Reading before = readFixture(MissionFixture().set(L::epochDate, "10, 4, 1582"));
  EXPECT_FALSE(before.result.dateDoesNotExist);
  EXPECT_EQ(missionTimesOf(before.settings).julianDate0, 2299159.5);
}

TEST(MissionFile, MeanInitialElementsAreTurnedIntoOsculatingOnes) {
  MissionFixture mission;
  mission.set(L::initialElementsKind, "MEAN")
      .set(L::semimajorAxis, "7000")
      .set(L::eccentricity, "0.01")
      .set(L::inclination, "60")
      .set(L::argumentOfPerigee, "20")
      .set(L::raan, "120")
      .set(L::trueAnomaly, "45");
  const Reading r = readFixture(mission);
  ASSERT_TRUE(r.result.ok()) << messageOf(r);
  // The settings go on saying mean, as the file does, although the elements handed back are
  // osculating. Converting again on the strength of this setting would apply the J2 terms twice.
  EXPECT_EQ(r.settings.initialElementsKind, ElementsKind::mean);

  // The conversion gets a, e, i, w, raan, nu in that order, angles in
  // radians, with the j2 of the gravity file just read.
  ASSERT_EQ(r.gravity.j2, 1.0826266835531514E-03);
  OrbitalElements expected;
  // The expected elements come from a direct call with the same constants, so this test checks
  // what the reader passes on and not the theory of the conversion. ASSERT stops here if no closed
  // orbit results, as expected would then be of no use.
  ASSERT_EQ(meanToOsculating(7000, 0.01, 60 * degreesToRadians, 20 * degreesToRadians,
                             120 * degreesToRadians, 45 * degreesToRadians,
                             earthModelOf(r.settings, r.gravity.j2).orbitConstants(), expected),
            ElementsResult::closedOrbit);
  // OrbitalElements is indexed from 1 to 6, unlike the array of initial elements in the settings,
  // which starts at 0. The values are compared exactly because both sides go through the same
  // calculation.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(r.osculating[k], expected[k]) << k;
  // The short-period J2 terms move a by kilometres at 7000 km.
  EXPECT_GT(std::fabs(r.osculating.semimajorAxis() - 7000.0), 0.1);

  // Mean elements whose osculating orbit is not closed (a perigee 70 km from
  // the centre, where the J2 terms are huge) are refused like open ones.
  mission.set(L::eccentricity, "0.99");
  EXPECT_EQ(messageOf(readFixture(mission)),
            "TEST.IN line 74: the mean elements of lines 74 to 89 give no closed osculating orbit");
}

}  // namespace
}  // namespace tavo
