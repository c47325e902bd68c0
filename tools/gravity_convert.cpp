// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// gravity_convert: writes a gravity coefficient file from a table of fully
// normalised coefficients.
//
//   gravity_convert NORMALISED.TXT OUTPUT.GRV [MAXDEGREE]
//
// NORMALISED.TXT holds lines "n m Cbar Sbar" ('#' lines are comments), as the
// gravity models are published. OUTPUT.GRV gets the records "n, m, C, S",
// unnormalised, 17 significant digits, CR LF line ends, for 2 <= n <=
// MAXDEGREE (default 40, the largest degree the program uses). This is how
// data/EGM96.GRV and data/JGM3.GRV were made:
//
//   gravity_convert data/EGM96_NORM.TXT data/EGM96.GRV

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "input/GravityConversion.hpp"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: gravity_convert NORMALISED.TXT OUTPUT.GRV [MAXDEGREE]\n";
    return 2;
  }
  int maxDegree = 40;
  if (argc == 4) {
    try {
      maxDegree = std::stoi(argv[3]);
    } catch (const std::exception&) {
      std::cerr << "gravity_convert: MAXDEGREE must be a whole number, not \"" << argv[3] << "\"\n";
      return 2;
    }
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "gravity_convert: cannot open " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream table;
  table << in.rdbuf();
  std::string problem;
  const std::string records = tavo::gravityFileFromNormalised(table.str(), maxDegree, problem);
  if (!problem.empty()) {
    std::cerr << "gravity_convert: " << argv[1] << " " << problem << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << records;
  out.close();
  if (!out) {
    std::cerr << "gravity_convert: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
