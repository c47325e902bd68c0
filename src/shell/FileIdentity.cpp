#include "shell/FileIdentity.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tavo {

std::string fileIdentity(const std::string& name) {
  std::string slashes = name;
  std::replace(slashes.begin(), slashes.end(), '\\', '/');
  std::string text = std::filesystem::absolute(std::filesystem::path(slashes)).lexically_normal().string();
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace tavo
