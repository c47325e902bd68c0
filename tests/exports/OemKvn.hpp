// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// An ephemeris message read by the keyword rules of its KVN form, written
// apart from the program's own reader: the version line first; then
// "KEYWORD = value" lines, COMMENT lines and blank lines; one metadata block
// between META_START and META_STOP holding the mandatory keywords; data
// lines of an epoch and six numbers after it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astro/Vector3.hpp"
#include "shell/RunFixture.hpp"

namespace tavo::testing {

inline std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::stringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

inline std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// An ephemeris message read by the keyword rules of its KVN form: the
// version line first; then "KEYWORD = value" lines, COMMENT lines and blank
// lines; one metadata block between META_START and META_STOP holding the
// mandatory keywords; data lines of an epoch and six numbers after it.
struct OemMessage {
  std::map<std::string, std::string> header, metadata;
  struct State {
    std::string epoch;
    StateVector x;
  };
  std::vector<State> states;
};

inline OemMessage readOem(const std::filesystem::path& path) {
  OemMessage m;
  const std::string text = readWholeFile(path);
  EXPECT_EQ(text.find('\r'), std::string::npos) << "KVN lines end in LF here";
  std::vector<std::string> lines = splitOn(text, '\n');
  EXPECT_TRUE(!lines.empty() && lines.back().empty()) << "the last line has its end";
  if (!lines.empty()) lines.pop_back();
  enum { header, metadata, data } section = header;
  bool sawMetadata = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string line = trimmed(lines[k]);
    if (line.empty() || line.rfind("COMMENT", 0) == 0) continue;
    if (k == 0) {
      EXPECT_EQ(line.rfind("CCSDS_OEM_VERS", 0), 0u) << "the version comes first";
    }
    if (line == "META_START") {
      EXPECT_NE(section, metadata);
      section = metadata;
      sawMetadata = true;
      continue;
    }
    if (line == "META_STOP") {
      EXPECT_EQ(section, metadata);
      section = data;
      continue;
    }
    if (section != data) {
      const auto equals = line.find('=');
      EXPECT_NE(equals, std::string::npos) << line;
      if (equals == std::string::npos) continue;
      const std::string key = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
      EXPECT_FALSE(key.empty() || value.empty()) << line;
      auto& block = section == header ? m.header : m.metadata;
      EXPECT_TRUE(block.emplace(key, value).second) << key << " given twice";
      continue;
    }
    std::istringstream fields(line);
    OemMessage::State s;
    fields >> s.epoch;
    for (double& v : s.x) fields >> v;
    std::string rest;
    EXPECT_TRUE(fields && !(fields >> rest)) << "not an epoch and six numbers: " << line;
    m.states.push_back(s);
  }
  EXPECT_TRUE(sawMetadata);
  for (const char* key : {"CCSDS_OEM_VERS", "CREATION_DATE", "ORIGINATOR"}) EXPECT_TRUE(m.header.count(key)) << key;
  for (const char* key : {"OBJECT_NAME", "OBJECT_ID", "CENTER_NAME", "REF_FRAME", "TIME_SYSTEM", "START_TIME",
                          "STOP_TIME"}) {
    EXPECT_TRUE(m.metadata.count(key)) << key;
  }
  return m;
}

}  // namespace tavo::testing
