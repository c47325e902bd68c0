// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Numbers are read and written the same in every locale: every reader and
// writer of numbers gives, with a comma locale set for the whole process
// (LC_ALL=de_DE.UTF-8, as a German desktop session has it), what it gives in
// the C locale. (Under such a locale strtod stops at the point: ATMOS76.DAT
// was refused at its first entry and runs had no drag.) The real program
// under the locale, batch and interactive: tests/e2e/locale_tmux.sh.

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/LineInput.hpp"
#include "console/PrinterConfig.hpp"
#include "input/AtmosphereFile.hpp"
#include "graphics/AxisScaling.hpp"
#include "graphics/PictureFile.hpp"
#include "graphics/RunPlot.hpp"
#include "mission/MissionLoading.hpp"
#include "mission/MissionSetup.hpp"
#include "plotter/PlotterDataFile.hpp"
#include "reports/Picture.hpp"
#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Turns the result of each reader and writer of numbers into one text, first in the C locale and
// then with a comma locale set for the process, and expects the same texts. The calls sit in a
// table of named functions, so the second pass repeats exactly the first. Values go into the texts
// through to_chars, which ignores the locale, so a difference comes from the code under test and
// not from the comparison.
constexpr const char* commaLocale = "de_DE.UTF-8";

// Without a precision, to_chars gives the shortest text that reads back as the same double, so
// even a difference in the last bit shows. Such a text has at most 24 characters, well within the
// buffer.
std::string text(double v) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// The process locale for the life of the record, then "C" again.
class ProcessLocale {
 public:
  // setlocale returns null for a locale that is not installed and then changes nothing; the result
  // is kept so that the test can tell.
  explicit ProcessLocale(const char* name) : set_(std::setlocale(LC_ALL, name) != nullptr) {}
  // Runs on an early return from a failed ASSERT too, so later tests in this process do not
  // inherit the comma. It sets "C", not whatever locale was there before.
  ~ProcessLocale() { std::setlocale(LC_ALL, "C"); }
  // A copy would set the locale back to "C" when it ended, while the first record still stood for
  // the comma locale.
  ProcessLocale(const ProcessLocale&) = delete;
  ProcessLocale& operator=(const ProcessLocale&) = delete;
  bool set() const { return set_; }

 private:
  bool set_;
};

TEST(CommaLocale, EveryReaderAndWriterOfNumbersGivesWhatTheCLocaleGives) {
  testing::CurrentScratchFolder folder;
  const fs::path examples = fs::path(TAVO_SOURCE_DIR) / "examples";
  // Some of the functions below open these files by bare name in the scratch folder.
  for (const char* name : {"LEO40.IN", "EGM96.GRV", "PRINTER.DAT"}) fs::copy_file(examples / name, name);

  // Refusals and error texts go into the result as well, so a reader that starts to refuse its
  // input under the comma locale shows up as a different text.
  const std::vector<std::pair<const char*, std::function<std::string()>>> readers = {
      {"keyboard entry",
       [] {
         double v = 0.0;
         return parseNumberEntry(" -1.5e3 ", v) ? text(v) : std::string("refused");
       }},
      {"ATMOS76.DAT",
       [] {
         const AtmosphereTableLoad load = loadAtmosphereTable(TAVO_SOURCE_DIR "/data/ATMOS76.DAT");
         // The density lies between whole kilometres, so the altitude's fraction and the table's
         // entries both count.
         return load.error + " " + text(us1976Density(load.table, 123.4));
       }},
      {"plotter rows",
       [] {
         PlotterRow row{};
         const RowFault fault = parsePlotterRow(
             " 1/ 5/1994, 12:30:00,     0.0000000,   6778.137000,  0.0010000000,  51.60000000,  30.00000000,"
             "  45.00000000,  10.00000000,  40.00000000, %-151.60000000",
             {&outputTableKind(OutputTable::elements), false}, row);
         // Every column is written out, so a single value cut at its point changes the text.
         std::string out = fault == RowFault::none ? "" : "refused";
         for (double v : row) out += text(v) + " ";
         return out;
       }},
      {"picture parameters",
       [] {
         const auto p = parsePictureParameters("0,1.5,-50,2.5E+02,16,8,12\r\n");
         return p ? text(p->xMax) + " " + text(p->yMax) + " " + text(graphicsModeNumber(p->screenMode)) : std::string("refused");
       }},
      {"axis scaling",
       [] {
         float low = 0, high = 0, step = 0;
         std::int16_t divisions = 0;
         niceScale(0.1f, 0.9f, low, high, step, divisions);  // a range of 0.8, not 0
         float label = 0.25f;
         return text(low) + " " + text(high) + " " + text(step) + " " + axisLabel(label, 0.05f) + " " +
                text(roundSignificant(3.14159f, 3));
       }},
      {"mission and gravity files",
       [] {
         RunSettings settings;
         GravityField gravity;
         OrbitalElements osculating;
         const MissionReadResult read = readMission("LEO40.IN", settings, gravity, osculating);
         // Takes numbers from the settings, the gravity table and the elements, so that each part
         // of the load is covered.
         return std::string(read.error ? "refused" : "") + text(settings.integrationTolerance) + " " +
                text(settings.dragCoefficient) + " " + text(gravity.tables.c[2][0]) + " " +
                text(osculating.semimajorAxis());
       }},
      {"PRINTER.DAT",
       [] {
         PrinterConfig config;
         const auto fault = loadPrinterConfig(config, fs::path("PRINTER.DAT"));
         return (fault ? *fault : std::string()) + text(config.densityIndex);
       }},
      {"pictures",
       [] {
         return formatWithPicture("######.######", {6778.137}) + formatWithPicture("##.######^^^^", {-4123.5}) +
                formatWithPicture("###.########", {-151.6}) + formatWithPicture("####.#", {2.25}) +
                defaultNumberText(0.5f) + defaultNumberText(-1234.5678);
       }},
      {"picture parameter file line",
       [] {
         GraphicsState state;
         state.xMin = 0.5f;
         state.xMax = 1.25f;
         state.yMin = -50.0f;
         // A value this small tries the exponent form beside the plain fractions above.
         state.yMax = 1e-7f;
         return parameterFileLine(state);
       }},
      {"plot annotation",
       [] {
         RunSettings s;
         s.dragEnabled = true;
         s.dragCoefficient = 2.2;
         s.dragArea = 12345.67;
         s.spacecraftMass = 1.5e8;
         std::string out;
         for (const AnnotationRow& row : forceModelAnnotation(forceModelsOf(s, 0.0))) out += row.text + "|";
         return out;
       }},
  };

  // Has to be filled before the locale is set below. A C or C++ program starts in the "C" locale,
  // and the table's functions run here for the first time.
  std::vector<std::string> inC;
  for (const auto& [name, read] : readers) inC.push_back(read());

  ProcessLocale comma(commaLocale);
  // A missing locale fails the test: without the comma, both passes would run under the same rules
  // and agree whatever the code does.
  ASSERT_TRUE(comma.set()) << commaLocale << " is not installed: tools/setup.sh generates it";
  // Makes sure that the locale, once set, really has a decimal comma.
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  ASSERT_EQ(std::strtod("1.5", nullptr), 1.0);  // what the locale does to strtod
  for (std::size_t k = 0; k < readers.size(); ++k) {
    // inC was filled in the order of the table, so index k pairs the two results of one entry.
    EXPECT_EQ(readers[k].second(), inC[k]) << readers[k].first;
  }
}

}  // namespace
}  // namespace tavo
