// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The mission of default values: every whole-line field of the catalogue has
// its value on its line (no label above a value line lands on another), and
// the reader takes the text with the values it says.

#include <gtest/gtest.h>

#include <sstream>

#include "input/InputFields.hpp"
#include "input/MissionDefaults.hpp"
#include "input/MissionFields.hpp"
#include "input/MissionFile.hpp"

namespace tavo {
namespace {

TEST(MissionDefaults, EveryFieldHasItsValueOnItsLineAndTheReaderTakesThem) {
  const std::string text = defaultMissionText();
  std::istringstream in(text);
  MissionText lines;
  ASSERT_FALSE(lines.read("TAVO.IN", in));
  EXPECT_EQ(lines.bytes(), text);
  for (const MissionField& f : missionFields) {
    if (f.part != 0) continue;
    EXPECT_FALSE(defaultFieldValue(f.name).empty()) << f.name;
    EXPECT_EQ(trimBlanks(lines.line(f.line)), defaultFieldValue(f.name)) << f.name;
    EXPECT_EQ(lines.line(f.line - 1).substr(0, 2 + f.name.size()), "* " + std::string(f.name)) << f.name;
  }
  EXPECT_EQ(lines.line(9), "* epochDate: epochMonth, epochDay, epochYear");
  EXPECT_EQ(lines.line(73), "* semimajorAxis, km");

  RunSettings settings;
  const MissionReadResult read = readMissionText("TAVO.IN", text, settings);
  ASSERT_TRUE(read.ok()) << read.error->message();
  EXPECT_EQ(settings.epochYear, 2000);
  EXPECT_EQ(settings.durationDays, 1.0);
  EXPECT_FALSE(settings.eventMode);
  EXPECT_EQ(settings.initialElements[0], 6778.137);
  EXPECT_EQ(settings.gravityFileName, "EGM96.GRV");
  EXPECT_EQ(settings.gravityMaxDegree, 8);
  EXPECT_FALSE(settings.dragEnabled || settings.srpEnabled || settings.sunGravityEnabled || settings.plotsEnabled);
  EXPECT_FALSE(settings.anyOutputFile());
  EXPECT_EQ(settings.outputFiles[5].fileName, "TAVO6.OUT");
}

}  // namespace
}  // namespace tavo
