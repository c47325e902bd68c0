// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Where the end-of-run plot goes: on the screen of menu action 4 until Esc,
// with the run going on after a plot of a full log; into PNG files and
// picture pairs in batch mode, never over a file of the batch; the adapter
// setting.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/PictureFile.hpp"
#include "graphics/PlotLogFixture.hpp"
#include "input/MissionTemplate.hpp"
#include "shell/AdapterSetting.hpp"
#include "shell/Batch.hpp"
#include "shell/BatchFixture.hpp"
#include "shell/BatchPlots.hpp"
#include "shell/RunFixture.hpp"
#include "mission/MissionSetup.hpp"
#include "shell/RunPlotWiring.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

TEST(AdapterSetting, OptionThenEnvironmentThenVgaColour) {
  const struct {
    std::optional<std::string> option;
    const char* environment;
    std::optional<DisplayAdapter> adapter;
  } cases[] = {
      {std::nullopt, nullptr, DisplayAdapter::vgaColour},
      {std::nullopt, "", DisplayAdapter::vgaColour},
      {std::nullopt, "EGA", DisplayAdapter::egaColour},
      {"cga", "ega", DisplayAdapter::cga},
      {"hercules", nullptr, DisplayAdapter::hercules},
      {"vga-mono", "nonsense", DisplayAdapter::vgaMonochrome},
      {"", nullptr, std::nullopt},
      {"svga", "ega", std::nullopt},
      {std::nullopt, "svga", std::nullopt},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto adapter = chooseDisplayAdapter(c.option, c.environment, error);
    EXPECT_EQ(adapter, c.adapter) << c.option.value_or("(no option)");
    if (!c.adapter) {
      const std::string setting = c.option ? "--adapter=" + *c.option : std::string("TAVO_ADAPTER=svga");
      EXPECT_EQ(error, "tavo: " + setting + " is no display adapter (vga, vga-mono, ega, ega-mono, cga, hercules, mcga)");
    }
  }
}

TEST(BatchArguments, PlotAndAdapterOptions) {
  BatchRequest request;
  std::string error;
  ASSERT_TRUE(parseBatchArguments({"--no-plots", "--adapter=ega-mono", "A.IN"}, request, error)) << error;
  EXPECT_FALSE(request.writePlots);
  EXPECT_EQ(request.adapterName, "ega-mono");
  EXPECT_EQ(request.missions, std::vector<std::string>{"A.IN"});
  BatchRequest plain;
  ASSERT_TRUE(parseBatchArguments({"A.IN"}, plain, error));
  EXPECT_TRUE(plain.writePlots);
  EXPECT_FALSE(plain.adapterName);
  EXPECT_FALSE(parseBatchArguments({"--adapter", "ega", "A.IN"}, plain, error));
}

TEST(BatchPlotFiles, NamedAfterTheMissionAndNumberedInTheMiddleOfARun) {
  const struct {
    const char* mission;
    int number;
    const char *png, *picture, *parameters;
  } cases[] = {
      {"LEO40.IN", 0, "LEO40.PNG", "LEO40.PIC", "LEO40.PAR"},
      {"LEO40.IN", 1, "LEO40_1.PNG", "LEO40_1.PIC", "LEO40_1.PAR"},
      {"missions/decay.in", 12, "decay_12.PNG", "decay_12.PIC", "decay_12.PAR"},
      {"PLAIN", 0, "PLAIN.PNG", "PLAIN.PIC", "PLAIN.PAR"},
  };
  for (const auto& c : cases) {
    const BatchPlotFiles f = batchPlotFiles(c.mission, c.number);
    EXPECT_EQ(f.png, c.png);
    EXPECT_EQ(f.picture, c.picture);
    EXPECT_EQ(f.parameters, c.parameters);
  }
}

// Keys that come only when the program waits for one: the run's Esc polls
// see none (a user who does not touch the keyboard while it runs), except
// the keys given for polls (the summary pages' prompt polls for C).
class KeysWhenWaiting : public KeySource {
 public:
  void forPoll(std::string_view text) { add(text, true); }
  void forWait(std::string_view text) { add(text, false); }
  std::optional<KeyEvent> pollKey() override {
    if (keys_.empty() || !keys_.front().second) return std::nullopt;
    return next();
  }
  KeyEvent waitKey() override {
    if (keys_.empty()) throw KeyScriptExhausted();
    return next();
  }
  bool shiftHeld() const override { return false; }
  bool ctrlHeld() const override { return false; }
  void discardWaiting() override {}
  std::size_t remaining() const { return keys_.size(); }

 private:
  void add(std::string_view text, bool poll) {
    for (unsigned char c : text) keys_.push_back({KeyEvent{static_cast<std::int16_t>(c), false, false}, poll});
  }
  KeyEvent next() {
    const KeyEvent e = keys_.front().first;
    keys_.pop_front();
    return e;
  }
  std::deque<std::pair<KeyEvent, bool>> keys_;
};

// What the user saw: each graphics screen shown (its title row and its
// last row), and the first text screen after it (the banner's name on row 6).
class ScreensSeen : public Presenter {
 public:
  void present(const TextScreen& screen, const Framebuffer& fb, bool force) override {
    const bool graphics = screen.graphicsMode != GraphicsMode::none;
    if (graphics && force && (seen.empty() || seen.back().rfind("plot", 0) != 0)) {
      seen.push_back("plot " + trimmed(rowText(screen, 1)) + " / " + trimmed(rowText(screen, screen.rows)) +
                     " / mode " + std::to_string(graphicsModeNumber(fb.mode)));
    } else if (!graphics && !seen.empty() && seen.back().rfind("plot", 0) == 0) {
      seen.push_back("text " + textAt(screen, 6, 34, 12));
    }
  }
  void suspend() override {}
  void resume() override {}
  std::vector<std::string> seen;

 private:
  static std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
  }
};

class RunPlotWiringTest : public ScratchFolderTest {};

TEST_F(RunPlotWiringTest, MenuRunShowsThePlotOfAFullLogUntilEscAndGoesOnToTheEnd) {
  KeysWhenWaiting keys;
  ManualClock clock(0.0, 1.0);
  ScreensSeen screens;
  Console console(keys, clock, screens);
  ProgramContext context(console);
  // 0.25 days at 0.1 minutes: 3601 points, so the log fills once.
  context.settings = twoBodySettings(0.25, 0.1);
  context.settings.plotsEnabled = true;
  context.settings.plotQuantity = PlotQuantity::positionMagnitude;
  context.osculatingElements = initialElements(7000.0, 0.01, 51.6, 30, 45, 10);
  keys.forPoll("CC");          // the two pages of the initial summary
  keys.forWait("x\x1b");       // the plot of the full log: x is typed on it, Esc leaves it
  keys.forWait("\x1b");        // the end-of-run plot
  runPropagation(context);

  EXPECT_EQ(keys.remaining(), 0u);
  const std::vector<std::string> expected = {
      // the graphics session on the plot: its help lines on the last two rows
      "plot Position Magnitude vs Time / Fast Cursor Mode = [PgUp]  [PgDn]  [Shift]+arrow keys  [Home]  [End] / mode 12",
      "text Program TAVO",  // the run screen again, and the run goes on
      "plot Position Magnitude vs Time / Fast Cursor Mode = [PgUp]  [PgDn]  [Shift]+arrow keys  [Home]  [End] / mode 12",
  };
  EXPECT_EQ(screens.seen, expected);
  EXPECT_EQ(fileLines("T1.OUT").size(), 3u + 3601u);
  EXPECT_EQ(context.plotLog.plotPointCount, 3601 - 1999);
  EXPECT_EQ(context.graphics.graphicsOpen, 0);
  EXPECT_EQ(console.framebuffer.mode, GraphicsMode::none);
  EXPECT_EQ(console.screen.rows, 25);
}

TEST_F(RunPlotWiringTest, BatchPictureDecodesToTheScreenAndItsParameterLineIsExact) {
  const struct {
    DisplayAdapter adapter;
    const char* parameters;
    std::size_t pngWidth, pngHeight;
  } cases[] = {
      {DisplayAdapter::vgaColour, "0,1,390,400,16,8,12\r\n", 640, 480},
      {DisplayAdapter::hercules, "0,1,390,400,14,9,3\r\n", 720, 348},
      {DisplayAdapter::cga, "0,1,390,400,8,8,2\r\n", 640, 200},
  };
  const PlotLog log = logOf({{0.0f, 400.0f}, {0.5f, 395.0f}, {1.0f, 390.0f}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    HeadlessConsole headless;
    headless.console.adapter = c.adapter;
    RunSettings settings;
    settings.plotsEnabled = true;
    settings.plotQuantity = PlotQuantity::positionMagnitude;
    const MissionPlan plan = planMission("KNOWN.IN", settings, 0.0, true, {});
    MissionOutputFiles files(plan, {});
    ASSERT_FALSE(files.prepare());
    BatchPlotWriter writer("KNOWN.IN", plotPlanOf(settings), forceModelsOf(settings, 0.0), files);
    writer.hook(headless.console)(log);
    std::vector<PlannedFile> placed;
    std::vector<std::string> failures;
    files.putInPlace(placed, failures);
    std::vector<std::string> names;
    for (const PlannedFile& f : placed) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"KNOWN.PNG", "KNOWN.PIC", "KNOWN.PAR"}));
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(readWholeFile("KNOWN.PAR"), c.parameters);

    // The same plot once more, as the screen shows it.
    HeadlessConsole again;
    again.console.adapter = c.adapter;
    GraphicsState state;
    Framebuffer shown;
    drawRunPlot(again.console, state, plotPlanOf(settings), forceModelsOf(settings, 0.0), log,
                [&](Console& console, GraphicsState&, std::string&) { shown = console.framebuffer; });
    const auto picture = readPictureFile("KNOWN.PIC");
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->truncated);
    Framebuffer decoded;
    ASSERT_TRUE(setGraphicsMode(decoded, shown.mode));
    loadDisplayMemoryImage(decoded, picture->image);
    const int lit = 15 & (shown.colours - 1);
    int drawn = 0;
    for (int y = 0; y < shown.height; ++y)
      for (int x = 0; x < shown.width; ++x) {
        const int expected = (pixelAt(shown, x, y) & 1) ? lit : 0;
        drawn += expected != 0;
        ASSERT_EQ(pixelAt(decoded, x, y), expected) << x << ", " << y;
      }
    EXPECT_GT(drawn, 3000);  // frame, grid, texts and curve

    const std::string png = readWholeFile("KNOWN.PNG");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    auto word = [&](std::size_t at) {
      std::size_t v = 0;
      for (std::size_t k = 0; k < 4; ++k) v = v * 256 + static_cast<unsigned char>(png[at + k]);
      return v;
    };
    EXPECT_EQ(word(16), c.pngWidth);
    EXPECT_EQ(word(20), c.pngHeight);
  }
}

// A batch mission from the short fixed-step mission of the kept tables.
class BatchPlotTest : public BatchFixture {
 protected:
  void writeMission(const std::string& name, std::vector<std::pair<int, std::string>> lines) {
    lines.emplace_back(missionLine::plotsEnabled, "YES");
    lines.emplace_back(missionLine::plotQuantity, "16");
    BatchFixture::writeMission(name, lines);
  }
  int run(std::vector<std::string> missions, bool plots = true) {
    BatchRequest request;
    request.missions = std::move(missions);
    request.writePlots = plots;
    return runRequest(request);
  }
  std::vector<std::string> outLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(BatchPlotTest, AFullLogGivesNumberedFilesAndTheRunGoesOnToTheEnd) {
  writeMission("FULL.IN", {{missionLine::printStepMinutes, "0.1"}});  // 0.25 days: 3601 points
  ASSERT_EQ(run({"FULL.IN"}), batchSucceeded) << err_.str();
  EXPECT_EQ(err_.str(), "");
  std::vector<std::string> lines = outLines();
  ASSERT_GE(lines.size(), 6u);
  const std::vector<std::string> plotLines(lines.end() - 6, lines.end());
  const std::vector<std::string> expected = {
      "FULL.IN: wrote FULL_1.PNG", "FULL.IN: wrote FULL_1.PIC", "FULL.IN: wrote FULL_1.PAR",
      "FULL.IN: wrote FULL.PNG",   "FULL.IN: wrote FULL.PIC",   "FULL.IN: wrote FULL.PAR",
  };
  EXPECT_EQ(plotLines, expected);
  EXPECT_FALSE(fs::exists("FULL_2.PNG"));
  // Every table holds the whole run.
  const std::string table = lines.front().substr(std::string("FULL.IN: wrote ").size());
  EXPECT_EQ(fileLines(table).size(), 3u + 3601u) << table;
  // The first plot spans points 1..2000 (0 to 199.9 minutes), the second
  // starts with the last of them and ends at 0.25 days.
  EXPECT_EQ(readWholeFile("FULL_1.PAR").substr(0, 6), "0,.15,");
  EXPECT_EQ(readWholeFile("FULL.PAR").substr(0, 7), ".1,.25,");
  for (const char* par : {"FULL_1.PAR", "FULL.PAR"}) {
    const std::string text = readWholeFile(par);
    EXPECT_EQ(text.substr(text.size() - 10), ",16,8,12\r\n") << par;
  }
  for (const char* pic : {"FULL_1.PIC", "FULL.PIC"}) {
    const auto contents = readPictureFile(pic);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->marker, 0xFD);
    EXPECT_EQ(contents->segment, 0xA000);
    EXPECT_EQ(contents->declaredLength, 38400);
    EXPECT_FALSE(contents->truncated);
  }
}

TEST_F(BatchPlotTest, NoPlotsOptionWritesNoPlotFiles) {
  writeMission("QUIET.IN", {});
  ASSERT_EQ(run({"QUIET.IN"}, false), batchSucceeded) << err_.str();
  EXPECT_EQ(out_.str().find(".P"), std::string::npos) << out_.str();
  for (const char* f : {"QUIET.PNG", "QUIET.PIC", "QUIET.PAR"}) EXPECT_FALSE(fs::exists(f)) << f;
}

TEST_F(BatchPlotTest, PlotFilesNeverTakeTheNameOfAFileOfTheBatch) {
  // A table named as the plot would be.
  writeMission("TAB.IN", {{missionLine::outputFileName(1), "tab.png"}});
  EXPECT_EQ(run({"TAB.IN"}), batchUsageError);
  EXPECT_EQ(err_.str(),
            "tavo run: TAB.IN: the plot file \"TAB.PNG\" is output file 1 of TAB.IN; it would overwrite it; "
            "nothing was run\n");
  EXPECT_FALSE(fs::exists("tab.png"));
  // The mission file itself.
  writeMission("SELF.PIC", {});
  const std::string mission = readWholeFile("SELF.PIC");
  EXPECT_EQ(run({"SELF.PIC"}), batchUsageError);
  EXPECT_NE(err_.str().find("the plot file \"SELF.PIC\" is the mission file SELF.PIC"), std::string::npos) << err_.str();
  EXPECT_EQ(readWholeFile("SELF.PIC"), mission);
  // Two missions of the same name in two folders.
  fs::create_directories("a");
  fs::create_directories("b");
  writeMission("a/TWIN.IN", {});
  writeMission("b/TWIN.IN", outputs("B"));
  EXPECT_EQ(run({"a/TWIN.IN", "b/TWIN.IN"}), batchUsageError);
  EXPECT_NE(err_.str().find("a/TWIN.IN and b/TWIN.IN would both write TWIN.PNG"), std::string::npos)
      << err_.str();
  // Without plots they run.
  EXPECT_EQ(run({"a/TWIN.IN", "b/TWIN.IN"}, false), batchSucceeded) << err_.str();
  EXPECT_EQ(run({"TAB.IN"}, false), batchSucceeded) << err_.str();
}

}  // namespace
}  // namespace tavo
