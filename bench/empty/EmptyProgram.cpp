// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// An empty C++ program with the C++ library loaded: what StartupBench
// compares the program's own start with.
#include <iostream>

int main(int argc, char**) {
  if (argc > 1) std::cout << "an empty program\n";
  return 0;
}
