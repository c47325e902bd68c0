// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every file the missions of a batch will write, planned before anything is
// written: the tables, the plot files (of the end-of-run plot, and of the
// plots of a full plot log in the middle of the run, numbered from 1), the
// ephemeris message, the event summaries and the run record, each with its
// role. The plan is checked once, before anything runs, as files on disk
// (device and inode; a file not there yet by its folder and its name in any
// letter case) against every file the batch reads and every other planned
// file, of the same mission and of every other mission of the batch. The
// null device takes any number of files.
//
// Tables are then opened, checked and locked by the run itself (they are
// written row by row); the other files are held and written whole when the
// mission runs (MissionOutputFiles).

#include <optional>
#include <string>
#include <vector>

#include "input/RunSettings.hpp"
#include "outputs/TableFileOpening.hpp"
#include "reports/OutputTables.hpp"
#include "shell/BatchArguments.hpp"

namespace tavo {

enum class OutputRole { table, plotImage, picture, pictureParameters, ephemeris, eventSummary, runRecord };

struct PlannedFile {
  OutputRole role = OutputRole::table;
  // A table: its number 1..6; a plot file: its plot, 0 for the end-of-run
  // plot, n for the n-th plot of a full plot log.
  int number = 0;
  std::string name;  // as the mission or the command line gives it
  std::string path;  // where it is written: a table's DOS name in any letter case, the others as given
};

// How messages name a file of the role: "Output file 3", "the ephemeris file",
// "the plot file", ...
std::string roleSubject(const PlannedFile& file);
// How the run record names the role: "table 3", "ephemeris", "plot image", ...
std::string recordRole(const PlannedFile& file);

// The plot files of a batch mission's plot: number 0 is the end-of-run plot,
// MISSION.PNG, MISSION.PIC and MISSION.PAR, where MISSION is the mission
// file's name without its folder and extension; the plots drawn when the log
// fills up are numbered from 1: MISSION_1.PNG ... They are written into the
// current folder, beside the tables.
struct BatchPlotFiles {
  std::string png, picture, parameters;
};
BatchPlotFiles batchPlotFiles(const std::string& missionName, int plotNumber);
std::vector<PlannedFile> plotFilesOf(const std::string& missionName, int plotNumber);

// The files of one mission.
struct MissionPlan {
  std::string mission;             // as given
  std::vector<PlannedFile> files;  // its tables (1..6), end-of-run plot files, exports
  // The plots of a full plot log that the run may draw (from the number of
  // its output points): their files are MISSION_n.* for n = 1..numberedPlots.
  long numberedPlots = 0;
  const PlannedFile* find(OutputRole role) const;
};

// The plan of a mission read with these settings; intervals: the number of
// print or search intervals of its run (RunModels::intervalCount).
MissionPlan planMission(const std::string& missionName, const RunSettings& settings, double intervals,
                        bool writePlots, const ExportRequest& exports);

// What is wrong with the plan of a batch, one line each ("tavo run: ...;
// nothing was run"); empty when it may run. filesRead: what the batch reads
// (its missions, gravity files, ATMOS76.DAT, PRINTER.DAT).
std::vector<std::string> planRefusals(const std::vector<MissionPlan>& plans, const std::vector<FileRead>& filesRead);

// The keys of the files read that exist, for the checks of the run.
std::vector<FileKey> keysOf(const std::vector<FileRead>& filesRead);

}  // namespace tavo
