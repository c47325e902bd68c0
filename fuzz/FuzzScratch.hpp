// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What every fuzz target of the file readers shares: the scratch folder of
// the tests (support/ScratchFolder.hpp) for the files a reader must find by
// name, and a check that turns a broken promise of a reader into a crash that
// the fuzzer keeps.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/ScratchFolder.hpp"

namespace tavo::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A promise of the reader that the input broke: say which, and crash.
inline void require(bool holds, const char* promise, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n%.*s\n", promise, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

}  // namespace tavo::fuzz
