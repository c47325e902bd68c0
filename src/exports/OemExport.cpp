#include "exports/OemExport.hpp"

#include <cstdio>

#include "exports/ExportTimes.hpp"

namespace tavo {

namespace {

constexpr int epochDecimals = 6;  // microseconds
// What the header says of the modern models.
constexpr const char* modernModelsNote =
    "GCRF, TT, IAU 2006/2000A Earth orientation, Sun and Moon of ERFA, true UTC labels";

}  // namespace

std::string oemStateLine(const std::string& epochText, const StateVector& x) {
  std::string line = epochText;
  char number[40];
  for (double value : x) {
    std::snprintf(number, sizeof number, " %.16e", value);
    line += number;
  }
  return line;
}

OemExport::OemExport(std::string path, OemIdentity identity, const OutputPlan& plan, bool eventMode)
    : file_(std::move(path), "The ephemeris file"), identity_(std::move(identity)), plan_(plan), eventMode_(eventMode) {}

std::optional<std::string> OemExport::fail(std::optional<std::string> error) {
  if (error && failure_.empty()) failure_ = *error;
  return error;
}

std::optional<std::string> OemExport::openingOutputs(const RunPoint& epoch) {
  // Every epoch of the file has the four-digit year the message's times need.
  if (!hasIsoYear(plan_, plan_.epochTime) || !hasIsoYear(plan_, plan_.finalTime)) {
    return fail("The ephemeris file \"" + file_.path() +
                "\" needs dates in the years 0000 to 9999, and this run leaves them.");
  }
  if (auto error = fail(file_.open())) return error;
  opened_ = true;
  const std::string start = isoTimeText(plan_, plan_.epochTime, epochDecimals);
  const std::string stop = isoTimeText(plan_, plan_.finalTime, epochDecimals);
  std::string head = "CCSDS_OEM_VERS = 2.0\n";
  head += "COMMENT Written by TAVO " TAVO_VERSION " from the mission " + identity_.objectName + "\n";
  if (plan_.celestial) {
    head += "COMMENT States at the " + std::string(eventMode_ ? "reported events" : "print times") +
            " of the run, under the modern models (" + modernModelsNote + ")\n";
  } else {
    head += "COMMENT States at the " + std::string(eventMode_ ? "reported events" : "print times") +
            " of the run, in the inertial frame of date\n";
  }
  head += "CREATION_DATE = " + identity_.creationDate + "\n";
  head += "ORIGINATOR = " + identity_.originator + "\n\n";
  head += "META_START\n";
  head += "OBJECT_NAME = " + identity_.objectName + "\n";
  head += "OBJECT_ID = " + identity_.objectId + "\n";
  head += "CENTER_NAME = EARTH\n";
  head += "REF_FRAME = " + std::string(plan_.celestial ? plan_.celestial->inertialFrameName() : "TOD") + "\n";
  head += "TIME_SYSTEM = UTC\n";
  head += "START_TIME = ";
  if (auto error = fail(file_.write(head))) return error;
  startOffset_ = file_.offset();
  if (auto error = fail(file_.write(start + "\nSTOP_TIME = "))) return error;
  stopOffset_ = file_.offset();
  if (auto error = fail(file_.write(stop + "\nMETA_STOP\n\n"))) return error;
  // Fixed-step mode reports the epoch as its first row.
  if (!eventMode_) return writeState(epoch.t, epoch.state);
  return std::nullopt;
}

std::optional<std::string> OemExport::writeState(double t, const StateVector& x) {
  if (!opened_ || !failure_.empty()) return std::nullopt;
  if (states_ > 0 && t == lastTime_) return std::nullopt;
  if (auto error = fail(file_.write(oemStateLine(isoTimeText(plan_, t, epochDecimals), x) + "\n"))) {
    return error;
  }
  if (states_ == 0) firstTime_ = t;
  lastTime_ = t;
  ++states_;
  return std::nullopt;
}

std::optional<std::string> OemExport::outputPoint(const RunPoint& point, bool) {
  return writeState(point.t, point.state);
}

void OemExport::runEnded(RunEnd, const std::string&) {
  if (!opened_) return;
  // The span of the states written (the same length of text: four-digit years).
  if (states_ > 0 && failure_.empty()) {
    fail(file_.overwriteAt(startOffset_, isoTimeText(plan_, firstTime_, epochDecimals)));
    fail(file_.overwriteAt(stopOffset_, isoTimeText(plan_, lastTime_, epochDecimals)));
  }
  fail(file_.close());
}

}  // namespace tavo
