#pragma once
// The module's missions: a mission file's bytes and what the program's
// reader made of them.

#include <pybind11/pybind11.h>

#include <string>

#include "scripting/ScriptRun.hpp"

namespace tavo::python {

struct Mission {
  std::string name;  // as the script named it: messages give it
  std::string text;  // every byte of the file
  ScriptMission read;
};

// _tavo.Mission.
void defineMission(pybind11::module_& m);

}  // namespace tavo::python
