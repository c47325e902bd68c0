// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The records of the interactive program and of one batch mission, in two
// parts: what reading a mission fills and its run reads (MissionRecords,
// all that a batch mission has), and what the menu keeps besides for the
// whole program (ProgramContext): the console, the data path, the start-up
// atmosphere table, the printer configuration, the abort flag, the plot log,
// the summary periods and the graphics state. Created zeroed and passed by
// reference.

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

struct MissionRecords {
  RunSettings settings;
  // The tables and j2 of the last gravity file read (kept when a mission's
  // gravity file is not found).
  GravityField gravity;
  OrbitalElements osculatingElements;
  OrbitalElements meanElements;
  // The files the mission read for its run, which its tables must not
  // overwrite (set when the mission is read).
  std::vector<FileRead> filesRead;
};

struct ProgramContext : MissionRecords {
  explicit ProgramContext(Console& c) : console(c) {}

  Console& console;
  // Where data files are looked for (ATMOS76.DAT, PRINTER.DAT, gravity files).
  DataPath dataPath = programDataPath();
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
  // The plot points of the last run (the interactive plotter refills it).
  PlotLog plotLog;
  // The periods of the last closed orbit shown by a summary.
  SummaryMemory summaryMemory;
  GraphicsState graphics;  // the graphics screen and the axes of the plot being drawn
  // The model set of every run (TAVO_MODELS; batch: --models=, --eop=).
  ModelChoice models;
};

}  // namespace tavo
