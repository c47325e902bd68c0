# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# What `cmake --install` puts under the prefix, and the Debian package made
# from it (`cpack -G DEB` in the build folder).
#
#   bin/tavo
#   lib/tavo/plugins/tavo-window.so    the window presenter, loaded when a window is asked for
#   share/tavo/                        data files: gravity fields, ATMOS76.DAT, PRINTER.DAT
#   share/doc/tavo/examples/           the bundled missions
#   share/doc/tavo/                    README.md, docs/*.md, the run record schema, the Slurm recipe,
#                                      the Python examples of docs/PYTHON.md with their picture
#   share/doc/tavo/copyright          the licences (debian/copyright), changelog.gz
#   share/man/man1/tavo.1.gz
#   share/bash-completion/completions/tavo
#   share/applications/tavo.desktop   the desktop entry, and its icon in
#   share/icons/hicolor/scalable/apps/tavo.svg
#
# in three Debian packages, one per install component: tavo (the program,
# its data and documents), tavo-window (the window plug-in and the desktop
# entry; SDL2 is its dependency alone, and tavo recommends it) and, with
# the Python package (python/CMakeLists.txt), python3-tavo:
#   lib/python3/dist-packages/tavo/    the package and its module (prefix /usr)
#   share/doc/python3-tavo/            its copyright and changelog

# The window presenter's plug-in, where the program looks for it (beside its
# bin folder), with the desktop entry that starts the program in a window
# and its icon: the component "window", a package of its own (tavo-window)
# because it alone needs SDL2. The program's package recommends it; without
# it the batch and the terminal work and a window asked for is refused in
# one line.
install(TARGETS tavo_window_plugin LIBRARY DESTINATION ${TAVO_INSTALL_PLUGIN_DIR} COMPONENT window)
install(FILES desktop/tavo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
install(FILES desktop/tavo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT window)

# Only what a run reads: the normalised coefficient tables are the source of
# the .GRV files, not read by the program.
install(FILES data/ATMOS76.DAT data/EGM96.GRV data/JGM3.GRV examples/PRINTER.DAT
  DESTINATION ${TAVO_INSTALL_DATA_DIR})
# The bundled missions without the copies of the data files beside them:
# the installed ones are found in the data folder.
list(TRANSFORM TAVO_EXAMPLE_MISSIONS PREPEND examples/ OUTPUT_VARIABLE tavo_example_missions)
install(FILES ${tavo_example_missions} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
file(GLOB tavo_docs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/*.md ${CMAKE_CURRENT_SOURCE_DIR}/docs/*.schema.json
  ${CMAKE_CURRENT_SOURCE_DIR}/docs/python_*.py ${CMAKE_CURRENT_SOURCE_DIR}/docs/python_*.png)
install(FILES README.md NOTICE LICENSE ${tavo_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY tools/slurm DESTINATION ${CMAKE_INSTALL_DOCDIR} USE_SOURCE_PERMISSIONS)
install(FILES tools/completion/tavo.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME tavo)
install(FILES debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package's maintainer: set it for a package to hand out
# (-DTAVO_MAINTAINER="Name <address>"); the default is a placeholder.
set(TAVO_MAINTAINER "TAVO maintainers <tavo-maintainers@example.org>" CACHE STRING
  "Maintainer of the Debian package and of its changelog entry: Name <address>")

# The man page and the changelog gzipped as Debian has them (-9n: the same
# bytes at every build). The changelog's newest entry names the version
# being built, so a version without its entry stops the configuration.
file(STRINGS debian/changelog.in tavo_changelog_top LIMIT_COUNT 1)
if(NOT tavo_changelog_top MATCHES "^tavo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog.in: the newest entry is \"${tavo_changelog_top}\", "
    "not version ${PROJECT_VERSION}: add an entry for it")
endif()
configure_file(debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
function(tavo_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
tavo_gzip(${CMAKE_CURRENT_SOURCE_DIR}/docs/tavo.1 ${CMAKE_CURRENT_BINARY_DIR}/tavo.1.gz)
tavo_gzip(${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_target(tavo_compressed_docs ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tavo.1.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tavo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# A native package: its Debian changelog is changelog.gz.
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TAVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Earth satellite orbit prediction by numerical integration")
# One string of lines under 80 characters; CPack indents them for the
# control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "TAVO integrates the motion of an Earth satellite (Runge-Kutta-Fehlberg"
  "7(8), geopotential to degree and order 40, drag, Sun and Moon gravity,"
  "radiation pressure) and finds the times of orbital events: element and"
  "altitude thresholds, equator crossings, shadow entrances and exits, passes"
  "over a ground site, Sun and Moon rise and set over the Earth's limb."
  "It is an interactive full-screen program for an 80 x 25 terminal or a"
  "window, with a batch mode for scripted runs that exports orbit ephemeris"
  "messages, event summaries and run records.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries each package's files link (the program: ncursesw, libpng,
# the C++ runtime; the plug-in: SDL2) become its Depends by dpkg-shlibdeps.
# What else a package asks for: one package a line, a version in
# parentheses where one is needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENTS_ALL program window)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tavo)
set(tavo_deb_depends)
set(tavo_deb_recommends
  tavo-window)
set(tavo_deb_suggests
  parallel
  slurm-client)
list(JOIN tavo_deb_depends ", " CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS)
list(JOIN tavo_deb_recommends ", " CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS)
list(JOIN tavo_deb_suggests ", " CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS)
# Each package's description starts with its own synopsis (the summary
# that CPack would put before each is left at its default, which it skips).
string(JOIN "\n" CPACK_DEBIAN_PROGRAM_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" "${CPACK_PACKAGE_DESCRIPTION}")
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)

# tavo-window: needs the program's own version (the plug-in is refused by
# a program of another build) and, through its links, SDL2.
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME tavo-window)
set(CPACK_COMPONENT_WINDOW_DEPENDS program)
install(FILES debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavo-window COMPONENT window)
install(FILES debian/lintian/tavo-window DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT window)
string(JOIN "\n" CPACK_DEBIAN_WINDOW_DESCRIPTION
  "window for the TAVO satellite orbit predictor"
  "The window presenter of TAVO: its screens, pictures and plots in a window"
  "of their full resolution (SDL2) rather than in the terminal, and a desktop"
  "entry that starts the program in one. Without this package the program"
  "runs in the terminal and in batch mode, and says so when a window is"
  "asked for.")

if(TAVO_PYTHON_BUILT)
  # python3-tavo: an extension module of one Python version; it depends on
  # that version and on NumPy, and on the program's package for the data
  # files. SGP4 and ERFA give its TLE start states, pandas and Matplotlib
  # what its examples use.
  install(FILES debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-tavo COMPONENT python)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-tavo)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_COMPONENT_PYTHON_DEPENDS program)
  set(tavo_python_deb_depends
    "python3 (>= ${TAVO_PYTHON_VERSION}~)"
    "python3 (<< ${Python3_VERSION_MAJOR}.${TAVO_PYTHON_NEXT_MINOR})"
    python3-numpy)
  set(tavo_python_deb_recommends
    python3-sgp4
    python3-erfa)
  set(tavo_python_deb_suggests
    python3-pandas
    python3-matplotlib)
  list(JOIN tavo_python_deb_depends ", " CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS)
  list(JOIN tavo_python_deb_recommends ", " CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS)
  list(JOIN tavo_python_deb_suggests ", " CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS)
  string(JOIN "\n" CPACK_DEBIAN_PYTHON_DESCRIPTION
    "Python interface to the TAVO satellite orbit predictor"
    "The Python package tavo runs TAVO's missions from Python: missions read,"
    "written and built field by field, runs whose states, elements, ground"
    "track and events are NumPy arrays, the program's output tables and"
    "exports written from them, and start states from two-line element sets."
    "It calls the program's own code; its results are those of tavo run.")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
