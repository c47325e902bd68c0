// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The building blocks of the exports: SHA-256 against the standard's test
// vectors, the ISO times with their rounding, and the pairing of reported
// events into summary rows.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "astro/Calendar.hpp"
#include "input/MissionTimes.hpp"
#include "exports/EventSummary.hpp"
#include "exports/ExportTimes.hpp"
#include "exports/RunRecord.hpp"
#include "exports/Sha256.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;

// Feeds the export helpers hand-made input and compares their results with known texts, without
// propagating an orbit. The digest and time tests call one function on a table of cases. The
// pairing tests go through rows(), which plays a run to an EventSummaryExport in the order
// opening, points with their events, end, and then returns the lines of the file it wrote. The
// last UTC cases use a day with a leap second, where the run's clock of 86400 s days and the
// calendar part.
TEST(Sha256Test, StandardVectorsAcrossBlockBoundaries) {
  struct Case {
    std::string input;
    const char* digest;
  };
  // SHA-256 works on 64-byte blocks and pads with one marker byte and an 8-byte length, so at most
  // 55 bytes share their block with the padding. The million letters fill exactly 15625 blocks,
  // which puts the padding in a block of its own.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(sha256Hex(c.input), c.digest) << c.input.size() << " bytes";
}

TEST_F(ScratchFolderTest, FileDigestReadsInChunksAndRefusesAMissingFile) {
  const std::string content(200000, 'q');  // more than one read of the file
  // Asked before the file is written, so the result must be empty rather than the digest of no
  // bytes.
  const auto digest = fileDigest(folder() / std::string("F.BIN"));
  EXPECT_FALSE(digest);
  // The temporary stream closes at the end of this statement, so the whole content is in the file
  // before it is read back.
  std::ofstream("F.BIN", std::ios::binary) << content;
  const auto read = fileDigest("F.BIN");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes, content.size());
  EXPECT_EQ(read->sha256, sha256Hex(content));
}

TEST(ExportTimesTest, IsoTextsRoundAndCarryIntoTheNextDay) {
  const double jd0 = julianDate(12, 31, 1999, 0.0);
  struct Case {
    double t;
    int decimals;
    const char* text;
  };
  // Times are seconds from 0 h of 31 December 1999 and may be negative or run past the day. For
  // example 45296.789 = 12 * 3600 + 34 * 60 + 56.789, and day 60 after that date is 29 February
  // 2000.
  const Case cases[] = {
      {0.0, 6, "1999-12-31T00:00:00.000000"},
      {45296.789, 3, "1999-12-31T12:34:56.789"},
      {86399.9999996, 6, "2000-01-01T00:00:00.000000"},  // rounds up to midnight: the next year
      {86399.4, 0, "1999-12-31T23:59:59"},
      {86400.0 * 60 + 1.5, 1, "2000-02-29T00:00:01.5"},  // a leap day
      {-0.25, 2, "1999-12-30T23:59:59.75"},
  };
  for (const Case& c : cases) EXPECT_EQ(isoTimeText(jd0, c.t, c.decimals), c.text) << c.t;
  // An ISO date here has a four-digit year, so the years 10000 and -1, just outside that range on
  // either side, are refused.
  EXPECT_TRUE(hasIsoYear(jd0, 0.0));
  EXPECT_FALSE(hasIsoYear(julianDate(1, 1, 10000, 0.0), 0.0));
  EXPECT_FALSE(hasIsoYear(julianDate(12, 31, -1, 0.0), 0.0));
}

// Summary rows of reported events fed to the export directly: altitude
// threshold crossings, whose rows need no orbit of their own.
class EventPairingTest : public ScratchFolderTest {
 protected:
  // Returns the summary's data rows for the given events, each a time in seconds after the epoch
  // and whether the event function falls there. A falling crossing starts an interval and a rising
  // one ends it.
  std::vector<std::string> rows(const std::vector<std::pair<double, bool>>& events, RunEnd end) {
    // Works on a copy, so the fixture's settings stay as the test left them and rows() can be
    // called again.
    RunSettings s = settings;
    makeEventMission(s, 2, 500.0, 60.0);
    RunModels models;
    models.output.epochTime = missionTimesOf(s).epochTime;
    models.output.finalTime = missionTimesOf(s).finalTime;
    models.output.julianDate0 = missionTimesOf(s).julianDate0;
    models.events.eventMode = true;
    models.events.code = EventCode::geodeticAltitude;
    EventSummaryExport summary("EV.CSV", models);
    StateVector x{7000.0, 0.0, 0.0, 0.0, 7.5, 0.0};
    OrbitalElements elements;
    AuxiliaryGeometry geometry;
    ForceModel forces;
    const RunPoint epoch{missionTimesOf(s).epochTime, x, elements, elements, elements, geometry, forces};
    EXPECT_FALSE(summary.openingOutputs(epoch));
    // Each event follows the output point of its own time, the order in which this helper presents
    // a run to the export.
    for (const auto& [t, falling] : events) {
      const RunPoint point{missionTimesOf(s).epochTime + t, x, elements, elements, elements, geometry, forces};
      EXPECT_FALSE(summary.outputPoint(point, false));
      summary.eventFound(point.t, "", falling);
    }
    // The end of the run settles an interval still open, and its reason decides the note; the file
    // is checked and read after this.
    summary.runEnded(end, "");
    EXPECT_TRUE(summary.written()) << summary.failure();
    std::vector<std::string> lines;
    std::string text = readWholeFile("EV.CSV");
    // Takes only lines closed by a newline, so a last row without one would be missing from the
    // result.
    for (std::size_t start = 0, stop; (stop = text.find('\n', start)) != std::string::npos; start = stop + 1) {
      lines.push_back(text.substr(start, stop - start));
    }
    EXPECT_EQ(lines.at(0), eventSummaryHeader);
    lines.erase(lines.begin());
    return lines;
  }
  // A member, so that a test can move the epoch before it calls rows(). As set here the epoch is 5
  // January 1994, 12:30.
  RunSettings settings = twoBodySettings(1.0, 10.0);
};

TEST_F(EventPairingTest, PairsUpwardAndDownwardCrossingsAndSaysWhyASideIsEmpty) {
  // g = threshold - altitude: an upward crossing is one where g falls.
  const auto r = rows({{600.0, false}, {1200.0, true}, {3000.0, false}, {4000.0, true}, {5000.0, true}},
                      RunEnd::finalTime);
  // Five events make four rows: the end at 600 s stands alone, 1200 and 3000 s pair up, and the
  // starts at 4000 and 5000 s each lack an end. Days are seconds / 86400, so 600 s gives
  // 0.006944444.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], "altitude above threshold,,,1994-01-05T12:40:00.000Z,0.006944444,,,,,,,,began before the run");
  EXPECT_EQ(r[1],
            "altitude above threshold,1994-01-05T12:50:00.000Z,0.013888889,1994-01-05T13:20:00.000Z,0.034722222,"
            "1800.000,,,,,,,");
  // Start, empty end, no duration, peak or umbra columns, the note.
  EXPECT_TRUE(r[2].ends_with("0.046296296,,,,,,,,,,its end was not reported")) << r[2];
  EXPECT_TRUE(r[3].ends_with("0.057870370,,,,,,,,,,still going on at the end of the run")) << r[3];
}

TEST_F(EventPairingTest, AnEndBeforeAnyStartLaterInTheRunAndAStoppedRun) {
  EXPECT_EQ(rows({}, RunEnd::finalTime).size(), 0u);  // the header alone
  // The end at 1500 s also lacks a start, but a pair came before it, so the interval cannot have
  // begun before the run and the note differs.
  const auto r = rows({{600.0, true}, {1200.0, false}, {1500.0, false}, {1800.0, true}}, RunEnd::aborted);
  ASSERT_EQ(r.size(), 3u);
  // The duration column of the pair from 600 to 1200 s.
  EXPECT_NE(r[0].find(",600.000,"), std::string::npos) << r[0];
  EXPECT_TRUE(r[1].starts_with("altitude above threshold,,,1994-01-05T12:55:00.000Z,")) << r[1];
  EXPECT_TRUE(r[1].ends_with(",its start was not reported")) << r[1];
  EXPECT_TRUE(r[2].ends_with(",the run was stopped before its end")) << r[2];
}

TEST_F(EventPairingTest, TimesAreTrueUtcAcrossALeapSecondAndTheDaysKeepTheRunsClock) {
  // 2016-12-31 23:50 UTC: 600 s later is the leap second 23:59:60.
  settings.epochYear = 2016;
  settings.epochMonth = 12;
  settings.epochDay = 31;
  settings.epochHours = 23;
  settings.epochMinutes = 50;
  // The events sit one second before, on and after the leap second. The day columns remain elapsed
  // seconds / 86400, 601 s giving 0.006956019, while the UTC texts show 23:59:60 and reach
  // midnight a second later.
  const auto r = rows({{599.0, true}, {600.0, false}, {601.0, true}, {1201.0, false}}, RunEnd::finalTime);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], "altitude above threshold,2016-12-31T23:59:59.000Z,0.006932870,2016-12-31T23:59:60.000Z,"
                  "0.006944444,1.000,,,,,,,");
  EXPECT_TRUE(r[1].starts_with("altitude above threshold,2017-01-01T00:00:00.000Z,0.006956019,"
                               "2017-01-01T00:10:00.000Z,0.013900463,600.000,")) << r[1];
}

TEST(RunRecordTest, TimesAreTrueUtcWithTheZoneLetterOrNullWithoutUtc) {
  RunRecord record;
  // This day has 86401 s, so 86400 s after its start is still 23:59:60 and 86401 s is the next
  // midnight.
  record.julianDate0 = julianDate(12, 31, 2016, 0.0);
  record.epochTime = 86340.0;  // 23:59:00
  record.finalTime = 86400.0;
  record.lastOutputTime = 86401.0;
  const std::string json = runRecordJson(record);
  EXPECT_NE(json.find("\"start_utc\": \"2016-12-31T23:59:00.000Z\","), std::string::npos) << json;
  EXPECT_NE(json.find("\"end_utc\": \"2016-12-31T23:59:60.000Z\","), std::string::npos) << json;
  EXPECT_NE(json.find("\"last_output_utc\": \"2017-01-01T00:00:00.000Z\","), std::string::npos) << json;
  // Before 1960 there is no UTC to give.
  record.julianDate0 = julianDate(1, 5, 1950, 0.0);
  // The null carries no quotes: a reader gets a JSON null, not a text.
  EXPECT_NE(runRecordJson(record).find("\"start_utc\": null,"), std::string::npos);
}

}  // namespace
}  // namespace tavo
