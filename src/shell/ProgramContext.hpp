#pragma once
// What lives for the whole interactive program (and for one batch mission):
// the console, the mission settings, the gravity field, the element records,
// the printer configuration and the abort flag. Created zeroed at start-up
// and passed by reference; other subsystems add their program-wide records
// here.

#include <string>
#include <vector>

#include "console/PrinterConfig.hpp"
#include "dosfiles/DataPath.hpp"
#include "dynamics/AtmosphereTable.hpp"
#include "graphics/GraphicsState.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/RunSettings.hpp"
#include "mission/ModelSet.hpp"
#include "orbit/OrbitalElements.hpp"
#include "platform/Console.hpp"
#include "reports/OutputTables.hpp"
#include "reports/PlotLog.hpp"
#include "reports/SummaryScreen.hpp"

namespace tavo {

struct ProgramContext {
  explicit ProgramContext(Console& c) : console(c) {}

  Console& console;
  // Where data files are looked for (ATMOS76.DAT, PRINTER.DAT, gravity files).
  DataPath dataPath = programDataPath();
  RunSettings settings;
  // The tables and j2 of the last gravity file read (kept when a mission's
  // gravity file is not found).
  GravityField gravity;
  OrbitalElements osculatingElements;
  OrbitalElements meanElements;
  // The U.S. 1976 density table loaded at start-up (zero when ATMOS76.DAT is
  // missing or faulty); shared by every run.
  AtmosphereTable atmosphere;
  PrinterConfig printerConfig;
  // The printer-configuration fault last shown on the menu, so that the same
  // fault is reported once and not at every menu display; empty after a good
  // reading.
  std::string printerConfigNotice;
  // Set by Esc inside the integrator, read by the run driver, cleared by the
  // menu loop before every menu display that follows a run.
  bool abortRequested = false;
  // The files the mission read for its run, which its tables must not
  // overwrite (set when the mission is read).
  std::vector<FileRead> filesRead;
  // The plot points of the last run (the interactive plotter refills it).
  PlotLog plotLog;
  // The periods of the last closed orbit shown by a summary.
  SummaryMemory summaryMemory;
  GraphicsState graphics;  // the graphics screen and the axes of the plot being drawn
  // The model set of every run (TAVO_MODELS; batch: --models=, --eop=).
  ModelChoice models;
};

}  // namespace tavo
