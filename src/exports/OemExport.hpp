// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The run's ephemeris as a CCSDS Orbit Ephemeris Message, version 2.0, in its
// keyword = value form (KVN): a header (CCSDS_OEM_VERS, CREATION_DATE,
// ORIGINATOR), one metadata block and one state line per state,
// "EPOCH X Y Z X_DOT Y_DOT Z_DOT" in km and km/s with 17 significant digits
// (a double read back from them is the one written).
//
// The states are those of the ephemeris (EphemerisRecorder: the output
// points, or a grid of its own), in a standard frame (FrameRotations.hpp:
// GCRF by default, EME2000, or the run's own frame as TOD with its instant in
// REF_FRAME_EPOCH). Epochs are UTC with its leap seconds (TIME_SYSTEM = UTC):
// the run's seconds counted from 0 h UTC of the epoch date as SI seconds, so
// a leap second inside the run is written 23:59:60 and later epochs keep
// their second. The run's output tables keep the program's own clock, whose
// days are all 86 400 s: the header says so. INTERPOLATION = LAGRANGE and
// INTERPOLATION_DEGREE are the least degree that is within 1 m of the
// integrated orbit at every midpoint between states (chooseInterpolation),
// USEABLE_START_TIME and USEABLE_STOP_TIME the span where its windows are
// centred (written when it is narrower than the states'), and a comment gives
// the error measured.
//
// Header values are printable ASCII, as the message's character set asks.
// A run stopped just after an output point reports that time again: the
// state is written once (EphemerisRecorder).

#include <optional>
#include <string>

#include "exports/EphemerisRecorder.hpp"
#include "exports/ExportFile.hpp"
#include "frames/FrameRotations.hpp"
#include "propagation/Propagation.hpp"

namespace tavo {

struct OemIdentity {
  std::string objectName;    // OBJECT_NAME: the mission file's name without its folder and extension
  std::string objectId;      // OBJECT_ID: the international designator when one is given
  std::string originator;    // ORIGINATOR
  std::string creationDate;  // CREATION_DATE, ISO text (creationTimeText)
};

// The identity of a run's message: OBJECT_NAME the mission file's name
// without its folder and extension, OBJECT_ID the designator given (else
// that name), ORIGINATOR TAVO, CREATION_DATE now (creationTimeText).
OemIdentity oemIdentityOf(const std::string& missionName, const std::optional<std::string>& objectId = {});

struct OemOptions {
  ExchangeFrame frame = ExchangeFrame::gcrf;
  OemIdentity identity;
};

// Why a header value cannot be written (empty, spaces at an end, or not
// printable ASCII), naming its keyword; nothing when it can.
std::optional<std::string> oemValueRefusal(const char* keyword, const std::string& value);
// The same for every value of the identity.
std::optional<std::string> oemIdentityRefusal(const OemIdentity& identity);

// Why a run of these models cannot have its ephemeris written with these
// options and step (EphemerisRecorder's): a header value, an event-mode run
// without a step, a run without UTC (before 1960, or past 9999), more states
// than maximumEphemerisStates; nothing when it can. What the run would refuse
// at its start, for a caller that plans before any run.
std::optional<std::string> oemExportRefusal(const RunModels& models, const OemOptions& options,
                                            std::optional<double> step);

// The KVN text of one state line (without its line end).
std::string oemStateLine(const std::string& epochText, const StateVector& x);

// Writes the message of an ephemeris whose run has ended into file, which is
// opened here unless it is open, and closed; the failure (naming the file)
// when the file cannot be written or the ephemeris has no state or no UTC.
std::optional<std::string> writeOem(ExportFile& file, const RunEphemeris& ephemeris, const OemOptions& options);
std::optional<std::string> writeOem(const std::string& path, const RunEphemeris& ephemeris,
                                    const OemOptions& options);

// The ephemeris of a run written as a message when the run ends. The file is
// created when the outputs are opened (a file that cannot be is a failure
// before anything is written); the run is refused there too when its dates
// have no UTC (before 1960) or no four-digit year.
class OemExport : public RunObserver {
 public:
  // step: EphemerisRecorder's; none: the output points.
  OemExport(std::string path, OemOptions options, const RunModels& models, std::optional<double> step = {});
  // The message goes into this open file (see ExportFile::writeInto).
  void writeInto(std::FILE* file) { file_.writeInto(file); }

  std::optional<std::string> openingOutputs(const RunPoint& epoch) override;
  std::optional<std::string> outputPoint(const RunPoint& point, bool lastPrintTime) override;
  void runEnded(RunEnd end, const std::string& message) override;

  // Whether the file was written whole (opened, every state, closed).
  bool written() const { return opened_ && ended_ && failure_.empty(); }
  // The failure that spoiled the file, if any (said also to the run).
  const std::string& failure() const { return failure_; }
  const std::string& path() const { return file_.path(); }
  long statesWritten() const { return written() ? static_cast<long>(recorder_.ephemeris().states.size()) : 0; }
  const RunEphemeris& ephemeris() const { return recorder_.ephemeris(); }

 private:
  std::optional<std::string> fail(std::optional<std::string> error);

  ExportFile file_;
  OemOptions options_;
  RunModels models_;
  EphemerisRecorder recorder_;
  bool opened_ = false, ended_ = false;
  std::string failure_;
};

}  // namespace tavo
