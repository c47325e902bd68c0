// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The data files the benchmarks evaluate with: the shipped EGM96 field and
// U.S. 1976 table, read once by the program's own readers.

#include "input/AtmosphereFile.hpp"
#include "input/GravityFile.hpp"
#include "dynamics/GravityTables.hpp"

namespace tavo::bench {

inline const GravityTables& egm96() {
  static const GravityTables tables = [] {
    GravityTables t;
    (void)readGravityFile(TAVO_SOURCE_DIR "/data/EGM96.GRV", "EGM96.GRV", t);
    return t;
  }();
  return tables;
}

inline const AtmosphereTable& us1976() {
  static const AtmosphereTableLoad load = loadAtmosphereTable(TAVO_SOURCE_DIR "/data/ATMOS76.DAT");
  return load.table;
}

}  // namespace tavo::bench
