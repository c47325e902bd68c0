# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# The hardening flags Debian builds its packages with, from dpkg-buildflags
# with every hardening feature on (Debian 12: stack protector, fortified C
# library functions, format checks, read-only relocations and immediate
# binding; the position-independent executable is the compiler's default).
# The package is made from the build (cpack in the build folder), so every
# build takes them; optimisation and debug information stay the build
# type's. Left out of the sanitizer build, whose instrumented program is no
# package to ship, and without dpkg-buildflags (not a Debian system) or with
# -DTAVO_HARDENING=OFF.
option(TAVO_HARDENING "Build with the hardening flags of dpkg-buildflags" ON)
find_program(TAVO_DPKG_BUILDFLAGS dpkg-buildflags)
if(TAVO_HARDENING AND TAVO_DPKG_BUILDFLAGS AND NOT TAVO_SANITIZE)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${TAVO_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed; configure with -DTAVO_HARDENING=OFF to build without its flags")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-O|^-g|^-ffile-prefix-map=|^-fdebug-prefix-map=")
    set(tavo_hardening_${kind} ${flags})
  endforeach()
  # The fortified functions need the optimiser: not in a Debug build.
  foreach(flag ${tavo_hardening_CPPFLAGS})
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
  endforeach()
  add_compile_options(${tavo_hardening_CXXFLAGS})
  add_link_options(${tavo_hardening_LDFLAGS})
  message(STATUS "Hardening flags: ${tavo_hardening_CPPFLAGS} ${tavo_hardening_CXXFLAGS} ${tavo_hardening_LDFLAGS}")
endif()
