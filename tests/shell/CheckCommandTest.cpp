// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// tavo check: every bundled mission is taken and reported line by line; a
// hostile set of files is refused with one line naming the file and the line,
// and nothing is written; the warnings for what the reader takes but a user
// most likely did not mean.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "input/MissionFields.hpp"
#include "input/MissionTemplate.hpp"
#include "shell/Batch.hpp"
#include "shell/CheckCommand.hpp"
#include "shell/ModelSetting.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;
namespace L = missionLine;

// Calls runCheck in-process on missions copied or altered from the bundled examples, and compares
// its status, its report and its error text with what is expected. Most tests walk a table of
// cases: each case writes its files, runs the check and looks for one message. The folder's
// listing before and after a call shows that the check creates nothing. Files are named without a
// folder, so the scratch folder has to be the current one. Where the check forecasts a failure of
// the run, or needs a file that a run makes, runBatch is called as well.
const fs::path examples = fs::path(TAVO_SOURCE_DIR) / "examples";

class CheckCommandTest : public ScratchFolderTest {
 protected:
  // Both streams are emptied first, so what a test reads afterwards is from the latest call alone.
  // The nullptr stands for an unset TAVO_MODELS; a test that needs the variable, an export or an
  // initial state builds its own request and calls runCheck itself.
  int check(const std::vector<std::string>& missions) {
    BatchRequest request;
    request.missions = missions;
    out_.str("");
    err_.str("");
    return runCheck(request, nullptr, out_, err_);
  }

  // A set, because directory_iterator gives names in no fixed order and two listings must compare
  // equal. It holds only the names at the top level: a file rewritten in place, or one made inside
  // a subfolder, does not change it.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder())) names.insert(e.path().filename().string());
    return names;
  }

  std::ostringstream out_, err_;
};

TEST_F(CheckCommandTest, EveryBundledMissionIsTakenAndEveryValueLineShown) {
  for (const auto& entry : fs::directory_iterator(examples)) {
    // The examples folder holds data files too, such as EGM96.GRV and PRINTER.DAT, which are not
    // missions.
    if (entry.path().extension() != ".IN") continue;
    const std::string name = entry.path().filename().string();
    fs::copy_file(entry.path(), name);
    // Taken after the copy, so that the mission's own file belongs to the listing the check must
    // leave as it was.
    const std::set<std::string> before = entries();
    ASSERT_EQ(check({name}), batchSucceeded) << name << ": " << err_.str();
    EXPECT_EQ(err_.str(), "") << name;
    const std::string report = out_.str();
    // rfind with position 0 can match only at the very start, so this tests that the report begins
    // with the title.
    EXPECT_EQ(report.rfind(name + ": tavo run takes it; classic models", 0), 0u) << report;
    for (const MissionField& f : missionFields) {
      if (f.part != 0) continue;
      char start[16];
      std::snprintf(start, sizeof start, "\n  %3d  ", f.line);
      EXPECT_NE(report.find(start + std::string(f.name)), std::string::npos) << name << " " << f.name;
    }
    // Derived rows carry no line number: two spaces, then the name. The space after the name keeps
    // a longer word with the same beginning from matching.
    for (const char* derived : {"period", "perigee altitude", "apogee altitude", "rows", "plot points"})
      EXPECT_NE(report.find("\n  " + std::string(derived) + " "), std::string::npos) << name << " " << derived;
    EXPECT_EQ(entries(), before) << name << ": a check writes nothing";
  }
}

TEST_F(CheckCommandTest, DerivedQuantitiesOfACircularOrbit) {
  // a = 6778.137 km, e = 0.001: 2 pi sqrt(a^3 / mu) = 92.56 min, perigee
  // a(1 - e) - R = 396.5 km, apogee a(1 + e) - R = 410.1 km; one day at 10 min is 145 rows.
  fs::copy_file(examples / "LEO40.IN", "LEO40.IN");
  ASSERT_EQ(check({"LEO40.IN"}), batchSucceeded) << err_.str();
  // The 145 rows are 1440 min / 10 min = 144 steps and the row at the start. The strings that end
  // in a line break also demand that nothing follows the value; the other two leave room for more
  // text.
  for (const char* row : {"  period                    92.56 min\n", "  perigee altitude          396.5 km",
                          "  apogee altitude           410.1 km\n", "  rows                      145 in each table"})
    EXPECT_NE(out_.str().find(row), std::string::npos) << row << "\n" << out_.str();
  EXPECT_EQ(out_.str().find("warning"), std::string::npos) << out_.str();
}

TEST_F(CheckCommandTest, HostileFilesAreRefusedWithFileAndLine) {
  fs::copy_file(examples / "LEO40.IN", "LEO40.IN");
  const std::string leo = readWholeFile("LEO40.IN");
  // Binary mode keeps the CR LF ends and the NUL bytes as given. The unnamed stream closes at the
  // end of the statement, so the file is complete before the check opens it.
  auto write = [](const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; };
  std::string junk;
  // The same bytes on every run: 7919 is odd, so k * 7919 + 13 goes through all 256 byte values
  // before it repeats, and 4096 bytes hold each value 16 times, NUL and line breaks among them.
  for (int k = 0; k < 4096; ++k) junk += static_cast<char>((k * 7919 + 13) % 256);
  struct Case {
    const char* what;
    const char* name;
    std::function<void()> make;
    std::string message;  // the whole refusal, or its start when it ends in "..."
  };
  const Case cases[] = {
      {"an empty file", "EMPTY.IN", [&] { write("EMPTY.IN", ""); },
       "EMPTY.IN line 10: the file ends after line 0; expected epoch month, day, year on this line"},
      {"a file that ends early", "SHORT.IN", [&] { write("SHORT.IN", leo.substr(0, leo.find("FIXED"))); },
       "SHORT.IN line 20: the file ends..."},
      {"a last value without its line end", "CUT.IN",
       [&] { write("CUT.IN", leo.substr(0, leo.find("1.0\r\n") + 3)); }, "CUT.IN line 20: the file ends..."},
      {"text where a number stands", "TEXT.IN",
       [&] { writeMissionWith("LEO40.IN", "TEXT.IN", {{L::durationDays, "one"}}); },
       "TEXT.IN line 17: expected a number (run length, days), found \"one\""},
      {"a NUL byte in a value", "NUL.IN",
       [&] { writeMissionWith("LEO40.IN", "NUL.IN", {{L::semimajorAxis, std::string("6778\0.1", 7)}}); },
       "NUL.IN line 74: ..."},
      {"binary junk", "JUNK.IN", [&] { write("JUNK.IN", junk); }, "JUNK.IN line 1: ..."},
      {"a huge line", "HUGE.IN", [&] { write("HUGE.IN", std::string(200000, '9') + "\r\n"); },
       "HUGE.IN line 1: the line is longer than 65536 characters; no line of a mission is"},
      {"a folder", "DIR.IN", [] { fs::create_directory("DIR.IN"); },
       "DIR.IN: the file is a folder, not a regular file; a mission must be one"},
      {"a pipe", "PIPE.IN", [] { ASSERT_EQ(::mkfifo("PIPE.IN", 0644), 0); },
       "PIPE.IN: the file is a pipe (FIFO), not a regular file; a mission must be one"},
      {"no such file", "GONE.IN", [] {}, "GONE.IN: the file cannot be found"},
      {"a gravity file that ends early", "GSHORT.IN",
       [&] {
         // The cut is made at a byte count, so the line, degree and order in the expected message
         // hang on the exact bytes of data/EGM96.GRV; a change near its start moves them.
         write("SHORT.GRV", readWholeFile(fs::path(TAVO_SOURCE_DIR) / "data" / "EGM96.GRV").substr(0, 2000));
         writeMissionWith("LEO40.IN", "GSHORT.IN", {{L::gravityFileName, "SHORT.GRV"}});
       },
       "GSHORT.IN: SHORT.GRV line 37: the file ends inside a record; expected S of degree 8, order 3"},
      {"a gravity file of junk", "GJUNK.IN",
       [&] {
         // The mission itself is legal here, so the refusal has to name both files: the mission
         // first, then the gravity file with the line in it.
         write("JUNK.GRV", junk);
         writeMissionWith("LEO40.IN", "GJUNK.IN", {{L::gravityFileName, "JUNK.GRV"}});
       },
       "GJUNK.IN: JUNK.GRV line 1: ..."},
      {"a gravity file that is a folder", "GDIR.IN",
       [&] {
         // A gravity file that exists but cannot be read refuses the mission. One that is not
         // found gives only a warning, as the NOPE.GRV case of the next test shows.
         fs::create_directory("G.GRV");
         writeMissionWith("LEO40.IN", "GDIR.IN", {{L::gravityFileName, "G.GRV"}});
       },
       "GDIR.IN: G.GRV: the file is a folder, not a regular file; a gravity file must be one"},
  };
  for (const Case& c : cases) {
    // An ASSERT that fails inside make leaves only the lambda, so the loop still goes on to check
    // this case.
    c.make();
    // Listed after make, since the case's own files are no work of the check.
    const std::set<std::string> before = entries();
    EXPECT_EQ(check({c.name}), batchRunFailed) << c.what;
    const std::string said = err_.str();
    // Exactly one line break, even where the input is junk or a line of 200000 characters: what is
    // quoted from a file must not break the message up.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    if (c.message.size() > 3 && c.message.compare(c.message.size() - 3, 3, "...") == 0) {
      EXPECT_EQ(said.rfind(c.message.substr(0, c.message.size() - 3), 0), 0u) << c.what << ": " << said;
    } else {
      EXPECT_EQ(said, c.message + "\n") << c.what;
    }
    EXPECT_EQ(out_.str(), "") << c.what;
    EXPECT_EQ(entries(), before) << c.what;
  }
  // The good mission among bad ones is still reported, and the status is the bad one's.
  EXPECT_EQ(check({"EMPTY.IN", "LEO40.IN", "GONE.IN"}), batchRunFailed);
  // The report starts with the second mission, so the refused first one left nothing in the output
  // stream.
  EXPECT_EQ(out_.str().rfind("LEO40.IN: tavo run takes it", 0), 0u) << out_.str();
  EXPECT_NE(err_.str().find("EMPTY.IN line 10"), std::string::npos);
  // GONE.IN comes last, so its message shows that a refusal does not end the batch.
  EXPECT_NE(err_.str().find("GONE.IN: the file cannot be found"), std::string::npos);
}

TEST_F(CheckCommandTest, WarningsForWhatIsLegalButLikelyUnintended) {
  fs::copy_file(examples / "LEO40.IN", "LEO40.IN");
  fs::copy_file(examples / "DECAY.IN", "DECAY.IN");
  struct Case {
    const char* what;
    const char* source;
    // Line numbers of the mission file with the text to put there; an empty list checks the source
    // as it stands.
    std::vector<std::pair<int, std::string>> lines;
    std::string warning;  // a part of one warning line
  };
  // Numbers behind some cases: 6460 - 6378.137 = 81.9 km of perigee height. 6378.137 - 0.1363 =
  // 6378.0 km below the radius. With e = 0.1 the perigee is 6778.137 * 0.9 = 6100.3 km from the
  // centre. DECAY.IN's 4320 min give 4321 points and 2 more plots, a step of 2.16 gives 2001
  // points and 1 more.
  const Case cases[] = {
      {"a print step read as a report interval", "LEO40.IN", {{L::printMode, "EVENT"}},
       "in event mode the print step \"10.0\" (line 23) is read as a report interval: every 10th accepted event"},
      {"a report interval below 1", "LEO40.IN", {{L::printMode, "EVENT"}, {L::printStepMinutes, "0.5"}},
       "its whole part, 0, reports no event at all"},
      {"a gravity file that is not found", "LEO40.IN", {{L::gravityFileName, "NOPE.GRV"}},
       "gravity file NOPE.GRV not found: no field beyond the central attraction"},
      {"a plot that splits", "DECAY.IN", {},
       "the 4321 points of a run to its end draw 2 more plots in its middle (W_1.PNG ...) besides the "
       "end-of-run plot; a print step of at least 2.1622 min keeps it one plot"},
      // 3 days / 1998 intervals: at 2.16 min the run has 2001 points, one plot more.
      {"a plot that splits by one point", "DECAY.IN", {{L::printStepMinutes, "2.16"}}, "draw 1 more plot"},
      {"an orbit below 100 km", "LEO40.IN", {{L::semimajorAxis, "6460"}, {L::eccentricity, "0"}},
       "the perigee is 81.9 km above the equatorial radius, below 100 km"},
      {"a perigee inside the Earth", "LEO40.IN", {{L::eccentricity, "0.1"}},
       "km below the equatorial radius, inside the Earth: a fixed-step run ends at the first row below the ground"},
      {"a perigee inside the Earth in event mode", "LEO40.IN",
       {{L::eccentricity, "0.1"}, {L::printMode, "EVENT"}, {L::printStepMinutes, "1"}},
       "inside the Earth: event mode has no ground test, so the search runs on through the Earth"},
      {"mean elements inside the Earth", "LEO40.IN",
       {{L::initialElementsKind, "MEAN"}, {L::semimajorAxis, "0.1363"}, {L::eccentricity, "0"}, {L::inclination, "90"},
        {L::argumentOfPerigee, "0"}, {L::raan, "0"}, {L::trueAnomaly, "0"}},
       "the mean elements (lines 74..89) put the perigee 6378.0 km below the equatorial radius, where no mean orbit "
       "is: the osculating orbit the run starts on, with its perigee 316746.9 km up, is not the one written"},
      {"a keyword that is nearly the word", "LEO40.IN", {{L::dragEnabled, "Y"}},
       "\"Y\" (line 112) is not YES: only the word YES selects it"},
      {"an event code with no event", "LEO40.IN", {{L::printMode, "EVENT"}, {L::printStepMinutes, "1"}, {L::eventCode, "16"}},
       "event code 16 is none of 1..15"},
      {"a threshold the code does not use", "LEO40.IN",
       {{L::printMode, "EVENT"}, {L::printStepMinutes, "1"}, {L::eventThreshold, "5"}},
       "the event threshold \"5\" is not used by event code 11"},
      {"a search step longer than half a revolution", "LEO40.IN",
       {{L::printMode, "EVENT"}, {L::printStepMinutes, "1"}, {L::searchStep, "3000"}},
       "is more than half the orbit's period"},
      {"a field deeper than its tables", "LEO40.IN", {{L::gravityMaxDegree, "70"}},
       "\"70\" (line 97) is read as 40"},
      {"a run of no length", "LEO40.IN", {{L::durationDays, "-1"}}, "a negative length does not run back in time"},
  };
  for (const Case& c : cases) {
    // Every case starts again from the untouched source and overwrites W.IN, so changes do not add
    // up from one case to the next.
    writeMissionWith(c.source, "W.IN", c.lines);
    // A warning leaves the status at success: the mission is still one the run takes.
    ASSERT_EQ(check({"W.IN"}), batchSucceeded) << c.what << ": " << err_.str();
    const std::string report = out_.str();
    const std::size_t at = report.find(c.warning);
    ASSERT_NE(at, std::string::npos) << c.what << "\n" << report;
    // Both searches go backwards from the warning's text. They meet only if the last line break
    // before it is the one that opens a "W.IN: warning: " line; text in an ordinary row below a
    // warning would give two different positions.
    EXPECT_EQ(report.rfind("\nW.IN: warning: ", at), report.rfind('\n', at)) << c.what << ": a warning line";
  }
  // A plot that does not split, nor any other warning, at the step the warning gives.
  writeMissionWith("DECAY.IN", "W.IN", {{L::printStepMinutes, "2.1622"}});
  ASSERT_EQ(check({"W.IN"}), batchSucceeded);
  // 4320 / 2.1622 = 1997.97 intervals: 1997 whole steps, the start and the end make 1999 points. A
  // step of 2.1621 gives 1998.06 intervals and so 2000 points, which is why the advised step is
  // rounded up from 2.16216.
  EXPECT_NE(out_.str().find("1999: one plot"), std::string::npos) << out_.str();
  EXPECT_EQ(out_.str().find("warning"), std::string::npos) << out_.str();
}

TEST_F(CheckCommandTest, TheModelSetOfTheRunAndWhereItComesFrom) {
  fs::copy_file(examples / "LEO40.IN", "LEO40.IN");
  struct Case {
    std::optional<std::string> option;
    const char* environment;
    std::string title;
  };
  // The option wins over the environment, which wins over the default. The last case sets both to
  // different names, so the title shows which one counted.
  const Case cases[] = {
      {std::nullopt, nullptr, "LEO40.IN: tavo run takes it; classic models (the default; --models=modern or "
                              "TAVO_MODELS=modern for today's)\n"},
      {"modern", nullptr, "LEO40.IN: tavo run takes it; modern models (--models=modern)\n"},
      {std::nullopt, "modern", "LEO40.IN: tavo run takes it; modern models (TAVO_MODELS=modern)\n"},
      {"classic", "modern", "LEO40.IN: tavo run takes it; classic models (--models=classic)\n"},
  };
  for (const Case& c : cases) {
    BatchRequest request;
    request.missions = {"LEO40.IN"};
    request.modelsName = c.option;
    std::string error;
    // The same environment text goes to chooseModels, which picks the set, and to runCheck, which
    // names its source in the title. If the two were given different values, the title could
    // credit the wrong source.
    const auto models = chooseModels(c.option, std::nullopt, c.environment, nullptr, error);
    ASSERT_TRUE(models) << error;
    request.models = *models;
    std::ostringstream out, err;
    ASSERT_EQ(runCheck(request, c.environment, out, err), batchSucceeded) << err.str();
    // Taking one character past the line break compares the whole title with its end. With no line
    // break at all, npos + 1 is 0 and the empty text fails the comparison.
    EXPECT_EQ(out.str().substr(0, out.str().find('\n') + 1), c.title);
  }
}

TEST_F(CheckCommandTest, TablesThatCollideAreRefusedAsTavoRunWould) {
  fs::copy_file(examples / "LEO40.IN", "LEO40.IN");
  fs::copy_file(examples / "LEO40.IN", "TWIN.IN");
  // Each mission is legal by itself; only the batch shows that both name LEO1.OUT. Hence the usage
  // status, not that of a failed mission.
  EXPECT_EQ(check({"LEO40.IN", "TWIN.IN"}), batchUsageError);
  EXPECT_NE(err_.str().find("tavo check: "), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("LEO1.OUT"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("; tavo run would refuse the batch\n"), std::string::npos) << err_.str();
}

// A file the run would fail to create or write fails the check, as the run
// then fails the mission: a table or an export in a folder that does not
// exist or under a regular file, a table that is a folder, a name longer than
// a file name may be. Nothing is created by the check.
TEST_F(CheckCommandTest, FilesTheRunCouldNotCreateFailTheMissionAsTheRunWould) {
  const std::string leo = readWholeFile(examples / "LEO40.IN");
  std::ofstream("PLAIN", std::ios::binary) << "x";
  struct Case {
    const char* what;
    std::string table1;   // the name of output file 1 (table 1 is on in LEO40.IN)
    std::optional<std::string> oem;
    std::function<void()> make;
    std::string fault;  // after "LEO40.IN: "
  };
  // One byte more than the 255 that common Linux file systems allow in a name. The message quotes
  // the first 200 bytes but must give the full length, 256.
  const std::string longName(256, 'Y');
  const Case cases[] = {
      {"a table in a folder that does not exist", "NODIR/X.OUT", {}, [] {},
       "Output file 1 \"NODIR/X.OUT\" cannot be created: its folder NODIR does not exist"},
      {"a table that is a folder", "LEO1.OUT", {}, [] { fs::create_directory("LEO1.OUT"); },
       "Output file 1 \"LEO1.OUT\" is a folder, not a regular file"},
      {"a table name longer than a file name", longName, {}, [] {},
       "Output file 1 \"" + longName.substr(0, 200) + "...\" cannot be created: its name has 256 bytes"},
      {"an ephemeris under a regular file", "LEO1.OUT", "PLAIN/LEO.OEM", [] {},
       "the ephemeris file \"PLAIN/LEO.OEM\" cannot be created: PLAIN is not a folder"},
  };
  for (const Case& c : cases) {
    // Built from the bundled text, not from the LEO40.IN on disk, which still has the previous
    // case's table name.
    std::string text = leo;
    // The 9 characters are the line break and the 8 of LEO1.OUT. Searching with the break finds
    // the value at the start of its line, and the line end after it stays.
    text.replace(text.find("\nLEO1.OUT"), 9, "\n" + c.table1);
    std::ofstream("LEO40.IN", std::ios::binary) << text;
    c.make();
    BatchRequest request;
    request.missions = {"LEO40.IN"};
    if (c.oem) {
      request.exports.oem = true;
      request.exports.oemFile = c.oem;
    }
    const std::set<std::string> before = entries();
    std::ostringstream out, err;
    EXPECT_EQ(runCheck(request, nullptr, out, err), batchRunFailed) << c.what << ": " << err.str();
    EXPECT_NE(err.str().find("LEO40.IN: " + c.fault), std::string::npos) << c.what << ": " << err.str();
    EXPECT_NE(err.str().find("; tavo run would fail the mission\n"), std::string::npos) << c.what;
    EXPECT_EQ(entries(), before) << c.what << ": a check writes nothing";
    // ... and the run fails it.
    std::ostringstream runOut, runErr;
    // The same request goes to the real run, so a check that refuses what the run accepts fails
    // here.
    EXPECT_EQ(runBatch(request, runOut, runErr), batchRunFailed) << c.what << ": " << runErr.str();
    std::error_code ec;
    // The runs may leave tables behind, and LEO1.OUT is a folder in one case, hence remove_all. A
    // leftover folder would give the last case a table fault beside the ephemeris fault it looks
    // for. The error_code forms do not throw when a removal fails.
    fs::remove_all("LEO1.OUT", ec);
    for (int k = 2; k <= 6; ++k) fs::remove("LEO" + std::to_string(k) + ".OUT", ec);
  }
}

// A mission saved again while it is checked (in place, as an editor may):
// the values shown are the ones the derived quantities were made from, or the
// check refuses the mission; never the values of one version beside the end
// date of the other.
TEST_F(CheckCommandTest, AMissionThatChangesWhileReadIsNeverReportedHalfAndHalf) {
  const std::string leo = readWholeFile(examples / "LEO40.IN");
  std::string twoDays = leo;
  // The search starts at the heading, so an equal value earlier in the file is not taken for the
  // run length.
  const std::size_t days = twoDays.find("\n1.0\r\n", twoDays.find("Length of the run"));
  ASSERT_NE(days, std::string::npos);
  twoDays.replace(days, 6, "\n2.0000\r\n");  // another size too
  std::ofstream("LEO40.IN", std::ios::binary) << leo;
  // Read by the writer while this thread sets it; a plain bool would be a data race.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int k = 0; !done; ++k) {
      // Opening the stream empties the file before the new text goes in, so a check can also meet
      // an empty or partly written mission. That is why refusals are accepted below.
      std::ofstream("LEO40.IN", std::ios::binary) << (k % 2 ? twoDays : leo);
      // Quiet spells now and then, so that some checks (slow ones too, in a
      // sanitizer build) see no change and report.
      std::this_thread::sleep_for(std::chrono::milliseconds(k % 4 == 3 ? 25 : 3));
    }
  });
  int reported = 0, refused = 0, halfAndHalf = 0;
  for (int k = 0; k < 400; ++k) {
    const int status = check({"LEO40.IN"});
    if (status == batchRunFailed) {
      ++refused;
      continue;
    }
    ASSERT_EQ(status, batchSucceeded) << err_.str();
    ++reported;
    const std::string& report = out_.str();
    // The two versions differ in how the value is written, and the row shows it as written:
    // "2.0000 days" can come only from the two-day text, as can an end date of 1/7.
    const bool shownTwo = report.find("\n   17  durationDays         2.0000 days") != std::string::npos;
    const bool endsTwo = report.find("\n  end                       1/7/") != std::string::npos;
    // Unequal flags mean a mixture, in either direction: two days shown with the one-day end, or
    // one day shown with the two-day end.
    halfAndHalf += shownTwo != endsTwo ? 1 : 0;
  }
  // Must come before the join: the writer loops until it sees the flag, so the join would
  // otherwise never return.
  done = true;
  writer.join();
  EXPECT_EQ(halfAndHalf, 0) << reported << " reports, " << refused << " refusals";
  // If every check were refused, a count of 0 mixtures would say nothing.
  EXPECT_GT(reported, 0);
}

// With --initial-state the derived quantities are of the ephemeris' state,
// and the element lines, which the run does not use, say so (the report
// showed a = 6778 km beside a perigee 2000 km up).
TEST_F(CheckCommandTest, ElementLinesThatAnInitialStateReplacesSaySo) {
  fs::copy_file(examples / "LEO40.IN", "LEO40.IN");
  // The semimajor axis is 2000 km above the equatorial radius, so its perigee cannot be mistaken
  // for LEO40's 396.5 km. 0.01 days keeps the run to 14.4 min, and its tables get names of their
  // own.
  writeMissionWith(examples / "LEO40.IN", "HIGH.IN",
                   {{L::semimajorAxis, "8378.137"}, {L::durationDays, "0.01"}, {L::outputFileName(1), "H1.OUT"},
                    {L::outputFileName(2), "H2.OUT"}, {L::outputFileName(3), "H3.OUT"}, {L::outputFileName(4), "H4.OUT"},
                    {L::outputFileName(5), "H5.OUT"}, {L::outputFileName(6), "H6.OUT"}});
  BatchRequest run;
  run.missions = {"HIGH.IN"};
  run.exports.oem = true;
  run.exports.oemFile = "H.oem";
  std::ostringstream runOut, runErr;
  // The run has to come first: it writes the H.oem that the check then starts from.
  ASSERT_EQ(runBatch(run, runOut, runErr), batchSucceeded) << runErr.str();
  BatchRequest request;
  request.missions = {"LEO40.IN"};
  request.initialState = "H.oem";
  std::ostringstream out, err;
  ASSERT_EQ(runCheck(request, nullptr, out, err), batchSucceeded) << err.str();
  const std::string report = out.str();
  // Gives the report's row for one mission line without its line break, or an empty text if there
  // is none; an empty row fails the search for "not used" below.
  auto row = [&report](int line) {
    char start[16];
    std::snprintf(start, sizeof start, "\n  %3d  ", line);
    const std::size_t at = report.find(start);
    return at == std::string::npos ? std::string() : report.substr(at + 1, report.find('\n', at + 1) - at - 1);
  };
  for (int line : {L::initialElementsKind, L::semimajorAxis, L::eccentricity, L::inclination, L::argumentOfPerigee,
                   L::raan, L::trueAnomaly})
    EXPECT_NE(row(line).find("[not used: the run starts from the state of H.oem]"), std::string::npos) << row(line);
  // The kind of elements to print still matters with an initial state, so this row must not be
  // marked.
  EXPECT_EQ(row(L::outputElementsKind).find("not used"), std::string::npos) << row(L::outputElementsKind);
  // 8378.137 * 0.999 - 6378.137 = 1991.6 km. Only the leading 19 is asked for, which leaves room
  // for small differences in the state read back.
  EXPECT_NE(report.find("  perigee altitude          19"), std::string::npos) << report;
}

}  // namespace
}  // namespace tavo
