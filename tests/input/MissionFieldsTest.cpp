// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The catalogue of the mission file's fields against the reader: a field set
// by name lands in the value the reader says it is, and every range the
// catalogue states is one the reader (or the set-up) refuses, at the field's
// line, and no further than it says.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "input/MissionFields.hpp"
#include "input/MissionFile.hpp"
#include "input/MissionTemplate.hpp"
#include "mission/MissionLoading.hpp"
#include "support/ScratchFolderTest.hpp"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// The file is opened in binary so that its line ends reach MissionText unchanged. A failed reading
// is recorded by EXPECT and the text is still returned, because ASSERT cannot be used in a
// function that returns a value.
MissionText templateText() {
  std::ifstream in(fs::path(TAVO_SOURCE_DIR) / "examples" / "LEO40.IN", std::ios::binary);
  MissionText text;
  EXPECT_FALSE(text.read("LEO40.IN", in));
  return text;
}

// A name missing from the catalogue throws, so a misspelt name in a case table fails its test
// instead of dereferencing null. The reference is to the catalogue's own entry, which lets a later
// test compare addresses.
const MissionField& field(std::string_view name) {
  const MissionField* f = findMissionField(name);
  if (!f) throw std::runtime_error("no field " + std::string(name));
  return *f;
}

// This path fills the settings alone, without a gravity field or orbital elements. Ranges that
// depend on those need the full readMission, which the range test uses.
std::optional<InputError> readText(const MissionText& text, RunSettings& settings) {
  return readMissionText("T.IN", text.bytes(), settings).error;
}

// Each case changes one field of a fresh template and reads the result back. Where several values
// share a line, the condition also looks at a neighbour: setting epochMonth to 7 must leave the
// day at 5, which shows that the right part of the line was replaced.
TEST(MissionFields, EachFieldIsTheValueTheReaderReadsThere) {
  struct Case {
    const char* name;
    const char* value;
    std::function<bool(const RunSettings&)> holds;
  };
  using S = const RunSettings&;
  const Case cases[] = {
      {"epochDate", "2, 3, 2001", [](S s) { return s.epochMonth == 2 && s.epochDay == 3 && s.epochYear == 2001; }},
      {"epochMonth", "7", [](S s) { return s.epochMonth == 7 && s.epochDay == 5; }},
      {"epochDay", "9", [](S s) { return s.epochDay == 9 && s.epochYear == 1994; }},
      {"epochYear", "2010", [](S s) { return s.epochYear == 2010 && s.epochMonth == 1; }},
      {"epochTimeOfDay", "1, 2, 3.5",
       [](S s) { return s.epochHours == 1 && s.epochMinutes == 2 && s.epochSecondsOfMinute == 3.5; }},
      {"epochHours", "7", [](S s) { return s.epochHours == 7 && s.epochMinutes == 30; }},
      {"epochMinutes", "8", [](S s) { return s.epochMinutes == 8 && s.epochHours == 12; }},
      {"epochSeconds", "9.25", [](S s) { return s.epochSecondsOfMinute == 9.25; }},
      {"durationDays", "0.25", [](S s) { return s.durationDays == 0.25; }},
      {"printMode", "event", [](S s) { return s.eventMode; }},
      {"printStepMinutes", "3.5", [](S s) { return s.printStepMinutes == 3.5; }},
      {"eventCode", "13", [](S s) { return static_cast<int>(s.eventCode) == 13; }},
      {"eventThreshold", "12.5", [](S s) { return s.eventThreshold == 12.5; }},
      {"searchStep", "33", [](S s) { return s.searchStep == 33; }},
      {"integrationTolerance", "1e-9", [](S s) { return s.integrationTolerance == 1e-9; }},
      {"rootTolerance", "0.125", [](S s) { return s.rootTolerance == 0.125; }},
      {"siteLatitude", "-33.5", [](S s) { return s.siteLatitude == -33.5; }},
      {"siteLongitude", "151.25", [](S s) { return s.siteLongitude == 151.25; }},
      {"siteAltitude", "42", [](S s) { return s.siteAltitude == 42; }},
      {"initialElementsKind", "mean", [](S s) { return s.initialElementsKind == ElementsKind::mean; }},
      {"outputElementsKind", "mean", [](S s) { return s.outputElementsKind == ElementsKind::mean; }},
      {"semimajorAxis", "7000.5", [](S s) { return s.initialElements[0] == 7000.5; }},
      {"eccentricity", "0.125", [](S s) { return s.initialElements[1] == 0.125; }},
      {"inclination", "97.5", [](S s) { return s.initialElements[2] == 97.5; }},
      {"argumentOfPerigee", "11", [](S s) { return s.initialElements[3] == 11; }},
      {"raan", "12", [](S s) { return s.initialElements[4] == 12; }},
      {"trueAnomaly", "13", [](S s) { return s.initialElements[5] == 13; }},
      {"gravityFileName", "JGM3.GRV", [](S s) { return s.gravityFileName == "JGM3.GRV"; }},
      {"gravityMaxDegree", "7", [](S s) { return s.gravityMaxDegree == 7; }},
      {"gravityMaxOrder", "6", [](S s) { return s.gravityMaxOrder == 6; }},
      {"mu", "398600", [](S s) { return s.mu == 398600; }},
      {"earthRadius", "6378", [](S s) { return s.earthRadius == 6378; }},
      {"inverseFlattening", "300", [](S s) { return s.inverseFlattening == 300; }},
      {"dragEnabled", "no", [](S s) { return !s.dragEnabled; }},
      {"dragCoefficient", "2.5", [](S s) { return s.dragCoefficient == 2.5; }},
      {"dragArea", "3.5", [](S s) { return s.dragArea == 3.5; }},
      {"spacecraftMass", "450", [](S s) { return s.spacecraftMass == 450; }},
      {"atmosphereModel", "2", [](S s) { return s.atmosphereModel == AtmosphereModel::jacchia1970; }},
      {"solarFlux", "101", [](S s) { return s.solarFlux == 101; }},
      {"solarFluxAverage", "102", [](S s) { return s.solarFluxAverage == 102; }},
      {"geomagneticIndex", "7", [](S s) { return s.geomagneticIndex == 7; }},
      {"srpEnabled", "no", [](S s) { return !s.srpEnabled; }},
      {"srpCoefficient", "1.5", [](S s) { return s.srpCoefficient == 1.5; }},
      {"srpArea", "4.5", [](S s) { return s.srpArea == 4.5; }},
      {"sunGravityEnabled", "no", [](S s) { return !s.sunGravityEnabled; }},
      {"moonGravityEnabled", "no", [](S s) { return !s.moonGravityEnabled; }},
      {"summaryEnabled", "yes", [](S s) { return s.summaryEnabled; }},
      {"summaryPauseSeconds", "2.5", [](S s) { return s.summaryPauseSeconds == 2.5; }},
      {"plotsEnabled", "yes", [](S s) { return s.plotsEnabled; }},
      {"plotQuantity", "21", [](S s) { return s.plotQuantity == PlotQuantity::siteAzimuth; }},
  };
  // The names tried are collected so that the count at the end can tell whether a field of the
  // catalogue has no case here.
  std::set<std::string> covered;
  for (const Case& c : cases) {
    MissionText text = templateText();
    // set returns a description of the problem, or nothing when the value was put in place, so
    // ASSERT_FALSE means success. The same holds for the error of the reading below.
    ASSERT_FALSE(text.set(field(c.name), c.value)) << c.name;
    RunSettings s;
    const auto error = readText(text, s);
    ASSERT_FALSE(error) << c.name << ": " << error->message();
    EXPECT_TRUE(c.holds(s)) << c.name << " = " << c.value;
    covered.insert(c.name);
  }
  // The six output files: switch and name.
  for (int k = 1; k <= 6; ++k) {
    // One file is switched off and renamed while the other five keep the template's values: on,
    // and named LEO1.OUT to LEO6.OUT. For k = 3, file 3 must be off with the name T3.OUT and the
    // others untouched, so a line offset by one file is noticed.
    MissionText text = templateText();
    const std::string n = std::to_string(k);
    ASSERT_FALSE(text.set(field("outputFile" + n + "Enabled"), "no"));
    ASSERT_FALSE(text.set(field("outputFile" + n + "Name"), "T" + n + ".OUT"));
    RunSettings s;
    ASSERT_FALSE(readText(text, s)) << k;
    for (int j = 1; j <= 6; ++j) {
      const OutputFile& f = s.outputFiles[static_cast<std::size_t>(j - 1)];
      EXPECT_EQ(f.enabled, j != k) << k << " " << j;
      EXPECT_EQ(f.fileName, j == k ? "T" + n + ".OUT" : "LEO" + std::to_string(j) + ".OUT") << k << " " << j;
    }
    covered.insert({"outputFile" + n + "Enabled", "outputFile" + n + "Name"});
  }
  // field() has already refused names outside the catalogue and the set counts a repeated name
  // once, so equal sizes mean that each field was tried. A field added to the catalogue without a
  // case fails here.
  EXPECT_EQ(covered.size(), missionFields.size());
  // Every keyword field names its keyword, and only they do.
  for (const MissionField& f : missionFields) EXPECT_EQ(f.kind == FieldKind::keyword, !f.keyword.empty()) << f.name;
}

class MissionFieldRanges : public testing::ScratchFolderTest {};

// Four passes share one check: single values on both sides of a limit, the names of the output
// files, the ends of ranges written "from A to B", and last a comparison of the fields refused
// with the fields whose catalogue entry states a range.
TEST_F(MissionFieldRanges, EveryRangeIsTheOneTheReaderChecks) {
  struct Case {
    const char* name;
    const char* value;
    bool refused;
    // These are set before the field under test. They matter where a limit depends on another
    // value: a print step of 0 is refused in the template's mode and taken with printMode EVENT.
    std::vector<std::pair<const char*, const char*>> also = {};  // the settings the range holds under
  };
  const Case cases[] = {
      {"epochDate", "1, 1, -32768", true},          {"epochDate", "1, 1, 32767", false},
      {"epochYear", "-32768", true},                {"epochYear", "-32767", false},
      {"epochTimeOfDay", "0, 0, 1e18", true},       {"epochTimeOfDay", "23, 59, 59.9", false},
      {"epochHours", "1e15", true},                 {"epochMinutes", "1e16", true},
      {"epochSeconds", "1e18", true},               {"epochSeconds", "1e6", false},
      {"durationDays", "1e9", true},                {"durationDays", "-1e3", false},
      {"printStepMinutes", "0", true},              {"printStepMinutes", "0", false, {{"printMode", "EVENT"}}},
      {"printStepMinutes", "1e-6", true},           {"printStepMinutes", "1.5e-5", false},
      {"searchStep", "0", true, {{"printMode", "EVENT"}}},
      {"searchStep", "0", false},                   {"searchStep", "0.0008", true, {{"printMode", "EVENT"}}},
      {"integrationTolerance", "1e-17", true},      {"integrationTolerance", "1.5", true},
      {"integrationTolerance", "1e-15", false},     {"integrationTolerance", "1", false},
      {"semimajorAxis", "0", true},                 {"semimajorAxis", "1", false},
      {"semimajorAxis", "6000", true, {{"initialElementsKind", "MEAN"}, {"eccentricity", "0.999"}, {"gravityFileName", "J2.GRV"}}},
      {"semimajorAxis", "7000", false, {{"initialElementsKind", "MEAN"}, {"gravityFileName", "J2.GRV"}}},
      {"eccentricity", "1", true},                  {"eccentricity", "-0.01", true},
      {"eccentricity", "0", false},
      {"gravityFileName", "BAD.GRV", true},         {"gravityFileName", "NONE.GRV", false},
      {"gravityMaxDegree", "-1", true},             {"gravityMaxDegree", "0", false},
      {"gravityMaxOrder", "-1", true},              {"gravityMaxOrder", "99", false},
      {"mu", "0", true},                            {"mu", "1e-9", false},
      {"earthRadius", "0", true},                   {"earthRadius", "1", false},
      {"inverseFlattening", "0", true},             {"inverseFlattening", "0.5", true},
      {"inverseFlattening", "1", true},             {"inverseFlattening", "-300", false},
      {"inverseFlattening", "1.5", false},
      {"spacecraftMass", "0", true, {{"srpEnabled", "NO"}}},
      {"spacecraftMass", "0", true, {{"dragEnabled", "NO"}}},
      {"spacecraftMass", "0", false, {{"dragEnabled", "NO"}, {"srpEnabled", "NO"}}},
      {"plotQuantity", "29", true, {{"plotsEnabled", "YES"}}},
      {"plotQuantity", "0", true, {{"plotsEnabled", "YES"}}},
      {"plotQuantity", "29", false},
  };
  // The x stands where C of degree 2, order 0 belongs, so naming this file makes the reading fail.
  // NONE.GRV is not created: a gravity file that cannot be found is no error, which is why its
  // case is expected to pass.
  std::ofstream("BAD.GRV") << "2, 0, x, 0\r\n";
  // A field with just the J2 term, for the cases that start from mean elements. With a semimajor
  // axis of 6000 km and an eccentricity of 0.999 the perigee is 6 km from the centre, and the
  // conversion gives no closed orbit.
  std::ofstream("J2.GRV") << "2, 0, -1.0826e-3, 0\r\n";
  std::set<std::string> refusedSomewhere;
  // The text goes through a file and readMission, not through readText, because some refusals come
  // after the mission's text is read: from the gravity file or from the conversion of mean
  // elements.
  auto check = [&](const MissionText& text, const std::string& what, const MissionField& f, bool refused) {
    std::ofstream(fs::path("T.IN"), std::ios::binary) << text.bytes();
    RunSettings s;
    GravityField g;
    OrbitalElements e;
    const MissionReadResult read = readMission("T.IN", s, g, e);
    EXPECT_EQ(read.error.has_value(), refused) << what << (read.error ? ": " + read.error->message() : "");
    // With no error there is no line to check. A refusal that was expected but did not come has
    // already been reported by the comparison above.
    if (!read.error) return;
    // A range of the mission is said at its line; the gravity file's fault names that file.
    if (f.kind == FieldKind::fileName && f.line == missionLine::gravityFileName) {
      EXPECT_EQ(read.error->fileName, "BAD.GRV") << what;
    } else {
      EXPECT_EQ(read.error->lineNumber, f.line) << what << ": " << read.error->message();
    }
    // The name is noted only when the reading was refused and not when a value was merely tried.
    // The closing comparison relies on this to show that a stated range is really enforced.
    refusedSomewhere.insert(std::string(f.name));
  };
  for (const Case& c : cases) {
    MissionText text = templateText();
    for (const auto& [name, value] : c.also) ASSERT_FALSE(text.set(field(name), value));
    // The field under test is set after its conditions, so its own value stands even if a
    // condition were to name the same field.
    ASSERT_FALSE(text.set(field(c.name), c.value));
    check(text, std::string(c.name) + " = " + c.value, field(c.name), c.refused);
  }
  // An output table that is on needs a name; one that is off does not.
  for (int k = 1; k <= 6; ++k) {
    const std::string n = std::to_string(k);
    for (const char* on : {"YES", "NO"}) {
      MissionText text = templateText();
      ASSERT_FALSE(text.set(field("outputFile" + n + "Enabled"), on));
      ASSERT_FALSE(text.set(field("outputFile" + n + "Name"), ""));
      // The expected result follows from the switch: YES with an empty name is refused at the line
      // of the name, and NO with an empty name is taken. Only the first letter is looked at, which
      // is enough to tell the two words apart.
      check(text, "outputFile" + n + "Name empty, " + on, field("outputFile" + n + "Name"), on[0] == 'Y');
    }
  }
  // A range stated as "from A to B" is taken at both of its ends.
  std::set<std::string> fromTo;
  for (const MissionField& f : missionFields) {
    const std::string range(f.range);
    std::smatch ends;
    // Only ranges that begin with these words are tried here. Each end is the text up to the next
    // blank and is set as it stands: "from 2.3e-16 to 1" would give the values "2.3e-16" and "1".
    if (!std::regex_search(range, ends, std::regex("^from (\\S+) to (\\S+)"))) continue;
    for (const std::string& end : {ends[1].str(), ends[2].str()}) {
      MissionText text = templateText();
      ASSERT_FALSE(text.set(f, end));
      check(text, std::string(f.name) + " = " + end, f, false);
    }
    fromTo.insert(std::string(f.name));
  }
  // Without this check the loop above could pass by matching nothing, for example after a change
  // in how the catalogue words its ranges.
  EXPECT_EQ(fromTo.count("integrationTolerance"), 1u);
  // Each range the catalogue states is tried.
  for (const MissionField& f : missionFields)
    EXPECT_EQ(refusedSomewhere.count(std::string(f.name)), f.range.empty() ? 0u : 1u) << f.name;
}

TEST(MissionText, KeepsEveryByteButTheValueSet) {
  // The text mixes both kinds of line end and stops without one, so a MissionText that made line
  // ends uniform or added a last one would not give the same bytes back.
  const std::string bytes = std::string("a\r\nb\n") + "1, 2, 3\r\nlast";
  std::istringstream in(bytes);
  MissionText text;
  ASSERT_FALSE(text.read("X.IN", in));
  EXPECT_EQ(text.bytes(), bytes);
  const MissionField part{"p", 3, 2, 3, FieldKind::number, "", "", "middle", ""};
  EXPECT_FALSE(text.set(part, " 7 "));
  EXPECT_EQ(text.bytes(), "a\r\nb\n1, 7, 3\r\nlast");
  // Part 0 stands for the whole line. Here it is the last line, which has no line end and must not
  // gain one when its text is replaced.
  const MissionField whole{"w", 4, 0, 1, FieldKind::fileName, "", "", "name", ""};
  EXPECT_FALSE(text.set(whole, "X.OUT"));
  EXPECT_EQ(text.line(4), "X.OUT");
  EXPECT_EQ(text.bytes(), "a\r\nb\n1, 7, 3\r\nX.OUT");

  // What cannot stand on its line leaves the text as it was.
  struct Refusal {
    MissionField field;
    const char* value;
    const char* problem;
  };
  const Refusal refusals[] = {
      {whole, "A\nB", "a value must be one line without control characters"},
      {whole, "A\x7f", "a value must be one line without control characters"},
      {part, "7, 8", "expected one value, found \"7, 8\" (middle)"},
      {MissionField{"far", 9, 0, 1, FieldKind::number, "", "", "far", ""}, "1", "the mission ends after line 4, before line 9"},
  };
  // The refusals run one after another on the same text, so the bytes are compared after each of
  // them. A partial change by one would otherwise carry over into the next.
  for (const Refusal& r : refusals) {
    EXPECT_EQ(text.set(r.field, r.value), std::optional<std::string>(r.problem)) << r.value;
    EXPECT_EQ(text.bytes(), "a\r\nb\n1, 7, 3\r\nX.OUT");
  }
  // A line longer than any of a mission is refused at its line.
  std::istringstream longer("a\n" + std::string(maxMissionLineLength + 1, 'x') + "\n");
  const std::optional<InputError> error = text.read("X.IN", longer);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->lineNumber, 2);
}

TEST(MissionFields, NamesAreFoundInAnyLetterCase) {
  // The addresses are compared, so both spellings must lead to the same entry of the catalogue and
  // not to a copy. A name that is not there gives null.
  EXPECT_EQ(findMissionField("ECCENTRICITY"), &field("eccentricity"));
  EXPECT_EQ(findMissionField("outputfile3name")->line, missionLine::outputFileName(3));
  EXPECT_EQ(findMissionField("mission"), nullptr);
  EXPECT_EQ(missionLine::lastLine, 218);
}

}  // namespace
}  // namespace tavo
