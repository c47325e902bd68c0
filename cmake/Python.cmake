# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# The Python package (python/): a pybind11 module over the program's own
# libraries. TAVO_PYTHON is ON, OFF or AUTO (the default: on where pybind11,
# the Python headers and NumPy are found). It is built for the interpreter
# that Debian's python3-* packages serve, /usr/bin/python3, where there is
# one: a python3 earlier on the PATH (pyenv, a virtual environment) may not
# see Debian's dist-packages. -DPython3_EXECUTABLE=... chooses another.
set(TAVO_PYTHON AUTO CACHE STRING "Build the Python package: ON, OFF or AUTO (where pybind11 and NumPy are found)")
set_property(CACHE TAVO_PYTHON PROPERTY STRINGS ON OFF AUTO)
if(NOT TAVO_PYTHON STREQUAL "OFF")
  if(NOT Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The interpreter the Python package is built for")
  endif()
  set(tavo_python_components Interpreter Development.Module NumPy)
  if(TAVO_BENCH)
    list(APPEND tavo_python_components Development.Embed)  # the benchmark of the package's overhead
  endif()
  find_package(Python3 COMPONENTS ${tavo_python_components} QUIET)
  if(Python3_FOUND)
    find_package(pybind11 CONFIG QUIET)
  endif()
  if(Python3_FOUND AND pybind11_FOUND)
    set(TAVO_PYTHON_BUILT ON)
    message(STATUS "Python package: for ${Python3_EXECUTABLE} (${Python3_VERSION}), pybind11 ${pybind11_VERSION}, NumPy ${Python3_NumPy_VERSION}")
  elseif(TAVO_PYTHON STREQUAL "ON")
    message(FATAL_ERROR "TAVO_PYTHON is ON but pybind11, the Python headers or NumPy are not found for "
      "${Python3_EXECUTABLE} (Debian: pybind11-dev python3-pybind11 python3-dev python3-numpy; tools/setup.sh installs them)")
  else()
    message(STATUS "Python package: not built (pybind11, the Python headers or NumPy not found)")
  endif()
endif()

if(TAVO_PYTHON_BUILT)
  set(TAVO_PYTHON_VERSION "${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}")
  math(EXPR TAVO_PYTHON_NEXT_MINOR "${Python3_VERSION_MINOR} + 1")
  # The module links the program's static libraries, so they are built as
  # position-independent code. Without semantic interposition the compiler
  # still inlines and calls directly within the program's own libraries, as
  # it does for the position-independent executable: the program keeps its
  # speed.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fno-semantic-interposition)
endif()
