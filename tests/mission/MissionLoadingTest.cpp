// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Loading what a mission names: the gravity file over the tables a previous
// mission left, from the current folder or the data path.

#include <gtest/gtest.h>

#include <filesystem>

#include "mission/MissionLoading.hpp"
#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

TEST(MissionLoading, TheGravityFileIsReadOverThePreviousFieldFromTheFolderThenTheDataPath) {
  testing::ScratchFolder current, data;
  current.write("own.grv", "2, 0, -1.5e-3, 0\n");
  data.write("Shared.Grv", "2, 0, -2e-3, 0\n3, 1, 4e-6, 5e-6\n");
  data.write("BROKEN.GRV", "2, 0, abc, 0\n");
  std::filesystem::create_directories(current.path() / "FOLDER.GRV");
  const DataPath path{{data.path()}};
  GravityField previous;
  previous.tables.c[4][0] = 9e-7;  // named by no file: kept
  previous.j2 = 1e-3;

  RunSettings s;
  s.gravityFileName = "OWN.GRV";
  GravityLoad load = loadGravityModel(s, path, current.path(), previous);
  ASSERT_FALSE(load.error);
  EXPECT_EQ(load.file, current.path() / "own.grv");
  EXPECT_EQ(load.field.j2, 1.5e-3);
  EXPECT_EQ(load.field.tables.c[4][0], 9e-7);

  s.gravityFileName = "shared.grv";
  load = loadGravityModel(s, path, current.path(), previous);
  EXPECT_EQ(load.file, data.path() / "Shared.Grv");
  EXPECT_EQ(load.field.j2, 2e-3);
  EXPECT_EQ(load.field.tables.s[3][1], 5e-6);

  // Nowhere: silent, the previous field stands.
  s.gravityFileName = "NONE.GRV";
  load = loadGravityModel(s, path, current.path(), previous);
  EXPECT_FALSE(load.error);
  EXPECT_FALSE(load.file);
  EXPECT_EQ(load.field.j2, 1e-3);
  EXPECT_EQ(load.field.tables.c[4][0], 9e-7);

  // A broken file and a folder of that name are refused and give nothing.
  for (const char* name : {"broken.grv", "folder.grv"}) {
    s.gravityFileName = name;
    load = loadGravityModel(s, path, current.path(), previous);
    ASSERT_TRUE(load.error) << name;
    EXPECT_FALSE(load.file) << name;
    EXPECT_EQ(load.field.j2, 1e-3) << name;
  }
  EXPECT_NE(load.error->message().find("a folder, not a regular file"), std::string::npos) << load.error->message();
}

}  // namespace
}  // namespace tavo
