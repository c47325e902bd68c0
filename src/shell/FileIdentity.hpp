// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The name under which a file of a batch is created, for telling whether two
// names mean the same file.

#include <string>

namespace tavo {

// Upper case (DOS names are the same in any case) of the absolute,
// normalised path; "\" separates folders as on DOS.
std::string fileIdentity(const std::string& name);

}  // namespace tavo
