#include "platform/BrailleView.hpp"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(BrailleView, OneCellPerTextCellWithDotsWherePixelsAre) {
  Framebuffer fb;
  setGraphicsMode(fb, 12);  // cells of 8 x 16 pixels: a dot is 4 x 4 pixels
  setPixel(fb, 0, 0, 7);     // cell (0, 0), dot column 0 row 0
  setPixel(fb, 15, 31, 12);  // cell (1, 1), dot column 1 row 3
  setPixel(fb, 12, 20, 3);   // cell (1, 1), dot column 1 row 1
  const auto view = brailleView(fb);
  ASSERT_EQ(view.size(), 30u * 80u);
  EXPECT_EQ(view[0].glyph, U'\u2801');
  EXPECT_EQ(view[0].colour, 7);
  EXPECT_EQ(view[81].glyph, char32_t(0x2800 + 0x80 + 0x10));
  EXPECT_EQ(view[81].colour, 12);
  EXPECT_EQ(view[1].glyph, U'\u2800');
  EXPECT_EQ(view[1].colour, 0);
}

TEST(BrailleView, CoversEveryModeToItsLastCell) {
  for (int mode : {2, 3, 9, 10, 11, 12}) {
    Framebuffer fb;
    setGraphicsMode(fb, mode);
    setPixel(fb, fb.width - 1, fb.height - 1, 15);
    const auto view = brailleView(fb);
    const auto info = *graphicsModeInfo(mode);
    ASSERT_EQ(view.size(), static_cast<std::size_t>(info.textRows * 80)) << mode;
    // The last pixel row may fall in the last text row or, where the rows do
    // not fill the screen exactly (mode 3: 25 x 14 > 348), above it.
    const int lastRow = (fb.height - 1) / info.charHeight;
    EXPECT_NE(view[static_cast<std::size_t>(lastRow * 80 + 79)].glyph, U'\u2800') << mode;
  }
  EXPECT_TRUE(brailleView(Framebuffer{}).empty());
}

}  // namespace
}  // namespace tavo
