// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "reports/OutputTables.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "support/ScratchFolderTest.hpp"
#include "input/MissionTimes.hpp"
#include "reports/TableSettings.hpp"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using testing::tableSettings;
using testing::tableHeader;
using testing::tableRow;
using testing::tableModels;

// Checks the output tables as files on disk and as text built in memory. The file tests turn a
// RunSettings into a plan and models, then go through openOutputFiles, writeDataRows and
// closeOutputFiles in that order and read the files back byte for byte. Opening already writes the
// headers and, outside event mode, the epoch row. An empty result means success, while a failure
// carries the number of the table and the message. The OutputRows tests build single headers and
// rows with the shared helpers, so they pin the layout without touching a file.
const fs::path goldenDir = fs::path(TAVO_TEST_DATA_DIR) / "golden" / "reports";

// Binary mode keeps the CR LF line ends that the tables are compared with. A file that cannot be
// opened reads as an empty string, so a missing table shows up as a mismatch and not as an error
// of its own.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh folder per test; the tests run in it so that the mission's relative
// file names land there.
using TableFolder = testing::ScratchFolderTest;

// Element and geometry values chosen to show every picture: the examples of
// the table layout, negative values, and one value too wide for its field.
OrbitalElements tableElements() {
  OrbitalElements e;
  e.semimajorAxis() = 6778.137;
  e.eccentricity() = 0.001;
  e.inclination() = 51.6 * degreesToRadians;
  e.argumentOfPerigee() = 1.25;
  e.raan() = 4.5;
  e.trueAnomaly() = 0.0;
  e.argumentOfLatitude() = 1.25;
  // Just below a full turn (6.2831853), the upper end of the range of an angle.
  e.meanAnomaly() = 6.2831;
  e.geodeticLatitude() = -0.5;
  e.eastLongitude() = 3.0;
  e.geodeticAltitude() = 398.5;
  e.perigeeAltitude() = 393.2;
  e.apogeeAltitude() = 1234567.0;  // one digit too wide: "%1234567.000000"
  return e;
}

// Moves the satellite along the same orbit: only the position values change, and the apogee
// altitude now fits its field, so the overflow mark belongs to the epoch row alone.
OrbitalElements laterElements() {
  OrbitalElements e = tableElements();
  e.trueAnomaly() = 2.5;
  // Perigee argument plus true anomaly: 1.25 + 2.5 = 3.75.
  e.argumentOfLatitude() = 3.75;
  e.meanAnomaly() = 2.49;
  e.geodeticLatitude() = 0.6;
  e.eastLongitude() = 5.9;
  e.geodeticAltitude() = 405.25;
  e.apogeeAltitude() = 407.0;
  return e;
}

// The lists fill the members in their declared order, so reordering those structs changes what the
// rows show. No event text is set here; a test adds the one it needs.
AuxiliaryGeometry tableGeometry() {
  AuxiliaryGeometry g;
  g.shadow = {0.3, 0.29, -0.4, 2.2};
  g.site = {5.5, -0.1, 4123.5, -7.25};
  g.sunMoon = {0.75, -1.2, 0.0023, 1.496e8};
  return g;
}

// Writes the files of a short run: the epoch and two later output points,
// the later ones with the event text that `setText` chooses.
template <typename SetText>
void writeShortRun(const RunSettings& settings, SetText setText) {
  // The ASSERT macros only return from this helper. After a failure here the calling test still
  // goes on to compare the files.
  OutputTables tables;
  AuxiliaryGeometry geometry = tableGeometry();
  const OrbitalElements first = tableElements();
  ASSERT_FALSE(openOutputFiles(tables, tablePlanOf(settings), tableModels(settings), missionTimesOf(settings).epochTime, first, first, geometry));
  // Set after opening, so an epoch row never shows the text, while both later rows do.
  setText(geometry);
  ASSERT_FALSE(writeDataRows(tables, tableModels(settings), missionTimesOf(settings).epochTime + 600.0, laterElements(), geometry));
  // The elevation changes sign between the two later points, from -0.1 to 0.05 rad.
  geometry.site.elevation = 0.05;
  // One day and 01:01:01 after the epoch, so both the date and the clock time of the row differ
  // from those of the first row.
  ASSERT_FALSE(writeDataRows(tables, tableModels(settings), missionTimesOf(settings).epochTime + 86400.0 + 3661.0, laterElements(), geometry));
  ASSERT_FALSE(closeOutputFiles(tables));
}

// Compares the six files with the golden copies of `caseName`. With
// TAVO_UPDATE_GOLDEN set, writes the golden copies instead (check them by hand).
void expectGolden(const RunSettings& settings, const std::string& caseName) {
  // Each case has its own folder, in which the golden copies keep the file names of the settings.
  const fs::path dir = goldenDir / caseName;
  const bool update = std::getenv("TAVO_UPDATE_GOLDEN") != nullptr;
  if (update) fs::create_directories(dir);
  for (const OutputFile& file : settings.outputFiles) {
    // A disabled table is skipped in both modes, so its golden copy is neither needed nor written.
    if (!file.enabled) continue;
    const std::string produced = readBytes(file.fileName);
    if (update) {
      std::ofstream(dir / file.fileName, std::ios::binary) << produced;
      // An updating run compares nothing, so it cannot fail on a difference in content.
      continue;
    }
    // A missing golden copy ends the comparison at once, whereas a difference in content lets the
    // remaining tables be compared too.
    ASSERT_TRUE(fs::exists(dir / file.fileName)) << dir / file.fileName;
    EXPECT_EQ(produced, readBytes(dir / file.fileName)) << caseName << "/" << file.fileName;
  }
}

// The texts stay unset as well, so the rows hold numbers only.
TEST_F(TableFolder, FixedStepRunMatchesGoldenFiles) {
  RunSettings settings = tableSettings();
  settings.eventCode = eventCodeOf(11);  // no event column outside event mode
  writeShortRun(settings, [](AuxiliaryGeometry&) {});
  expectGolden(settings, "fixed-osculating");
}

// Event mode writes no epoch row, so each file holds its header and the two later points. Code 11
// gives the event column to table 4, which takes its text from shadowEventText.
TEST_F(TableFolder, MeanShadowEventRunMatchesGoldenFiles) {
  RunSettings settings = tableSettings();
  settings.outputElementsKind = ElementsKind::mean;
  settings.eventMode = true;
  settings.eventCode = eventCodeOf(11);
  settings.inputFileName = "SHADOW.IN   ";  // as the file selection returns it
  writeShortRun(settings, [](AuxiliaryGeometry& g) { g.shadowEventText = "  Entrance"; });
  expectGolden(settings, "event-mean-shadow");
}

// Table 6 shows its event column whatever the code, so it can be checked alone.
TEST_F(TableFolder, SensorEventRunMatchesGoldenFiles) {
  RunSettings settings = tableSettings();
  settings.eventMode = true;
  settings.eventCode = eventCodeOf(15);
  // Indices 0 to 4 are tables 1 to 5; only table 6 is opened and compared.
  for (int k = 0; k < 5; ++k) settings.outputFiles[static_cast<std::size_t>(k)].enabled = false;
  writeShortRun(settings, [](AuxiliaryGeometry& g) { g.sensorEventText = "  Rise"; });
  expectGolden(settings, "event-sensor");
}

// Code 13 moves the event column to table 5, which takes its text from siteEventText.
TEST_F(TableFolder, SiteEventRunMatchesGoldenFiles) {
  RunSettings settings = tableSettings();
  settings.eventMode = true;
  settings.eventCode = eventCodeOf(13);
  writeShortRun(settings, [](AuxiliaryGeometry& g) { g.siteEventText = "   Rise"; });
  expectGolden(settings, "event-site");
}

// The layout rules, readable without the golden files.
TEST(OutputRows, PrefixPicturesAndEventColumns) {
  RunSettings settings = tableSettings();
  const OrbitalElements e = tableElements();
  AuxiliaryGeometry g = tableGeometry();
  g.shadowEventText = "  Entrance";

  const std::string elementsRow = tableRow(1, settings, 45000.0, e, g);
  // The prefix is 37 characters: a date of 10, a time of 8 and a day count of 13, each followed by
  // a comma and a blank. 45000 s after midnight is 12:30:00, and the row lies at the epoch, so the
  // day count is 0.
  EXPECT_EQ(elementsRow.substr(0, 37), " 1/ 5/1994, 12:30:00,     0.0000000, ");
  // Two fields of 13 characters with their commas, and one blank between them: 14 + 15 = 29.
  EXPECT_EQ(elementsRow.substr(37, 29), "  6778.137000,  0.0010000000,");
  EXPECT_NE(elementsRow.find(",  51.60000000, "), std::string::npos);
  EXPECT_EQ(elementsRow.substr(elementsRow.size() - 2), "\r\n");

  // One negative and one positive value show that the sign takes the place of the leading blank,
  // so the columns keep their width.
  g.site.range = -4123.5;
  g.site.rangeRate = 7.25;
  const std::string siteRow = tableRow(5, settings, 45000.0, e, g);
  EXPECT_NE(siteRow.find(", -4.123500D+03,  7.250000D+00\r\n"), std::string::npos) << siteRow;

  // Outside event mode the shadow file has no event column; in event mode
  // with code 11 the text follows a comma without a blank.
  settings.eventCode = eventCodeOf(11);
  EXPECT_EQ(tableRow(4, settings, 45000.0, e, g).find("Entrance"), std::string::npos);
  settings.eventMode = true;
  const std::string shadowRow = tableRow(4, settings, 45000.0, e, g);
  // The last 13 characters are the comma, the text of 10 with its own two leading blanks, and CR
  // LF.
  EXPECT_EQ(shadowRow.substr(shadowRow.size() - 13), ",  Entrance\r\n");
  EXPECT_NE(tableHeader(4, settings).find("Event"), std::string::npos);
  // Code 12 shares the shadow column with code 11.
  settings.eventCode = eventCodeOf(12);
  EXPECT_NE(tableRow(4, settings, 45000.0, e, g).find(",  Entrance\r\n"), std::string::npos);

  // The sensor file always ends in ", " and the (possibly empty) text.
  settings.eventMode = false;
  // No sensor text was set, so nothing stands between the last separator and the line end. The
  // column is there even with event mode off.
  const std::string sensorRow = tableRow(6, settings, 45000.0, e, g);
  EXPECT_EQ(sensorRow.substr(sensorRow.size() - 8), "D+08, \r\n");
}

TEST(OutputRows, StateVectorOfTheElementsHandedIn) {
  const RunSettings settings = tableSettings();
  OrbitalElements e;  // circular equatorial orbit, at the x axis
  e.semimajorAxis() = 7000.0;
  const std::string row = tableRow(3, settings, 45000.0, e, {});
  // The columns run x, y, z and |r|, then the three velocity components and the speed. On a
  // circular orbit the speed is sqrt(mu / r), about sqrt(398600.44 / 7000) = 7.546053 km/s, all of
  // it along y at this point.
  EXPECT_NE(row.find(",  7.000000D+03,  0.000000D+00,  0.000000D+00,  7.000000D+03,  0.000000D+00,  "
                     "7.546053D+00,  0.000000D+00,  7.546053D+00\r\n"),
            std::string::npos)
      << row;
  // Elements left at their defaults describe no real orbit; the row must still end in a number,
  // here a speed of zero.
  const std::string hyperbolic = tableRow(3, settings, 45000.0, OrbitalElements{}, {});
  EXPECT_NE(hyperbolic.find(",  0.000000D+00\r\n"), std::string::npos) << hyperbolic;
}

// The chosen kind of elements changes the title of table 2, while table 5 keeps the osculating
// title under the same settings.
TEST(OutputRows, HeaderNamesInputAndOutputFiles) {
  RunSettings settings = tableSettings();
  settings.outputElementsKind = ElementsKind::mean;
  // The + 2 keeps the CR LF in the compared text. Without a CR LF the sum wraps round to 1, which
  // leaves one character and fails the comparison.
  auto firstLine = [](const std::string& text) { return text.substr(0, text.find("\r\n") + 2); };
  EXPECT_EQ(firstLine(tableHeader(2, settings)),
            "  ***** Mean Orbital Elements *****  Input = TEST.IN       Output = OUT2.OUT\r\n");
  EXPECT_EQ(firstLine(tableHeader(5, settings)),
            "  ***** Osculating Orbital Elements *****  Input = TEST.IN       Output = OUT5.OUT\r\n");
}

// The table goes into the file already there under its own spelling, and no second file appears
// beside it.
TEST_F(TableFolder, ExistingFileInOtherLetterCaseIsReplaced) {
  std::ofstream("out1.out") << "old contents\n";
  RunSettings settings = tableSettings();
  // Starts at index 1, so only table 1 stays enabled.
  for (int k = 1; k < outputFileCount; ++k) settings.outputFiles[static_cast<std::size_t>(k)].enabled = false;
  // In event mode opening writes no epoch row, which leaves the header as the whole content.
  settings.eventMode = true;
  OutputTables tables;
  ASSERT_FALSE(openOutputFiles(tables, tablePlanOf(settings), tableModels(settings), 45000.0, tableElements(), tableElements(), {}));
  ASSERT_FALSE(closeOutputFiles(tables));
  EXPECT_EQ(readBytes("out1.out"), tableHeader(1, settings));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator{}), 1);
}

// A table that cannot be created, or that must not be written into, ends
// the run before any file changes: the message names the table and the
// reason, the old tables keep their rows, and a table created only to be
// checked is removed again.
TEST_F(TableFolder, RefusedTablesNameTheReasonAndLeaveEveryFileAsItWas) {
  // One refusal of table 2. The code runs prepare in the emptied folder, where OUT1.OUT already
  // exists, and then opens the tables with filesRead as the inputs to protect.
  struct Case {
    const char* what;
    std::string file2;                    // the name of table 2
    std::function<void()> prepare;        // makes what the name leads to
    std::vector<FileRead> filesRead;
    const char* said;                     // after "Output file 2 "NAME" "
  };
  // Lives outside the cases because the lock must outlast prepare and hold while the tables are
  // opened. The value -1 means that no lock is held.
  int heldLock = -1;
  const Case cases[] = {
      {"a folder that does not exist", "NOFOLDER/OUT2.OUT", [] {}, {}, "could not be created: No such file or directory"},
      {"a device", "/dev/full", [] {}, {}, "is a device, not a regular file; tables are written into regular files (or /dev/null)"},
      {"a pipe without a reader", "P.OUT", [] { ASSERT_EQ(::mkfifo("P.OUT", 0644), 0); }, {},
       "is a pipe (FIFO), not a regular file"},
      {"a socket", "S.OUT",
       [] {
         // Binding creates the entry in the folder, and it stays there after the descriptor is
         // closed.
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strcpy(address.sun_path, "S.OUT");
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(s);
       },
       {}, "is a socket, not a regular file"},
      {"the mission file in other letter case", "test.in", [] { std::ofstream("TEST.IN") << "mission\n"; },
       {{"the mission file TEST.IN", "TEST.IN"}}, "is the mission file TEST.IN; the table would overwrite it"},
      {"a link to the gravity file", "G.OUT",
       [] {
         // The name G.OUT looks harmless; only following the link shows that it leads to an input
         // file.
         std::ofstream("EGM96.GRV") << "2, 0, -1e-3, 0\n";
         fs::create_symlink("EGM96.GRV", "G.OUT");
       },
       {{"the gravity file EGM96.GRV", "EGM96.GRV"}}, "is the gravity file EGM96.GRV; the table would overwrite it"},
      {"a hard link to table 1", "H.OUT", [] { fs::create_hard_link("OUT1.OUT", "H.OUT"); }, {},
       "is the same file as Output file 1 \"OUT1.OUT\""},
      {"another path to table 1", "./sub/../OUT1.OUT", [] { fs::create_directory("sub"); }, {},
       "is the same file as Output file 1 \"OUT1.OUT\""},
      {"a table another run writes", "L.OUT",
       [&heldLock] {
         heldLock = ::open("L.OUT", O_WRONLY | O_CREAT, 0644);
         // A flock lock belongs to one opening of the file, so a second opening conflicts with it
         // even within this process. That lets the test play the other run by itself.
         ASSERT_EQ(::flock(heldLock, LOCK_EX | LOCK_NB), 0);
       },
       {}, "is in use by another run; it was left as it is"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so a link or pipe of one case cannot affect the next.
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
    // Table 1 comes before the refused table and would itself be accepted. Its old rows survive
    // only if all tables are checked before the first is overwritten.
    std::ofstream("OUT1.OUT") << "the rows of the last run\n";
    c.prepare();
    RunSettings settings = tableSettings();
    settings.outputFiles[1].fileName = c.file2;
    OutputTables tables;
    const auto failure =
        openOutputFiles(tables, tablePlanOf(settings), tableModels(settings), 45000.0, tableElements(), tableElements(), {}, c.filesRead);
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->fileNumber, 2) << c.what;
    const std::string said = "Output file 2 \"" + c.file2 + "\" " + c.said;
    // Only the start of the message is compared, so more text may follow the reason.
    EXPECT_EQ(failure->message.substr(0, said.size()), said) << c.what;
    for (const auto& file : tables.files) EXPECT_FALSE(file);
    EXPECT_EQ(readBytes("OUT1.OUT"), "the rows of the last run\n") << c.what;
    // Table 3 comes after the refused one and must leave no file behind.
    EXPECT_FALSE(fs::exists("OUT3.OUT")) << c.what;
    if (heldLock >= 0) ::close(heldLock);
    heldLock = -1;
  }
  // The null device takes any table, and once the run is over its lock is
  // free for the next run.
  for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
  RunSettings settings = tableSettings();
  settings.outputFiles[1].fileName = "/dev/null";
  for (int run = 0; run < 2; ++run) {
    OutputTables tables;
    ASSERT_FALSE(openOutputFiles(tables, tablePlanOf(settings), tableModels(settings), 45000.0, tableElements(), tableElements(), {}));
    ASSERT_FALSE(closeOutputFiles(tables));
  }
}

TEST_F(TableFolder, TwoFilesOfTheSameNameAreRefusedBeforeAnyIsCreated) {
  RunSettings settings = tableSettings();
  // Differs from OUT2.OUT of table 2 only in letter case, which still counts as the same name. The
  // later table of the pair, number 5, is the one reported.
  settings.outputFiles[4].fileName = "out2.OUT";
  OutputTables tables;
  const auto failure = openOutputFiles(tables, tablePlanOf(settings), tableModels(settings), 45000.0, tableElements(), tableElements(), {});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->fileNumber, 5);
  EXPECT_EQ(failure->message, "Output file 5 \"out2.OUT\" has the name of output file 2");
  EXPECT_TRUE(fs::is_empty(folder()));
  settings.outputFiles[1].enabled = false;  // a disabled file's name does not count
  // The same OutputTables is used again, so a refusal must leave it fit for another opening.
  EXPECT_FALSE(openOutputFiles(tables, tablePlanOf(settings), tableModels(settings), 45000.0, tableElements(), tableElements(), {}));
  EXPECT_FALSE(closeOutputFiles(tables));
}

// Rows are written table by table, so the tables before the failing one are a row ahead of those
// after it; no table keeps a partial row.
TEST_F(TableFolder, WriteFailureDuringTheRunKeepsCompleteRows) {
  RunSettings settings = tableSettings();
  OutputTables tables;
  const OrbitalElements e = tableElements();
  ASSERT_FALSE(openOutputFiles(tables, tablePlanOf(settings), tableModels(settings), 45000.0, e, e, {}));
  // The disk of file 2 fills up after its first row.
  tables.files[1].reset(std::fopen("/dev/full", "wb"));
  // The device opens normally and fails only when written to, with the error for a full disk. The
  // reset has already closed the real OUT2.OUT.
  ASSERT_TRUE(tables.files[1]);
  const auto failure = writeDataRows(tables, tableModels(settings), 45600.0, e, {});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->fileNumber, 2);
  EXPECT_NE(failure->message.find("OUT2.OUT"), std::string::npos);
  EXPECT_NE(failure->message.find("No space left on device"), std::string::npos);
  for (const auto& file : tables.files) EXPECT_FALSE(file);
  // Table 1 was written before table 2 failed, so it keeps the row of 45600 s.
  EXPECT_EQ(readBytes("OUT1.OUT"), tableHeader(1, settings) + tableRow(1, settings, 45000.0, e, {}) +
                                       tableRow(1, settings, 45600.0, e, {}));
  // Table 3 was not reached and ends with the epoch row.
  EXPECT_EQ(readBytes("OUT3.OUT"), tableHeader(3, settings) + tableRow(3, settings, 45000.0, e, {}));
}

}  // namespace
}  // namespace tavo
