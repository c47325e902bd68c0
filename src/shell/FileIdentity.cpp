// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/FileIdentity.hpp"

#include <filesystem>

#include "dosfiles/DosNames.hpp"

namespace tavo {

std::string fileIdentity(const std::string& name) {
  return toUpperAscii(std::filesystem::absolute(std::filesystem::path(withSlashes(name))).lexically_normal().string());
}

}  // namespace tavo
