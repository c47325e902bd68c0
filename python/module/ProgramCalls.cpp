// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "ProgramCalls.hpp"

#include <dlfcn.h>

#include <filesystem>

namespace py = pybind11;
namespace fs = std::filesystem;

namespace tavo::python {

namespace {

// The folder of this module, from where the system loaded it.
fs::path moduleFolder() {
  // The address of this very function lies in the module's own shared object, so dladdr names that
  // file. When the lookup fails, an empty path goes back instead of an exception.
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&moduleFolder), &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code ec;
  // Symbolic links are resolved first, so the folder is the one that holds the real file. With an
  // error code passed, a failure gives an empty path and throws nothing.
  const fs::path file = fs::canonical(info.dli_fname, ec);
  return ec ? fs::path() : file.parent_path();
}

// One locale object, made at the first call and never freed, since a thread may still have it
// installed through CNumbers.
locale_t cLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// The package's exceptions (made once, kept for the life of the process).
struct Exceptions {
  // Null until defineExceptions has run. Each pointer owns a reference that is not given back, so
  // the raising functions can use them at any time afterwards.
  PyObject* error = nullptr;         // tavo.Error
  PyObject* missionError = nullptr;  // tavo.MissionError(Error, ValueError)
  PyObject* runError = nullptr;      // tavo.RunError(Error, RuntimeError)
  PyObject* outputError = nullptr;   // tavo.OutputError(Error, OSError)
};
Exceptions exceptions;

// Returns a new reference that the caller keeps. With a built-in type as second base, a script's
// "except ValueError" catches a MissionError as well as "except tavo.Error" does.
PyObject* newException(const char* name, const char* doc, PyObject* base, PyObject* python) {
  const py::tuple bases = python ? py::make_tuple(py::handle(base), py::handle(python)) : py::make_tuple(py::handle(base));
  PyObject* type = PyErr_NewExceptionWithDoc(name, doc, bases.ptr(), nullptr);
  if (type == nullptr) throw py::error_already_set();
  return type;
}

// Sets Python's error indicator, which error_already_set then takes over for pybind11 to hand to
// the caller. This needs the GIL, so it must not run inside an inProgram call.
[[noreturn]] void raise(PyObject* type, const py::object& instance) {
  PyErr_SetObject(type, instance.ptr());
  throw py::error_already_set();
}

// Borrowing adds a reference for the length of the call, so the one held in exceptions stays
// untouched.
py::object newInstance(PyObject* type, const std::string& message) {
  return py::reinterpret_borrow<py::object>(type)(pythonText(message));
}

}  // namespace

// Worked out once, at the first call. Finding the module's folder touches no Python object, so it
// can happen while inProgram has released the GIL.
const DataPath& packageDataPath() {
  static const DataPath path = dataPathFrom(moduleFolder(), TAVO_DATA_DIR_FROM_PACKAGE);
  return path;
}

// uselocale acts on the calling thread alone and returns what was installed before, so the object
// must be destroyed on the thread that made it.
CNumbers::CNumbers() : previous_(::uselocale(cLocale())) {}
CNumbers::~CNumbers() { ::uselocale(previous_); }

py::str pythonText(const std::string& text) {
  return py::reinterpret_steal<py::str>(PyUnicode_DecodeFSDefaultAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
}

py::list pythonTexts(const std::vector<std::string>& texts) {
  py::list list;
  for (const std::string& text : texts) list.append(pythonText(text));
  return list;
}

// Takes str, bytes or os.PathLike; another type raises Python's TypeError. It calls into Python,
// so callers convert a path before they enter inProgram.
std::string pathText(const py::object& path) {
  return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}

void defineExceptions(py::module_& m) {
  // The base comes first, because the three other types are built on it.
  exceptions.error = newException("tavo.Error", "A fault that TAVO reports.", PyExc_Exception, nullptr);
  exceptions.missionError = newException(
      "tavo.MissionError",
      "A mission, or a value of it, that the mission reader refuses. Its message is the reader's "
      "(the file, the line and what was expected there); file, line, problem and field give the parts.",
      exceptions.error, PyExc_ValueError);
  exceptions.runError = newException(
      "tavo.RunError",
      "A run that failed (the integration, an orbit that is no longer closed). Its message is the "
      "program's; run holds what the run reached.",
      exceptions.error, PyExc_RuntimeError);
  exceptions.outputError = newException(
      "tavo.OutputError",
      "A file that could not be written; the message names it and the system's error, written lists "
      "the files that were.",
      exceptions.error, PyExc_OSError);
  m.attr("Error") = py::handle(exceptions.error);
  m.attr("MissionError") = py::handle(exceptions.missionError);
  m.attr("RunError") = py::handle(exceptions.runError);
  m.attr("OutputError") = py::handle(exceptions.outputError);
}

void raiseMissionError(const InputError& error, const std::string& field) {
  py::object instance = newInstance(exceptions.missionError, field.empty() ? error.message() : field + ": " + error.message());
  instance.attr("file") = pythonText(error.fileName);
  // A line number of 0 or less becomes None, so a script sees either a real line or none.
  instance.attr("line") = error.lineNumber > 0 ? py::object(py::int_(error.lineNumber)) : py::none();
  instance.attr("problem") = pythonText(error.problem);
  instance.attr("field") = field.empty() ? py::none() : py::object(py::str(field));
  raise(exceptions.missionError, instance);
}

void raiseOutputError(const std::string& message, const std::vector<std::string>& written) {
  py::object instance = newInstance(exceptions.outputError, message);
  instance.attr("written") = pythonTexts(written);
  raise(exceptions.outputError, instance);
}

void raiseRunError(const std::string& message, py::object run) {
  py::object instance = newInstance(exceptions.runError, message);
  instance.attr("run") = std::move(run);
  raise(exceptions.runError, instance);
}

}  // namespace tavo::python
