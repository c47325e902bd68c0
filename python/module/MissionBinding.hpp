// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The module's missions: a mission's text (the bytes of its file, with the
// values set) and what the program's reader made of it.

#include <pybind11/pybind11.h>

#include <string>

#include "input/MissionFields.hpp"
#include "scripting/ScriptRun.hpp"

namespace tavo::python {

struct Mission {
  std::string name;  // as the script named it: messages give it
  MissionText text;  // every byte of the file, the values set replaced
  ScriptMission read;
};

// _tavo.Mission.
void defineMission(pybind11::module_& m);

}  // namespace tavo::python
