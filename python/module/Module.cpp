// The module _tavo: the program's mission reader, set-up, propagation, table
// writers and exports for the Python package `tavo` (python/tavo/), which
// wraps what is here in its own classes.

#include <dlfcn.h>
#include <locale.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <variant>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "RunControl.hpp"
#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "dosfiles/DataPath.hpp"
#include "exports/EphemerisRecorder.hpp"
#include "frames/FrameRotations.hpp"
#include "input/InputError.hpp"
#include "input/MissionTimes.hpp"
#include "mission/MissionSetup.hpp"
#include "mission/ModelSet.hpp"
#include "orbit/ElementConversions.hpp"
#include "outputs/ReplacedFile.hpp"
#include "quantities/OutputTableKinds.hpp"
#include "reports/OutputTables.hpp"
#include "scripting/ScriptRun.hpp"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace tavo::python {

namespace {

// The folder of this module, from where the system loaded it.
fs::path moduleFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&moduleFolder), &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code ec;
  const fs::path file = fs::canonical(info.dli_fname, ec);
  return ec ? fs::path() : file.parent_path();
}

// Gravity files and ATMOS76.DAT: the current folder, then the installed data
// folder share/tavo of the prefix the package lies in (or, for the build
// tree's package, the source tree's data/).
const DataPath& packageDataPath() {
  static const DataPath path = dataPathFrom(moduleFolder(), TAVO_DATA_DIR_FROM_PACKAGE);
  return path;
}

// The program writes and reads numbers as the C locale does (a decimal
// point), whatever locale the script has set (locale.setlocale with a
// comma locale would put commas into the ephemeris and the CSV): every
// call into it runs under the C locale in its own thread, and the
// thread's locale comes back after.
class CNumbers {
 public:
  CNumbers() : previous_(::uselocale(cLocale())) {}
  ~CNumbers() { ::uselocale(previous_); }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  static locale_t cLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
  }
  locale_t previous_;
};

// The package's exceptions (made once, kept for the life of the process).
struct Exceptions {
  PyObject* error = nullptr;         // tavo.Error
  PyObject* missionError = nullptr;  // tavo.MissionError(Error, ValueError)
  PyObject* runError = nullptr;      // tavo.RunError(Error, RuntimeError)
  PyObject* outputError = nullptr;   // tavo.OutputError(Error, OSError)
};
Exceptions exceptions;

PyObject* newException(const char* name, const char* doc, PyObject* bases) {
  PyObject* type = PyErr_NewExceptionWithDoc(name, doc, bases, nullptr);
  if (type == nullptr) throw py::error_already_set();
  return type;
}

// Text of the program for Python: file names are bytes, which need not be
// UTF-8; they come back as os.fsdecode gives them (surrogate escapes).
py::str pythonText(const std::string& text) {
  return py::reinterpret_steal<py::str>(PyUnicode_DecodeFSDefaultAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
}

py::list pythonTexts(const std::vector<std::string>& texts) {
  py::list list;
  for (const std::string& text : texts) list.append(pythonText(text));
  return list;
}

[[noreturn]] void raise(PyObject* type, const py::object& instance) {
  PyErr_SetObject(type, instance.ptr());
  throw py::error_already_set();
}

// MissionError with the reader's message and its parts.
[[noreturn]] void raiseMissionError(const InputError& error, const std::string& field = {}) {
  const std::string message = field.empty() ? error.message() : field + ": " + error.message();
  py::object instance = py::reinterpret_borrow<py::object>(exceptions.missionError)(pythonText(message));
  instance.attr("file") = pythonText(error.fileName);
  instance.attr("line") = error.lineNumber > 0 ? py::object(py::int_(error.lineNumber)) : py::none();
  instance.attr("problem") = pythonText(error.problem);
  instance.attr("field") = field.empty() ? py::none() : py::object(py::str(field));
  raise(exceptions.missionError, instance);
}

[[noreturn]] void raiseOutputError(const std::string& message, const std::vector<std::string>& written) {
  py::object instance = py::reinterpret_borrow<py::object>(exceptions.outputError)(pythonText(message));
  instance.attr("written") = pythonTexts(written);
  raise(exceptions.outputError, instance);
}

// A path as the system takes it: the bytes of os.fsencode.
std::string pathText(const py::object& path) {
  return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}

// A mission as the package holds it: the bytes of its file and what the
// reader made of them.
struct Mission {
  std::string name;  // as the script named it: messages give it
  std::string text;  // every byte of the file
  ScriptMission read;
};

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Mission readMissionObject(const py::object& path) {
  Mission mission;
  mission.name = pathText(path);
  std::optional<InputError> error;
  {
    py::gil_scoped_release release;
    CNumbers numbers;
    error = readScriptMission(mission.name, packageDataPath(), mission.read);
    if (!error) mission.text = fileBytes(*mission.read.missionFile);
  }
  if (error) raiseMissionError(*error);
  return mission;
}

// Writes bytes whole at path (a temporary beside it takes the name when complete).
void writeWholeFile(const std::string& path, const std::string& bytes, const char* what) {
  std::optional<std::string> failure;
  {
    py::gil_scoped_release release;
    ReplacedFile file(path);
    ReplacementFault fault = file.hold();
    if (!fault) fault = file.open();
    if (!fault && std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
      fault = {ReplacementFault::What::system, FileKind::regular, errno ? errno : EIO, "written"};
    }
    if (!fault) fault = file.finish();
    if (!fault) fault = file.commit();
    if (fault) failure = std::string(what) + " \"" + shownFileName(path) + "\" " + replacementFaultText(fault);
  }
  if (failure) raiseOutputError(*failure, {});
}

// One run of a mission, kept whole.
struct Run {
  std::shared_ptr<const ScriptRun> run;
  std::string missionName;  // as the script named its file

  const RunRecording& recording() const { return run->points(); }
  bool eventMode() const { return run->models.events.eventMode; }
  // The rows of the tables: in fixed-step mode the epoch, then every print time.
  std::size_t rowCount() const {
    const std::size_t epoch = !eventMode() && recording().epoch() ? 1 : 0;
    return epoch + recording().points().size();
  }
  const RecordedPoint& row(std::size_t k) const {
    if (!eventMode() && recording().epoch()) return k == 0 ? *recording().epoch() : recording().points()[k - 1];
    return recording().points()[k];
  }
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
  return "failed";
}

// The model set of a run, its Earth orientation file read once for every
// run that names it (again when the file changes).
ModelChoice modelChoice(const std::string& models, const std::optional<std::string>& eop) {
  static std::mutex mutex;
  static std::map<std::string, std::pair<fs::file_time_type, ModelChoice>> read;
  const std::string setting = "models=\"" + models + "\"";
  std::error_code ec;
  const std::string key = eop ? fs::absolute(*eop, ec).string() : std::string();
  if (eop && models == "modern") {
    const fs::file_time_type changed = fs::last_write_time(*eop, ec);
    std::lock_guard lock(mutex);
    if (auto known = read.find(key); !ec && known != read.end() && known->second.first == changed) {
      return known->second.second;
    }
  }
  std::variant<ModelChoice, std::string> choice;
  {
    py::gil_scoped_release release;
    CNumbers numbers;
    choice = modelChoiceOf(models, setting, eop, "eop=\"" + eop.value_or("") + "\"");
  }
  if (auto* error = std::get_if<std::string>(&choice)) throw py::value_error(*error);
  const ModelChoice& chosen = std::get<ModelChoice>(choice);
  if (eop) {
    const fs::file_time_type changed = fs::last_write_time(*eop, ec);
    std::lock_guard lock(mutex);
    if (!ec) read[key] = {changed, chosen};
  }
  return chosen;
}

Run runMission(const Mission& mission, const std::string& models, const std::optional<std::string>& eop,
               const py::object& progress) {
  const ModelChoice choice = modelChoice(models, eop);
  const MissionTimes times = missionTimesOf(mission.read.settings);
  RunControl control(progress, times.epochTime, times.finalTime);
  ScriptRunHooks hooks;
  hooks.stepAccepted = [&control](double t) { control.stepAccepted(t); };
  hooks.stopNow = [&control] { return control.stopNow(); };
  std::unique_ptr<ScriptRun> run;
  {
    py::gil_scoped_release release;
    CNumbers numbers;
    run = runScriptMission(mission.read, packageDataPath(), choice, hooks);
  }
  const RunEnd end = run->result.end;
  control.finish(end == RunEnd::finalTime || end == RunEnd::reachedGround);
  Run result{std::move(run), mission.name};
  if (end == RunEnd::failed) {
    py::object instance = py::reinterpret_borrow<py::object>(exceptions.runError)(pythonText(result.run->result.message));
    instance.attr("run") = py::cast(result);
    raise(exceptions.runError, instance);
  }
  return result;
}

py::array_t<double> timesOf(const Run& run) {
  const std::size_t n = run.rowCount();
  py::array_t<double> times(static_cast<py::ssize_t>(n));
  auto out = times.mutable_unchecked<1>();
  const double epochTime = run.run->models.output.epochTime;
  for (std::size_t k = 0; k < n; ++k) out(static_cast<py::ssize_t>(k)) = run.row(k).t - epochTime;
  return times;
}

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

// The classical osculating elements of a state (km, km/s, the mission's
// inertial frame) at the epoch with the mission's Earth constants: a (km),
// e, i, w, raan, nu (degrees); ValueError for a state that is no closed orbit.
py::tuple elementsOfState(const Mission& mission, const std::array<double, 6>& state) {
  const MissionTimes times = missionTimesOf(mission.read.settings);
  const OrbitConstants constants = earthModelOf(mission.read.settings, mission.read.gravity.j2).orbitConstants();
  OrbitalElements elements;
  StateVector x{};
  for (std::size_t k = 0; k < 6; ++k) x[k] = state[k];
  if (stateToElements(times.epochTime, x, constants, elements) != ElementsResult::closedOrbit) {
    throw py::value_error("the state is no closed orbit about the Earth (its energy is not negative)");
  }
  return py::make_tuple(elements.semimajorAxis(), elements.eccentricity(), elements.inclination() * radiansToDegrees,
                        elements.argumentOfPerigee() * radiansToDegrees, elements.raan() * radiansToDegrees,
                        elements.trueAnomaly() * radiansToDegrees);
}

// Table number (1..6) of a run: (its name, the values of its columns in its
// units (N, k), the columns' names and units, the days since the epoch
// first, and the event texts of its rows when they carry them, else None).
py::tuple tableOf(const Run& run, int number) {
  if (number < 1 || number > outputTableCount) throw py::value_error("a table number is 1 to 6");
  const OutputTable table = static_cast<OutputTable>(number);
  const OutputTableKind& kind = outputTableKind(table);
  const RunModels& models = run.run->models;
  std::vector<std::string> names{std::string(timeColumn.name)}, units{std::string(timeColumn.unit)};
  for (const TableColumn& column : kind.columns) {
    names.emplace_back(column.name);
    units.emplace_back(column.unit);
  }
  const std::size_t n = run.rowCount();
  py::array_t<double> values({static_cast<py::ssize_t>(n), static_cast<py::ssize_t>(names.size())});
  auto out = values.mutable_unchecked<2>();
  const bool withEvents = hasEventColumn(kind, models.events.eventMode, models.events.code);
  py::list events;
  for (std::size_t k = 0; k < n; ++k) {
    const RecordedPoint& p = run.row(k);
    const auto row = static_cast<py::ssize_t>(k);
    out(row, 0) = daysSinceEpoch(p.t, models.output.epochTime);
    const std::vector<double> columns = outputColumnValues(table, models, run.recording().reported(p), p.geometry);
    for (std::size_t c = 0; c < columns.size(); ++c) out(row, static_cast<py::ssize_t>(c + 1)) = columns[c];
    if (withEvents) events.append(kind.eventText(p.geometry));
  }
  return py::make_tuple(std::string(kind.name), values, names, units,
                        withEvents ? py::object(events) : py::object(py::none()));
}

void throwWritingFailure(const ScriptWriting& writing) {
  if (writing.failure) raiseOutputError(*writing.failure, writing.written);
}

void writeOem(const Run& run, const py::object& path, const std::string& frameName, std::optional<double> step,
              std::optional<std::string> objectId) {
  const std::optional<ExchangeFrame> frame = exchangeFrameNamed(frameName);
  if (!frame) throw py::value_error("frame must be \"GCRF\", \"EME2000\" or \"TOD\", found \"" + frameName + "\"");
  if (step && !(*step >= minimumEphemerisStep)) {
    throw py::value_error("step must be at least 0.001 s (a state every millisecond), found " + std::to_string(*step));
  }
  OemOptions options;
  options.frame = *frame;
  options.identity = oemIdentityOf(run.missionName, objectId);
  const std::string name = pathText(path);
  ScriptWriting writing;
  {
    py::gil_scoped_release release;
    CNumbers numbers;
    writing = writeScriptOem(*run.run, name, options, step);
  }
  throwWritingFailure(writing);
}

}  // namespace

void defineModule(py::module_& m) {
  m.doc() = "The TAVO program's own code for the Python package tavo.";
  m.attr("__version__") = TAVO_VERSION;

  exceptions.error = newException("tavo.Error", "A fault that TAVO reports.", PyExc_Exception);
  const py::tuple missionBases = py::make_tuple(py::handle(exceptions.error), py::handle(PyExc_ValueError));
  exceptions.missionError = newException(
      "tavo.MissionError",
      "A mission, or a value of it, that the mission reader refuses. Its message is the reader's "
      "(the file, the line and what was expected there); file, line, problem and field give the parts.",
      missionBases.ptr());
  const py::tuple runBases = py::make_tuple(py::handle(exceptions.error), py::handle(PyExc_RuntimeError));
  exceptions.runError = newException(
      "tavo.RunError",
      "A run that failed (the integration, an orbit that is no longer closed). Its message is the "
      "program's; run holds what the run reached.",
      runBases.ptr());
  const py::tuple outputBases = py::make_tuple(py::handle(exceptions.error), py::handle(PyExc_OSError));
  exceptions.outputError = newException(
      "tavo.OutputError",
      "A file that could not be written; the message names it and the system's error, written lists "
      "the files that were.",
      outputBases.ptr());
  m.attr("Error") = py::handle(exceptions.error);
  m.attr("MissionError") = py::handle(exceptions.missionError);
  m.attr("RunError") = py::handle(exceptions.runError);
  m.attr("OutputError") = py::handle(exceptions.outputError);

  m.def("data_path", [] {
    std::vector<std::string> folders;
    for (const fs::path& f : packageDataPath().folders) folders.push_back(f.string());
    return folders;
  });

  py::class_<Mission>(m, "Mission")
      .def_static("read", &readMissionObject, py::arg("path"))
      .def_property_readonly("name", [](const Mission& mission) { return pythonText(mission.name); })
      .def_property_readonly("text", [](const Mission& mission) { return py::bytes(mission.text); })
      .def("elements_of_state", &elementsOfState, py::arg("state"))
      .def("write", [](const Mission& mission, const py::object& path) {
        writeWholeFile(pathText(path), mission.text, "The mission file");
      }, py::arg("path"));

  py::class_<Run>(m, "Run")
      .def_property_readonly("times", &timesOf)
      .def_property_readonly("states", &statesOf)
      .def_property_readonly("events", &eventsOf)
      .def("table", &tableOf, py::arg("number"))
      .def_property_readonly("end", [](const Run& run) { return endName(run.run->result.end); })
      .def_property_readonly("message", [](const Run& run) { return pythonText(run.run->result.message); })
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
        ScriptWriting writing;
        {
          py::gil_scoped_release release;
          CNumbers numbers;
          writing = writeScriptTables(*run.run);
        }
        throwWritingFailure(writing);
        return pythonTexts(writing.written);
      })
      .def("write_oem", &writeOem, py::arg("path"), py::arg("frame") = "GCRF", py::arg("step") = py::none(),
           py::arg("object_id") = py::none())
      .def_property_readonly("event_summary_text", [](const Run& run) {
        std::string text;
        ScriptWriting writing;
        {
          py::gil_scoped_release release;
          CNumbers numbers;
          writing = eventSummaryText(*run.run, text);
        }
        throwWritingFailure(writing);
        return text;
      })
      .def("write_events", [](const Run& run, const py::object& path) {
        const std::string name = pathText(path);
        ScriptWriting writing;
        {
          py::gil_scoped_release release;
          CNumbers numbers;
          writing = writeScriptEventSummaries(*run.run, name);
        }
        throwWritingFailure(writing);
      }, py::arg("path"));

  m.def("run", &runMission, py::arg("mission"), py::arg("models") = "classic", py::arg("eop") = py::none(),
        py::arg("progress") = py::none());
}

}  // namespace tavo::python

PYBIND11_MODULE(_tavo, m) { tavo::python::defineModule(m); }
