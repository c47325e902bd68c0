#pragma once
// The run's states as a CCSDS Orbit Ephemeris Message, version 2.0, in its
// keyword = value form (KVN): a header (CCSDS_OEM_VERS, CREATION_DATE,
// ORIGINATOR), one metadata block and one state line per output point,
// "EPOCH X Y Z X_DOT Y_DOT Z_DOT" in km and km/s with 17 significant digits
// (a double read back from them is the one written).
//
// The states are those of the run's output points: in fixed-step mode the
// epoch and every print time (the rows of the tables), in event mode the
// reported events. The frame is the program's inertial frame, the true
// equator and equinox of date (REF_FRAME = TOD), in universal time
// (TIME_SYSTEM = UTC). START_TIME and STOP_TIME are the first and the last
// state written: the file gives the run's planned span at first and is
// mended when the run ends, also after a stop, so that it always describes
// the states it holds. No two states have one time: a run stopped just after
// an output point reports that time again, and the state is written once.

#include <string>

#include "exports/ExportFile.hpp"
#include "propagation/Propagation.hpp"

namespace tavo {

struct OemIdentity {
  std::string objectName;    // OBJECT_NAME: the mission file's name without its folder and extension
  std::string objectId;      // OBJECT_ID
  std::string originator;    // ORIGINATOR
  std::string creationDate;  // CREATION_DATE, ISO text (creationTimeText)
};

class OemExport : public RunObserver {
 public:
  OemExport(std::string path, OemIdentity identity, const OutputPlan& plan, bool eventMode);
  // The message goes into this open file (see ExportFile::writeInto).
  void writeInto(std::FILE* file) { file_.writeInto(file); }

  std::optional<std::string> openingOutputs(const RunPoint& epoch) override;
  std::optional<std::string> outputPoint(const RunPoint& point, bool lastPrintTime) override;
  void runEnded(RunEnd end, const std::string& message) override;

  // Whether the file was written whole (opened, every state, closed).
  bool written() const { return opened_ && failure_.empty(); }
  // The failure that spoiled the file, if any (said also to the run).
  const std::string& failure() const { return failure_; }
  const std::string& path() const { return file_.path(); }
  long statesWritten() const { return states_; }

 private:
  std::optional<std::string> fail(std::optional<std::string> error);
  std::optional<std::string> writeState(double t, const StateVector& x);

  ExportFile file_;
  OemIdentity identity_;
  OutputPlan plan_;
  bool eventMode_;
  bool opened_ = false;
  long startOffset_ = 0, stopOffset_ = 0;  // of the START_TIME and STOP_TIME values
  double firstTime_ = 0.0, lastTime_ = 0.0;
  long states_ = 0;
  std::string failure_;
};

// The KVN text of one state line (without its line end).
std::string oemStateLine(const std::string& epochText, const StateVector& x);

}  // namespace tavo
