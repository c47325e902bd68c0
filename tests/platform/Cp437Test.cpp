// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/Cp437.hpp"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// Checks the translation between PC character codes and Unicode in both directions. Fixed pairs
// pin single glyphs, and a round trip over 1 to 255 shows that no two of those codes share a
// character.
TEST(Cp437, GlyphsTheProgramDrawsWith) {
  const std::pair<std::uint8_t, char32_t> cases[] = {
      {0, U' '},      {'A', U'A'},    {1, U'\u263A'},  {127, U'\u2302'}, {176, U'\u2591'}, {179, U'\u2502'},
      {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'}, {196, U'\u2500'}, {200, U'\u255A'}, {201, U'\u2554'},
      {205, U'\u2550'}, {218, U'\u250C'}, {223, U'\u2580'}, {248, U'\u00B0'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const auto& [code, ch] : cases) EXPECT_EQ(cp437ToUnicode(code), ch) << int(code);
}

// Code 0 stays out because it becomes a space, as code 32 does, and the way back from a space
// gives 32.
TEST(Cp437, EveryCodeButZeroRoundTrips) {
  for (int c = 1; c < 256; ++c) {
    const auto back = unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(c)));
    ASSERT_TRUE(back.has_value()) << c;
    EXPECT_EQ(*back, c);
  }
  EXPECT_EQ(unicodeToCp437(U' '), 32);
  EXPECT_FALSE(unicodeToCp437(U'\u20AC'));  // the euro sign is not in the PC set
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
}

}  // namespace
}  // namespace tavo
