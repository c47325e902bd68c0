#pragma once
// Where the end-of-run plot goes: on the screen in the interactive program,
// into picture files beside the tables in batch mode.
//
// Both give the run driver its RunOptions::drawRunPlot, which the driver
// calls at the end of a run with plots (not after Esc) and at once when the
// plot log fills up; after a plot in the middle of a run the driver draws its
// run screen again and goes on.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/RunPlot.hpp"
#include "input/RunSettings.hpp"
#include "reports/PlotLog.hpp"
#include "shell/ProgramContext.hpp"

namespace tavo {

using RunPlotHook = std::function<void(const PlotLog&)>;

// The plot waits on the screen for Esc (other keys are ignored), with
// "[Esc] = quit" centred on the last text row.
void waitForEscapeOnPlot(Console& console, GraphicsState& state, std::string& pictureName);

// The graphics session on a finished plot, printing with the program's
// printer configuration.
RunPlotSession programGraphicsSession(ProgramContext& context);

// Menu action 4's plot: drawRunPlot on the program's console and graphics
// state with the mission's settings, the session on the finished plot (the
// graphics session unless another is given), and back to the text screen.
RunPlotHook interactiveRunPlot(ProgramContext& context);
RunPlotHook interactiveRunPlot(ProgramContext& context, RunPlotSession session);

// The files of one plot of a batch mission: plotNumber 0 is the end-of-run
// plot, MISSION.PNG, MISSION.PIC and MISSION.PAR, where MISSION is the
// mission file's name without its folder and extension; the plots drawn when
// the log fills up are numbered from 1: MISSION_1.PNG ... They are written
// into the current folder, beside the tables.
struct BatchPlotFiles {
  std::string png, picture, parameters;
};
BatchPlotFiles batchPlotFiles(const std::string& missionName, int plotNumber);

// Which names the plot files of a batch may not take, worked out before the
// batch runs: the missions' inputs (the mission file, its gravity file,
// ATMOS76.DAT, PRINTER.DAT) and output tables, and each plotting mission's
// end-of-run plot files, which belong to that mission.
struct BatchPlotMission {
  std::string name;  // as given on the command line
  const RunSettings* settings;
};
struct BatchPlotPlan {
  std::set<std::string> runFiles;               // identities of inputs and tables
  std::map<std::string, std::size_t> plotOwner;  // end-of-run plot file identity -> mission
  // One line each ("tavo run: ...; nothing was run") for an end-of-run plot
  // file that is one of the run files or is also another mission's.
  std::vector<std::string> collisions;
};
BatchPlotPlan planBatchPlots(const std::vector<BatchPlotMission>& missions);

// The plots of one batch mission: each is drawn on the mission's headless
// console and written as PNG and as a picture pair, never over a file of
// the plan that is not this mission's own plot.
class BatchPlotWriter {
 public:
  BatchPlotWriter(std::string missionName, std::size_t missionIndex, const BatchPlotPlan& plan)
      : missionName_(std::move(missionName)), missionIndex_(missionIndex), plan_(plan) {}

  // The run driver's hook for a mission's context. A log of 2000 points is a
  // plot in the middle of the run (the driver restarts the log after it, so
  // the end-of-run plot never has 2000 points) and gets the next number.
  RunPlotHook hook(ProgramContext& context);

  // The files written, in order.
  const std::vector<std::string>& written() const { return written_; }
  // One sentence for each file not written.
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  void writeFiles(Console& console, GraphicsState& state, const BatchPlotFiles& files);
  bool mayWrite(const std::string& file);

  std::string missionName_;
  std::size_t missionIndex_;
  const BatchPlotPlan& plan_;
  int midRunPlots_ = 0;
  std::vector<std::string> written_, failures_;
};

}  // namespace tavo
