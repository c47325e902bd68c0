// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The module _tavo: the program's mission reader, set-up, propagation, table
// writers and exports for the Python package `tavo` (python/tavo/), which
// wraps what is here in its own classes.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "MissionBinding.hpp"
#include "ProgramCalls.hpp"
#include "RunBinding.hpp"

namespace py = pybind11;

PYBIND11_MODULE(_tavo, m) {
  m.doc() = "The TAVO program's own code for the Python package tavo.";
  m.attr("__version__") = TAVO_VERSION;
  tavo::python::defineExceptions(m);
  m.def("data_path", [] {
    std::vector<std::string> folders;
    for (const auto& f : tavo::python::packageDataPath().folders) folders.push_back(f.string());
    return folders;
  });
  tavo::python::defineMission(m);
  tavo::python::defineRun(m);
}
