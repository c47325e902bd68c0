// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/PcFont.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

TEST(PcFont, GlyphsHaveTheirShapes) {
  for (int h : {8, 14, 16}) {
    SCOPED_TRACE(h);
    const std::uint8_t* blank = pcGlyph(h, ' ');
    const std::uint8_t* zero = pcGlyph(h, 0);
    const std::uint8_t* full = pcGlyph(h, 219);        // full block
    const std::uint8_t* horizontal = pcGlyph(h, 196);  // single horizontal line
    const std::uint8_t* letter = pcGlyph(h, 'A');
    int lit = 0, lines = 0;
    for (int r = 0; r < h; ++r) {
      EXPECT_EQ(blank[r], 0);
      EXPECT_EQ(zero[r], 0);
      EXPECT_EQ(full[r], 0xFF);
      lit += letter[r] != 0;
      lines += horizontal[r] == 0xFF;
      EXPECT_TRUE(horizontal[r] == 0xFF || horizontal[r] == 0);
    }
    EXPECT_EQ(lines, 1);
    EXPECT_GE(lit, 6);
  }
  EXPECT_EQ(pcGlyph(9, 'A'), nullptr);
}

TEST(PcFont, TextCellsReplaceTheWholeCellAndJoinInNineDotCells) {
  Framebuffer fb;
  setGraphicsMode(fb, GraphicsMode::vga);  // 8 x 16 cells
  setPixel(fb, 8, 16, 3);
  drawTextCell(fb, 2, 2, ' ', 15, 1);
  for (int y = 16; y < 32; ++y)
    for (int x = 8; x < 16; ++x) ASSERT_EQ(pixelAt(fb, x, y), 1) << x << "," << y;
  EXPECT_EQ(pixelAt(fb, 16, 16), 0);
  drawGraphicsText(fb, 1, 1, "\xDB\xDB", 14, 0);
  EXPECT_EQ(pixelAt(fb, 0, 0), 14);
  EXPECT_EQ(pixelAt(fb, 15, 15), 14);
  EXPECT_EQ(pixelAt(fb, 16, 0), 0);

  setGraphicsMode(fb, GraphicsMode::hercules);  // 9 x 14 cells
  drawTextCell(fb, 1, 1, 196, 1, 0);  // a joining line character: ninth column drawn
  drawTextCell(fb, 1, 2, 'I', 1, 0);  // a letter: ninth column blank
  int lineRow = -1;
  for (int y = 0; y < 14; ++y)
    if (pixelAt(fb, 0, y)) lineRow = y;
  ASSERT_GE(lineRow, 0);
  EXPECT_EQ(pixelAt(fb, 8, lineRow), 1);
  for (int y = 0; y < 14; ++y) EXPECT_EQ(pixelAt(fb, 17, y), 0) << y;
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The committed font data is what the generator writes from the console
// fonts for the program's own code page 437 table: a change of the table
// (or of the generator) cannot leave glyphs of other characters behind.
TEST(PcFontData, IsWhatTheGeneratorWrites) {
  namespace fs = std::filesystem;
  const fs::path tool = fs::path(TAVO_BINARY_DIR) / "pc_font_generate";
  if (!fs::exists(tool)) GTEST_SKIP() << "generator not built";
  const fs::path fonts = "/usr/share/consolefonts";
  ASSERT_TRUE(fs::exists(fonts / "Uni2-VGA16.psf.gz"))
      << "the console fonts are not installed (Debian package console-setup-linux, see tools/setup.sh)";
  const testing::ScratchFolder folder;
  const fs::path generated = folder.path() / "PcFontData.cpp";
  const std::string command = "'" + tool.string() + "' '" + generated.string() + "' '" + fonts.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string committed = fileText(fs::path(TAVO_SOURCE_DIR) / "src/platform/PcFontData.cpp");
  EXPECT_FALSE(committed.empty());
  EXPECT_TRUE(fileText(generated) == committed)
      << "src/platform/PcFontData.cpp is stale: regenerate it with pc_font_generate (README)";
}

}  // namespace
}  // namespace tavo
