// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "exports/OemExport.hpp"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "exports/ExportTimes.hpp"
#include "input/InputError.hpp"

namespace tavo {

namespace {

// Turns a run into an orbit ephemeris message. OemExport follows the run: it refuses unsuitable
// runs and opens the file at the start, passes output points to its recorder, and calls writeOem
// only at the end, because the metadata ahead of the states needs the last state's time and the
// interpolation choice. Refusals are sentence fragments that the caller completes with the file's
// name, while failures are whole sentences. OemExport keeps the first failure, and after it
// records no more points and writes no message.
constexpr int epochDecimals = 6;  // microseconds

std::string noUtcFailure(const std::string& path) {
  return "The ephemeris file \"" + shownFileName(path) +
         "\" needs UTC dates, from 1960 to the year 9999, and this run leaves them.";
}

std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Paragraphs as COMMENT lines of at most 80 characters, broken at spaces.
std::string commentLines(const std::vector<std::string>& paragraphs) {
  constexpr std::size_t width = 80 - 8;  // after "COMMENT "
  std::string c;
  for (const std::string& p : paragraphs) {
    std::size_t start = 0;
    while (start < p.size()) {
      std::size_t end = p.size();
      if (end - start > width) {
        // The search starts one past the last column, so a space just after 72 characters still
        // allows a full line. A word with no space to break at is cut at 72, which also keeps the
        // loop moving forward.
        end = p.rfind(' ', start + width);
        if (end == std::string::npos || end <= start) end = start + width;
      }
      c += "COMMENT " + p.substr(start, end - start) + "\n";
      // The space at the break is dropped, so the next line does not begin with it.
      start = end < p.size() && p[end] == ' ' ? end + 1 : end;
    }
  }
  return c;
}

// The comments on the frame, the states and their interpolation.
std::string metadataComments(const RunEphemeris& e, ExchangeFrame frame, const std::string& frameInstant) {
  std::vector<std::string> p;
  // The wording follows the same choice as the rotation in writeOem: modern-model states start in
  // the GCRF, others in the run's own true equator and equinox. A change to one needs the same
  // change in the other.
  if (e.gcrf) {
    p.push_back(std::string("The run had the modern models: TT, the GCRF, the IAU 2006/2000A Earth orientation, the "
                            "Sun and Moon of ERFA") +
                (frame == ExchangeFrame::gcrf
                     ? "; the states are the run's own."
                     : "; the states are rotated from the GCRF into " +
                           std::string(frame == ExchangeFrame::eme2000
                                           ? "EME2000 through the true equator and equinox of " + frameInstant +
                                                 " UTC (IAU 2006/2000A there, IAU 1976/1980 back)."
                                           : "the true equator and equinox of REF_FRAME_EPOCH, held fixed "
                                             "(IAU 2006/2000A).")));
  } else if (frame == ExchangeFrame::trueOfDate) {
    p.push_back("The run's inertial frame: the true equator and equinox of REF_FRAME_EPOCH, held fixed for the "
                "whole run (not the frame of each state's date).");
  } else {
    p.push_back("The run's inertial frame is the true equator and equinox of " + frameInstant +
                " UTC, held fixed; the states are rotated from it into " +
                (frame == ExchangeFrame::gcrf ? "GCRF by IAU 2006/2000A" : "EME2000 by IAU 1976/1980") +
                " precession-nutation at that instant.");
  }
  const std::string source = e.eventMode ? "reported events" : "print times";
  p.push_back(e.step ? "States every " + formatted("%.6g", *e.step) + " s from the epoch, integrated from the run's " +
                           source + "."
                     : "States at the " + source + " of the run.");
  if (e.interpolation) {
    const InterpolationChoice& i = *e.interpolation;
    // The errors are in km and km/s: 0.00025 km is written as 0.2500 m, and 0.000002 km/s as
    // 2.0000 mm/s.
    const std::string error = formatted("%.4f m", i.worstPosition * 1000.0) + " and " +
                              formatted("%.4f mm/s", i.worstVelocity * 1e6);
    // The sentence is put together from parts: within the bound it states the error reached,
    // otherwise it gives the nearest degree's error and advises a shorter step. The useable span
    // is named only when writeOem also writes its keywords, so both test useableFirst > 0.
    p.push_back("Lagrange interpolation of degree " + std::to_string(i.degree) +
                (i.withinBound ? " is within " + error + " of" : ", the nearest there is, is " + error + " off") +
                " the integrated orbit at the midpoints between the states" +
                (i.useableFirst > 0 ? " from USEABLE_START_TIME to USEABLE_STOP_TIME." : ".") +
                (i.withinBound ? "" : " A shorter step between the states brings it within 1 m."));
  }
  return commentLines(p);
}

// A header value takes one "keyword = value" line, so a line break inside it would start another
// line of the message. Bytes outside 0x20 to 0x7e are refused, which excludes UTF-8 letters beyond
// ASCII too.
bool printableAscii(const std::string& text) {
  for (unsigned char ch : text) {
    if (ch < 0x20 || ch > 0x7e) return false;
  }
  // The empty test has to come first, since front() and back() are undefined on an empty string.
  return !text.empty() && text.front() != ' ' && text.back() != ' ';
}

}  // namespace

std::optional<std::string> oemValueRefusal(const char* keyword, const std::string& value) {
  if (printableAscii(value)) return std::nullopt;
  return std::string("the ephemeris header's ") + keyword +
         " must be printable ASCII without spaces at its ends, and " + quotedForMessage(value, 40) + " is not";
}

std::optional<std::string> oemIdentityRefusal(const OemIdentity& identity) {
  // Pointers spare copying the strings; the order here decides which keyword is named when several
  // values are bad.
  const std::pair<const char*, const std::string*> values[] = {{"OBJECT_NAME", &identity.objectName},
                                                               {"OBJECT_ID", &identity.objectId},
                                                               {"ORIGINATOR", &identity.originator},
                                                               {"CREATION_DATE", &identity.creationDate}};
  for (const auto& [key, value] : values) {
    if (auto refusal = oemValueRefusal(key, *value)) return refusal;
  }
  return std::nullopt;
}

OemIdentity oemIdentityOf(const std::string& missionName, const std::optional<std::string>& objectId) {
  OemIdentity identity;
  // Only the last extension goes: "runs/leo.v2.txt" gives "leo.v2".
  identity.objectName = std::filesystem::path(missionName).stem().string();
  identity.objectId = objectId.value_or(identity.objectName);
  identity.originator = "TAVO";
  identity.creationDate = creationTimeText();
  return identity;
}

std::optional<std::string> oemExportRefusal(const RunModels& models, const OemOptions& options,
                                            std::optional<double> step) {
  if (auto refusal = oemIdentityRefusal(options.identity)) return refusal;
  if (auto refusal = ephemerisRefusal(models.events.eventMode, step)) return refusal;
  const OutputPlan& plan = models.output;
  const auto clock = runUtcClock(plan.julianDate0);
  // Both ends of the span are tried at the precision the file is written with, so a run that
  // leaves UTC is refused before it starts, not after its last state.
  if (!clock || !isoUtcTextAt(*clock, plan.epochTime, epochDecimals) ||
      !isoUtcTextAt(*clock, plan.finalTime, epochDecimals)) {
    return std::string("its epochs need UTC dates, from 1960 to the year 9999, and this run leaves them");
  }
  // The count stays a double, so a tiny step gives a huge number to compare and not an integer
  // overflow. A day at 60 s counts as 1440.
  if (step && (plan.finalTime - plan.epochTime) / *step > maximumEphemerisStates) {
    return "a state every " + formatted("%g", *step) + " s would be " +
           formatted("%.3g", (plan.finalTime - plan.epochTime) / *step) + " states, above the " +
           formatted("%g", maximumEphemerisStates) + " an ephemeris holds";
  }
  return std::nullopt;
}

std::string oemStateLine(const std::string& epochText, const StateVector& x) {
  std::string line = epochText;
  char number[40];
  for (double value : x) {
    // Sixteen digits after the point make 17 significant ones: 7000.0 is written "
    // 7.0000000000000000e+03". The leading space separates the columns, and even a three-digit
    // exponent fits the buffer.
    std::snprintf(number, sizeof number, " %.16e", value);
    line += number;
  }
  return line;
}

// The identity, the states and the UTC labels of the first and last state are checked before
// anything is written, since this can be called with an ephemeris that never passed
// oemExportRefusal.
std::optional<std::string> writeOem(ExportFile& file, const RunEphemeris& e, const OemOptions& options) {
  if (auto refusal = oemIdentityRefusal(options.identity)) {
    return "The ephemeris file \"" + shownFileName(file.path()) + "\" is not written: " + *refusal + ".";
  }
  if (e.states.empty()) {
    return "The ephemeris file \"" + shownFileName(file.path()) + "\" has no state to write: the run gave none.";
  }
  const auto clock = runUtcClock(e.julianDate0);
  if (!clock) return noUtcFailure(file.path());
  auto label = [&clock](double t) { return isoUtcTextAt(*clock, t, epochDecimals, false); };
  // The frame's instant is simulation time 0, 0 h of the epoch date, and not the time of the first
  // state. START_TIME and STOP_TIME come from the ends of the list, which must therefore be in
  // time order.
  const auto frameInstant = label(0.0), start = label(e.states.front().t), stop = label(e.states.back().t);
  if (!frameInstant || !start || !stop) return noUtcFailure(file.path());

  // States without the modern models are already in the run's frame and need one rotation out of
  // it; GCRF states bound for another frame are first brought into the run's frame.
  const RunFrame runFrame(*clock);
  // The modern models' states are in the GCRF: as they are for GCRF, else
  // through the true equator and equinox of the frame's instant.
  const FrameRotation rotation = !e.gcrf ? runFrame.to(options.frame)
                                 : options.frame == ExchangeFrame::gcrf
                                     ? FrameRotation{}
                                     : runFrame.to(options.frame).after(runFrame.from(ExchangeFrame::gcrf));
  const OemIdentity& id = options.identity;
  std::string head = "CCSDS_OEM_VERS = 2.0\n";
  head += commentLines({"Written by TAVO " TAVO_VERSION " from the mission " + id.objectName + ".",
                        e.gcrf ? "Epochs are UTC with its leap seconds, as the run's output tables have them under "
                                 "the modern models."
                               : "Epochs are UTC with its leap seconds. The run's output tables keep the program's "
                                 "clock of 86400-second days: past a leap second their times read a second later."});
  head += "CREATION_DATE = " + id.creationDate + "\n";
  head += "ORIGINATOR = " + id.originator + "\n\n";
  head += "META_START\n";
  // The first 19 characters are the date and time to the second, as in "2024-03-01T00:00:00",
  // without the microseconds.
  head += metadataComments(e, options.frame, frameInstant->substr(0, 19));
  head += "OBJECT_NAME = " + id.objectName + "\n";
  head += "OBJECT_ID = " + id.objectId + "\n";
  head += "CENTER_NAME = EARTH\n";
  head += std::string("REF_FRAME = ") + exchangeFrameName(options.frame) + "\n";
  if (options.frame == ExchangeFrame::trueOfDate) head += "REF_FRAME_EPOCH = " + *frameInstant + "\n";
  head += "TIME_SYSTEM = UTC\n";
  head += "START_TIME = " + *start + "\n";
  const std::optional<InterpolationChoice>& i = e.interpolation;
  // An index of 0 means the useable span starts with the states, and the two keywords are left
  // out. The labels are dereferenced unchecked, which relies on these states lying between the
  // first and last, whose labels were checked above.
  if (i && i->useableFirst > 0) {
    head += "USEABLE_START_TIME = " + *label(e.states[i->useableFirst].t) + "\n";
    head += "USEABLE_STOP_TIME = " + *label(e.states[i->useableLast].t) + "\n";
  }
  head += "STOP_TIME = " + *stop + "\n";
  if (i) {
    head += "INTERPOLATION = LAGRANGE\n";
    head += "INTERPOLATION_DEGREE = " + std::to_string(i->degree) + "\n";
  }
  head += "META_STOP\n\n";

  // OemExport arrives with the file open since the start of the run; the overload that takes a
  // path arrives with it closed.
  if (!file.isOpen()) {
    if (auto error = file.open()) return error;
  }
  auto error = file.write(head);
  // The first failed write or missing label ends the loop, so no state is written after a gap.
  for (std::size_t k = 0; k < e.states.size() && !error; ++k) {
    const auto epoch = label(e.states[k].t);
    if (!epoch) {
      error = noUtcFailure(file.path());
      break;
    }
    error = file.write(oemStateLine(*epoch, rotation.apply(e.states[k].x)) + "\n");
  }
  // The file is closed after a failed write too; the earlier error is returned because it is the
  // cause, and the closing error only when all the writes succeeded.
  auto closing = file.close();
  return error ? error : closing;
}

std::optional<std::string> writeOem(const std::string& path, const RunEphemeris& ephemeris,
                                    const OemOptions& options) {
  ExportFile file(path, "The ephemeris file");
  return writeOem(file, ephemeris, options);
}

OemExport::OemExport(std::string path, OemOptions options, const RunModels& models, std::optional<double> step)
    : file_(std::move(path), "The ephemeris file"),
      options_(std::move(options)),
      models_(models),
      recorder_(models, step) {}

// Hands its argument back unchanged, so a caller can record and return an error in one expression.
// A later failure never replaces the first, and an empty optional records nothing.
std::optional<std::string> OemExport::fail(std::optional<std::string> error) {
  if (error && failure_.empty()) failure_ = *error;
  return error;
}

std::optional<std::string> OemExport::openingOutputs(const RunPoint& epoch) {
  // Checked before the file is opened, so a refused run neither creates nor empties the file at
  // the path.
  if (auto refusal = oemExportRefusal(models_, options_, recorder_.ephemeris().step)) {
    return fail("The ephemeris file \"" + shownFileName(file_.path()) + "\" is not written: " + *refusal + ".");
  }
  if (auto error = fail(file_.open())) return error;
  // Set only once the file is open: outputPoint and runEnded do nothing for a run refused earlier.
  // A recorder failure on the next line comes after it, so runEnded still closes the file.
  opened_ = true;
  return fail(recorder_.openingOutputs(epoch));
}

std::optional<std::string> OemExport::outputPoint(const RunPoint& point, bool lastPrintTime) {
  // A failure was already returned to the run when it happened; later points are skipped without
  // reporting it again.
  if (!opened_ || !failure_.empty()) return std::nullopt;
  return fail(recorder_.outputPoint(point, lastPrintTime));
}

void OemExport::runEnded(RunEnd end, const std::string& message) {
  if (!opened_) return;
  // The recorder must finish first, because writeOem reads the ephemeris it completes.
  recorder_.runEnded(end, message);
  ended_ = true;
  // Taken over before the test below, so that an ephemeris the recorder could not complete is not
  // written as a message.
  if (!recorder_.failure().empty()) fail(recorder_.failure());
  if (failure_.empty()) {
    fail(writeOem(file_, recorder_.ephemeris(), options_));
  } else {
    // The result is ignored because the failure already kept is the one to report.
    file_.close();
  }
}

}  // namespace tavo
