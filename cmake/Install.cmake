# What `cmake --install` puts under the prefix, and the Debian package made
# from it (`cpack -G DEB` in the build folder).
#
#   bin/tavo
#   share/tavo/                        data files: gravity fields, ATMOS76.DAT, PRINTER.DAT
#   share/doc/tavo/examples/           the bundled missions
#   share/doc/tavo/                    README.md, docs/*.md, the run record schema, the Slurm recipe
#   share/man/man1/tavo.1
#   share/bash-completion/completions/tavo

# Only what a run reads: the normalised coefficient tables are the source of
# the .GRV files, not read by the program.
install(FILES data/ATMOS76.DAT data/EGM96.GRV data/JGM3.GRV examples/PRINTER.DAT
  DESTINATION ${TAVO_INSTALL_DATA_DIR})
# The examples without the copies of the data files beside them: the
# installed ones are found in the data folder.
file(GLOB tavo_example_missions CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/examples/*.IN)
install(FILES ${tavo_example_missions} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
file(GLOB tavo_docs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/*.md ${CMAKE_CURRENT_SOURCE_DIR}/docs/*.schema.json)
install(FILES README.md ${tavo_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY tools/slurm DESTINATION ${CMAKE_INSTALL_DOCDIR} USE_SOURCE_PERMISSIONS)
install(FILES docs/tavo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES tools/completion/tavo.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME tavo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TAVO developers <tavo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Earth satellite orbit prediction by numerical integration")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Earth satellite orbit prediction by numerical integration\n"
  " TAVO integrates the motion of an Earth satellite (Runge-Kutta-Fehlberg 7(8),\n"
  " geopotential to degree and order 40, drag, Sun and Moon gravity, radiation\n"
  " pressure) and finds the times of orbital events. Interactive full-screen\n"
  " program for an 80 x 25 terminal or a window, and a batch mode.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the program links (ncursesw, libpng, SDL2, the C++ runtime)
# become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "parallel, slurm-client")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
