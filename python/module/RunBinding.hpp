// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The module's runs: tavo.run and what a run gives (its arrays, tables,
// events) and writes.

#include <pybind11/pybind11.h>

namespace tavo::python {

// _tavo.Run and _tavo.run.
void defineRun(pybind11::module_& m);

}  // namespace tavo::python
