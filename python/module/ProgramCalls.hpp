// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What every binding of the module shares: calls into the program (the GIL
// released, numbers in the C locale), the program's texts and paths in
// Python's terms, the data path of the package and its exceptions.

#include <pybind11/pybind11.h>

#include <locale.h>

#include <string>
#include <utility>
#include <vector>

#include "dosfiles/DataPath.hpp"
#include "input/InputError.hpp"

namespace tavo::python {

// Gravity files and ATMOS76.DAT: the current folder, then the installed data
// folder share/tavo of the prefix the package lies in (or, for the build
// tree's package, the source tree's data/).
const DataPath& packageDataPath();

// The program writes and reads numbers as the C locale does (a decimal
// point), whatever locale the script has set (locale.setlocale with a
// comma locale would put commas into the ephemeris and the CSV): every
// call into it runs under the C locale in its own thread, and the
// thread's locale comes back after.
class CNumbers {
 public:
  CNumbers();
  ~CNumbers();
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  locale_t previous_;
};

// call() with the GIL released and the C locale's numbers: how the module
// calls into the program (reading, running, writing), so that other
// threads go on meanwhile.
template <typename Call>
auto inProgram(Call&& call) {
  pybind11::gil_scoped_release release;
  CNumbers numbers;
  return std::forward<Call>(call)();
}

// Text of the program for Python: file names are bytes, which need not be
// UTF-8; they come back as os.fsdecode gives them (surrogate escapes).
pybind11::str pythonText(const std::string& text);
pybind11::list pythonTexts(const std::vector<std::string>& texts);
// A path as the system takes it: the bytes of os.fsencode.
std::string pathText(const pybind11::object& path);

// The package's exceptions, made in the module (tavo.Error, MissionError,
// RunError, OutputError).
void defineExceptions(pybind11::module_& m);
// MissionError with the reader's message (after "field: " for a value set)
// and its parts: file, line, problem, field.
[[noreturn]] void raiseMissionError(const InputError& error, const std::string& field = {});
// OutputError naming the file and the system's error; written: the files that were.
[[noreturn]] void raiseOutputError(const std::string& message, const std::vector<std::string>& written);
// RunError with the program's message; run: what the run reached.
[[noreturn]] void raiseRunError(const std::string& message, pybind11::object run);

}  // namespace tavo::python
