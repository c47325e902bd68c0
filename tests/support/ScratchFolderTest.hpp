// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A test fixture whose every test runs in a fresh current scratch folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/ScratchFolder.hpp"

namespace tavo::testing {

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { scratch_.emplace(); }
  void TearDown() override { scratch_.reset(); }
  const std::filesystem::path& folder() const { return scratch_->path(); }

 private:
  std::optional<CurrentScratchFolder> scratch_;
};

}  // namespace tavo::testing
