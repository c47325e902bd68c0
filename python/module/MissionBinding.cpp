#include "MissionBinding.hpp"

#include <pybind11/stl.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "ProgramCalls.hpp"
#include "astro/AngleHelpers.hpp"
#include "input/MissionTimes.hpp"
#include "mission/MissionSetup.hpp"
#include "orbit/ElementConversions.hpp"
#include "outputs/ReplacedFile.hpp"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace tavo::python {

namespace {

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Mission readMissionObject(const py::object& path) {
  Mission mission;
  mission.name = pathText(path);
  const std::optional<InputError> error = inProgram([&] {
    auto error = readScriptMission(mission.name, packageDataPath(), mission.read);
    if (!error) mission.text = fileBytes(*mission.read.missionFile);
    return error;
  });
  if (error) raiseMissionError(*error);
  return mission;
}

// Writes bytes whole at path (a temporary beside it takes the name when complete).
void writeWholeFile(const std::string& path, const std::string& bytes, const char* what) {
  const std::optional<std::string> failure = inProgram([&]() -> std::optional<std::string> {
    ReplacedFile file(path);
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
  py::class_<Mission>(m, "Mission")
      .def_static("read", &readMissionObject, py::arg("path"))
      .def_property_readonly("name", [](const Mission& mission) { return pythonText(mission.name); })
      .def_property_readonly("text", [](const Mission& mission) { return py::bytes(mission.text); })
      .def("elements_of_state", &elementsOfState, py::arg("state"))
      .def("write", [](const Mission& mission, const py::object& path) {
        writeWholeFile(pathText(path), mission.text, "The mission file");
      }, py::arg("path"));
}

}  // namespace tavo::python
