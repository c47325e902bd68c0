// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "RunBinding.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <variant>

#include "MissionBinding.hpp"
#include "ProgramCalls.hpp"
#include "RunControl.hpp"
#include "astro/Calendar.hpp"
#include "exports/EphemerisRecorder.hpp"
#include "frames/FrameRotations.hpp"
#include "input/MissionTimes.hpp"
#include "mission/ModelSet.hpp"
#include "quantities/OutputTableKinds.hpp"
#include "reports/OutputTables.hpp"
#include "scripting/ScriptRun.hpp"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace tavo::python {

namespace {

// One run of a mission, kept whole.
struct Run {
  // Shared and const: copying a Run, as when one is attached to a RunError, copies the pointer and
  // not the recorded points.
  std::shared_ptr<const ScriptRun> run;
  std::string missionName;  // as the script named its file

  const RunRecording& recording() const { return run->points(); }
  bool eventMode() const { return run->models.events.eventMode; }
  // The rows of the tables: in fixed-step mode the epoch, then every print time.
  std::size_t rowCount() const {
    // With an epoch and 3 print times a fixed-step run has 4 rows. In event mode the epoch is left
    // out, and the same 3 points give 3 rows.
    const std::size_t epoch = !eventMode() && recording().epoch() ? 1 : 0;
    return epoch + recording().points().size();
  }
  // Needs k below rowCount(), which is not checked here. With an epoch row, k = 0 is the epoch and
  // k = 3 is points()[2]; without one, k indexes the points directly.
  const RecordedPoint& row(std::size_t k) const {
    if (!eventMode() && recording().epoch()) return k == 0 ? *recording().epoch() : recording().points()[k - 1];
    return recording().points()[k];
  }
  // The difference is the number of rows ahead of the first point, 0 or 1. Point 2 is row 3 when
  // the epoch has a row, otherwise row 2.
  std::size_t rowOfPoint(std::size_t point) const { return point + (rowCount() - recording().points().size()); }
};

const char* endName(RunEnd end) {
  switch (end) {
    case RunEnd::finalTime: return "final time";
    case RunEnd::aborted: return "stopped";
    case RunEnd::notStarted: return "not started";
    case RunEnd::reachedGround: return "reached ground";
    case RunEnd::failed: return "failed";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new one is not handled.
  return "failed";
}

// The model set of a run, its Earth orientation file read once for every
// run that names it (again when the file changes).
ModelChoice modelChoice(const std::string& models, const std::optional<std::string>& eop) {
  // Guards the map below. It is not held across inProgram: a thread holding it while waiting for
  // the GIL could block for good against one that holds the GIL and waits for the mutex.
  static std::mutex mutex;
  static std::map<std::string, std::pair<fs::file_time_type, ModelChoice>> read;
  const std::string setting = "models=\"" + models + "\"";
  std::error_code ec;
  // The absolute path is the key, so the same relative name used from two working folders does not
  // share an entry.
  const std::string key = eop ? fs::absolute(*eop, ec).string() : std::string();
  if (eop && models == "modern") {
    const fs::file_time_type changed = fs::last_write_time(*eop, ec);
    std::lock_guard lock(mutex);
    // A kept choice serves only when the file's time could be read and equals the one stored with
    // it. Otherwise the file is read again below and the entry replaced.
    if (auto known = read.find(key); !ec && known != read.end() && known->second.first == changed) {
      return known->second.second;
    }
  }
  // The result is either the choice or a message. The message becomes a ValueError only after
  // inProgram has returned, when the GIL is held again.
  const std::variant<ModelChoice, std::string> choice =
      inProgram([&] { return modelChoiceOf(models, setting, eop, "eop=\"" + eop.value_or("") + "\""); });
  if (auto* error = std::get_if<std::string>(&choice)) throw py::value_error(*error);
  const ModelChoice& chosen = std::get<ModelChoice>(choice);
  if (eop) {
    // When the time cannot be read, nothing is stored and the next call reads the file anew.
    const fs::file_time_type changed = fs::last_write_time(*eop, ec);
    std::lock_guard lock(mutex);
    if (!ec) read[key] = {changed, chosen};
  }
  return chosen;
}

// Settles the models first, so a wrong setting raises before the run begins, then integrates with
// the GIL released and wraps the outcome in a Run. Only a failed end raises; a stopped or not
// started run is returned like a finished one, and the script tells them apart by its end
// property.
Run runMission(const Mission& mission, const std::string& models, const std::optional<std::string>& eop,
               const py::object& progress) {
  const ModelChoice choice = modelChoice(models, eop);
  const MissionTimes times = missionTimesOf(mission.read.settings);
  // The hooks below hold a reference to this object, so it must outlive the call to
  // runScriptMission. That call runs without the GIL, and so do the hooks when it calls them on
  // this thread.
  RunControl control(progress, times.epochTime, times.finalTime);
  ScriptRunHooks hooks;
  hooks.stepAccepted = [&control](double t) { control.stepAccepted(t); };
  hooks.stopNow = [&control] { return control.stopNow(); };
  std::unique_ptr<ScriptRun> run = inProgram([&] { return runScriptMission(mission.read, packageDataPath(), choice, hooks); });
  const RunEnd end = run->result.end;
  // True goes only with the two ends that count as complete, the final time and the ground. It is
  // called before a failed run raises, so control is finished on that path too.
  control.finish(end == RunEnd::finalTime || end == RunEnd::reachedGround);
  Run result{std::move(run), mission.name};
  // py::cast copies the Run, and the copy shares the same recording, so the script can still read
  // the rows reached before the failure from the exception's run.
  if (end == RunEnd::failed) raiseRunError(result.run->result.message, py::cast(result));
  return result;
}

// Times relative to the epoch, one per row: with epochTime 3600, a row recorded at t = 3660 gives
// 60. The rows match those of statesOf and tableOf index by index.
py::array_t<double> timesOf(const Run& run) {
  const std::size_t n = run.rowCount();
  py::array_t<double> times(static_cast<py::ssize_t>(n));
  // Unchecked access does no bounds test, so the loop must stay within the n the array was made
  // with.
  auto out = times.mutable_unchecked<1>();
  const double epochTime = run.run->models.output.epochTime;
  for (std::size_t k = 0; k < n; ++k) out(static_cast<py::ssize_t>(k)) = run.row(k).t - epochTime;
  return times;
}

// An array of shape (n, 6), one recorded state per row, copied out so that the array does not
// depend on the Run's lifetime.
py::array_t<double> statesOf(const Run& run) {
  const std::size_t n = run.rowCount();
  py::array_t<double> states({static_cast<py::ssize_t>(n), py::ssize_t{6}});
  auto out = states.mutable_unchecked<2>();
  for (std::size_t k = 0; k < n; ++k) {
    for (int i = 0; i < 6; ++i) out(static_cast<py::ssize_t>(k), i) = run.row(k).state[static_cast<std::size_t>(i)];
  }
  return states;
}

// (row, text, falling) of every reported event.
py::list eventsOf(const Run& run) {
  py::list events;
  for (const RecordedEvent& e : run.recording().events()) {
    events.append(py::make_tuple(run.rowOfPoint(e.point), e.text, e.falling));
  }
  return events;
}

// Table number (1..6) of a run: (its name, the values of its columns in its
// units (N, k), the columns' names and units, the days since the epoch
// first, and the event texts of its rows when they carry them, else None).
py::tuple tableOf(const Run& run, int number) {
  // Checked before the cast, since a number outside the range would make an OutputTable value that
  // names no table.
  if (number < 1 || number > outputTableCount) throw py::value_error("a table number is 1 to 6");
  const OutputTable table = static_cast<OutputTable>(number);
  const OutputTableKind& kind = outputTableKind(table);
  const RunModels& models = run.run->models;
  // The time column leads both lists, so column c of the table's own lies at c + 1 in the names,
  // the units and the values. A table with 3 columns of its own gives arrays 4 wide.
  std::vector<std::string> names{std::string(timeColumn.name)}, units{std::string(timeColumn.unit)};
  for (const TableColumn& column : kind.columns) {
    names.emplace_back(column.name);
    units.emplace_back(column.unit);
  }
  const std::size_t n = run.rowCount();
  py::array_t<double> values({static_cast<py::ssize_t>(n), static_cast<py::ssize_t>(names.size())});
  auto out = values.mutable_unchecked<2>();
  // Decided once for the whole run, so the event list has either one text for every row or is
  // replaced by None.
  const bool withEvents = hasEventColumn(kind, models.events.eventMode, models.events.code);
  py::list events;
  for (std::size_t k = 0; k < n; ++k) {
    const RecordedPoint& p = run.row(k);
    const auto row = static_cast<py::ssize_t>(k);
    out(row, 0) = daysSinceEpoch(p.t, models.output.epochTime);
    // The values are computed here from the recorded point and the run's models. They must be no
    // more than kind.columns, because the writes below are unchecked and the array's width came
    // from that list.
    const std::vector<double> columns = outputColumnValues(table, models, run.recording().reported(p), p.geometry);
    for (std::size_t c = 0; c < columns.size(); ++c) out(row, static_cast<py::ssize_t>(c + 1)) = columns[c];
    if (withEvents) events.append(kind.eventText(p.geometry));
  }
  return py::make_tuple(std::string(kind.name), values, names, units,
                        withEvents ? py::object(events) : py::object(py::none()));
}

// Does nothing on success. It raises a Python exception, so it takes the result of inProgram and
// is not called within it. The files finished before the failure go along in the exception's
// written list.
void throwWritingFailure(const ScriptWriting& writing) {
  if (writing.failure) raiseOutputError(*writing.failure, writing.written);
}

// Frame and step are checked before the path is converted or the program called, so a refused
// argument leaves the file at path untouched.
void writeOem(const Run& run, const py::object& path, const std::string& frameName, std::optional<double> step,
              std::optional<std::string> objectId) {
  const std::optional<ExchangeFrame> frame = exchangeFrameNamed(frameName);
  if (!frame) throw py::value_error("frame must be \"GCRF\", \"EME2000\" or \"TOD\", found \"" + frameName + "\"");
  // Written as a negated comparison so that NaN is refused too: NaN >= minimum is false, while a
  // plain "less than" test would let it through. An absent step skips the check and is passed on
  // as absent.
  if (step && !(*step >= minimumEphemerisStep)) {
    throw py::value_error("step must be at least 0.001 s (a state every millisecond), found " + std::to_string(*step));
  }
  OemOptions options;
  options.frame = *frame;
  // The identity is built from the mission's name as the script gave it, together with the object
  // id, which may be absent.
  options.identity = oemIdentityOf(run.missionName, objectId);
  const std::string name = pathText(path);
  throwWritingFailure(inProgram([&] { return writeScriptOem(*run.run, name, options, step); }));
}

}  // namespace

void defineRun(py::module_& m) {
  py::class_<Run>(m, "Run")
      .def_property_readonly("times", &timesOf)
      .def_property_readonly("states", &statesOf)
      .def_property_readonly("events", &eventsOf)
      .def("table", &tableOf, py::arg("number"))
      .def_property_readonly("end", [](const Run& run) { return endName(run.run->result.end); })
      .def_property_readonly("message", [](const Run& run) { return pythonText(run.run->result.message); })
      .def_property_readonly("warnings", [](const Run& run) { return pythonTexts(run.run->warnings); })
      .def_property_readonly("event_mode", &Run::eventMode)
      .def_property_readonly("models", [](const Run& run) { return run.run->models.modelSet; })
      .def_property_readonly("event_code", [](const Run& run) { return static_cast<int>(run.run->models.events.code); })
      .def_property_readonly("derivative_evaluations", [](const Run& run) { return run.run->result.derivativeEvaluations; })
      .def_property_readonly("accepted_steps", [](const Run& run) { return run.run->result.acceptedSteps; })
      .def_property_readonly("rejected_steps", [](const Run& run) { return run.run->result.rejectedSteps; })
      .def_property_readonly("epoch", [](const Run& run) {
        // The calendar date of 0 h of the epoch date and the seconds after it.
        const OutputPlan& plan = run.run->models.output;
        const CalendarDate date = calendarDate(plan.julianDate0);
        return py::make_tuple(date.year, date.month, date.day, plan.epochTime, plan.julianDate0);
      })
      .def("write_tables", [](const Run& run) {
        // The list of files is returned only when all went well; after a failure the same list
        // reaches the script through the OutputError.
        const ScriptWriting writing = inProgram([&] { return writeScriptTables(*run.run); });
        throwWritingFailure(writing);
        return pythonTexts(writing.written);
      })
      .def("write_oem", &writeOem, py::arg("path"), py::arg("frame") = "GCRF", py::arg("step") = py::none(),
           py::arg("object_id") = py::none())
      .def_property_readonly("event_summary_text", [](const Run& run) {
        // Filled by reference inside the call, and returned only once the failure check has
        // passed.
        std::string text;
        throwWritingFailure(inProgram([&] { return eventSummaryText(*run.run, text); }));
        return text;
      })
      .def("write_events", [](const Run& run, const py::object& path) {
        // Converted while the GIL is still held, as os.fsencode is a Python call; the lambda below
        // then uses only the finished string.
        const std::string name = pathText(path);
        throwWritingFailure(inProgram([&] { return writeScriptEventSummaries(*run.run, name); }));
      }, py::arg("path"));

  // With the mission alone, a run takes the "classic" models and no Earth orientation file, so
  // modelChoice neither looks in its map nor adds to it.
  m.def("run", &runMission, py::arg("mission"), py::arg("models") = "classic", py::arg("eop") = py::none(),
        py::arg("progress") = py::none());
}

}  // namespace tavo::python
