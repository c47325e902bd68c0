// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "MissionBinding.hpp"

#include <pybind11/stl.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "ProgramCalls.hpp"
#include "astro/AngleHelpers.hpp"
#include "dosfiles/DosNames.hpp"
#include "input/InputFields.hpp"
#include "input/MissionDefaults.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "input/MissionTimes.hpp"
#include "mission/MissionSetup.hpp"
#include "orbit/ElementConversions.hpp"
#include "outputs/ReplacedFile.hpp"
#include "outputs/TableFileOpening.hpp"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace tavo::python {

namespace {

Mission readMissionObject(const py::object& path) {
  Mission mission;
  mission.name = pathText(path);
  const std::optional<InputError> error = inProgram([&] {
    auto error = readScriptMission(mission.name, packageDataPath(), mission.read);
    if (error) return error;
    std::ifstream in(*mission.read.missionFile, std::ios::binary);
    return mission.text.read(mission.name, in);
  });
  if (error) raiseMissionError(*error);
  return mission;
}

// The mission of default values (MissionDefaults.hpp), TAVO.IN.
Mission defaultMission() {
  Mission mission;
  mission.name = "TAVO.IN";
  const std::string text = defaultMissionText();
  std::istringstream in(text);
  std::optional<InputError> error = mission.text.read(mission.name, in);
  if (!error) error = inProgram([&] {
    if (const MissionReadResult read = readMissionText(mission.name, text, mission.read.settings); read.error) {
      return read.error;
    }
    return loadScriptMission(packageDataPath(), mission.read);
  });
  if (error) raiseMissionError(*error);
  return mission;
}

// The rows of the catalogue: (name, line, part, parts, kind, keyword, unit, meaning, range).
py::list missionFieldRows() {
  py::list rows;
  for (const MissionField& f : missionFields) {
    rows.append(py::make_tuple(std::string(f.name), f.line, f.part, f.parts, fieldKindName(f.kind), std::string(f.keyword),
                               std::string(f.unit), std::string(f.meaning), std::string(f.range)));
  }
  return rows;
}

const MissionField& fieldNamed(const std::string& name) {
  const MissionField* f = findMissionField(name);
  if (f == nullptr) throw py::key_error(name + " is no field of a mission");
  return *f;
}

// The value of one text as the field's kind reads it: float, int, bool (the
// YES switches), str.
py::object valueOf(const MissionField& f, std::string_view text) {
  switch (f.kind) {
    case FieldKind::number:
      if (auto x = parseNumber(text)) return py::float_(*x);
      break;
    case FieldKind::wholeNumber:
      if (auto x = parseNumber(text)) {
        if (auto whole = roundToInt16(*x)) return py::int_(*whole);
      }
      break;
    case FieldKind::keyword:
      if (f.keyword == "YES") return py::bool_(toUpperAscii(text) == "YES");
      break;
    case FieldKind::fileName: break;
  }
  return pythonText(std::string(text));
}

// A field's value in the mission's text; a line of several values as a tuple.
py::object fieldValue(const Mission& mission, const std::string& name) {
  const MissionField& f = fieldNamed(name);
  const std::string_view line = trimBlanks(mission.text.line(f.line));
  if (f.part == 0 && f.parts == 1) return valueOf(f, line);
  const std::vector<std::string_view> values = splitAtCommas(line);
  const auto part = [&](int k) {
    const auto index = static_cast<std::size_t>(k - 1);
    return valueOf(*(&f + (f.part == 0 ? k : 0)), index < values.size() ? values[index] : std::string_view());
  };
  if (f.part != 0) return part(f.part);
  py::tuple all(static_cast<std::size_t>(f.parts));
  for (int k = 1; k <= f.parts; ++k) all[static_cast<std::size_t>(k - 1)] = part(k);
  return all;
}

// Sets fields (name, text) in the mission's text and reads it again as the
// program's reader reads it: the mission changes only when the reader (and
// the set-up: the gravity file, the initial orbit) takes the new text. A
// refusal names the field it stands at (the fields set, when it stands at
// another line: a print step too short for a longer run).
void setFields(Mission& mission, const std::vector<std::pair<std::string, std::string>>& values) {
  MissionText text = mission.text;
  std::vector<const MissionField*> fields;
  for (const auto& [name, value] : values) {
    const MissionField& f = fieldNamed(name);
    if (auto problem = text.set(f, value)) raiseMissionError(InputError{mission.name, f.line, *problem}, std::string(f.name));
    fields.push_back(&f);
  }
  ScriptMission read = mission.read;
  const std::optional<InputError> error = inProgram([&]() -> std::optional<InputError> {
    const std::string bytes = text.bytes();
    if (const MissionReadResult result = readMissionText(mission.name, bytes, read.settings); result.error) {
      return result.error;
    }
    read.settings.inputFileName = mission.read.settings.inputFileName;
    // The gravity file read again only when the mission names another one.
    if (read.settings.gravityFileName != mission.read.settings.gravityFileName) return loadScriptMission(packageDataPath(), read);
    return setInitialOrbit(read.settings, read.gravity.j2, read.initial);
  });
  if (error) {
    std::string named;
    for (const MissionField* f : fields) {
      if (f->line == error->lineNumber) named = std::string(f->name);
    }
    if (named.empty()) {
      for (const MissionField* f : fields) named += (named.empty() ? "" : ", ") + std::string(f->name);
    }
    raiseMissionError(*error, named);
  }
  mission.text = std::move(text);
  mission.read = std::move(read);
}

// Writes bytes whole at path (a temporary beside it takes the name when
// complete), never over one of the files refused.
void writeWholeFile(const std::string& path, const std::string& bytes, const char* what,
                    std::vector<FileKey> refused) {
  const std::optional<std::string> failure = inProgram([&]() -> std::optional<std::string> {
    ReplacedFile file(path);
    file.refuseFiles(std::move(refused));
    ReplacementFault fault = file.hold();
    if (!fault) fault = file.open();
    if (!fault && std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
      fault = {ReplacementFault::What::system, FileKind::regular, errno ? errno : EIO, "written"};
    }
    if (!fault) fault = file.finish();
    if (!fault) fault = file.commit();
    if (fault) return std::string(what) + " \"" + shownFileName(path) + "\" " + replacementFaultText(fault);
    return std::nullopt;
  });
  if (failure) raiseOutputError(*failure, {});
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

}  // namespace

void defineMission(py::module_& m) {
  m.def("mission_fields", &missionFieldRows);
  py::class_<Mission>(m, "Mission")
      .def_static("read", &readMissionObject, py::arg("path"))
      .def_static("default", &defaultMission)
      .def("copy", [](const Mission& mission) { return mission; })
      .def_property_readonly("name", [](const Mission& mission) { return pythonText(mission.name); })
      .def_property_readonly("text", [](const Mission& mission) { return py::bytes(mission.text.bytes()); })
      .def("get", &fieldValue, py::arg("name"))
      .def("set", &setFields, py::arg("values"))
      .def("elements_of_state", &elementsOfState, py::arg("state"))
      .def("write", [](const Mission& mission, const py::object& path) {
        // Its own file may be saved over; the data files its run reads may not.
        std::vector<FileKey> dataFiles;
        for (const auto& data : {mission.read.gravityFile, packageDataPath().find(atmosphereTableFileName)}) {
          if (auto key = data ? existingFileKey(*data) : std::nullopt) dataFiles.push_back(*key);
        }
        writeWholeFile(pathText(path), mission.text.bytes(), "The mission file", std::move(dataFiles));
      }, py::arg("path"));
}

}  // namespace tavo::python
