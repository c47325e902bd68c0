// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's fixed text tables: element-kind names and month names.
// Index 0 of each is not used. (The column labels of the output tables are
// the output catalogue's, quantities/OutputTableKinds.hpp.)

#include <array>
#include <string_view>

namespace tavo {

// 1 = osculating, 2 = mean; each with one trailing blank.
constexpr std::array<std::string_view, 3> elementKindNames = {"", "Osculating ", "Mean "};

constexpr std::array<std::string_view, 13> monthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

}  // namespace tavo
