// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/Framebuffer.hpp"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// Exercises the in-memory screen: the table of modes, drawing and reading pixels, and the
// conversion to and from display memory bytes. Apart from the table check, a test first selects a
// mode with setGraphicsMode, because size, colour count and memory layout depend on it, then draws
// and reads back through pixelAt or displayMemoryImage.
TEST(Framebuffer, ModeTable) {
  const struct {
    int mode, width, height, colours, textRows, charWidth, charHeight, bytes;
    std::uint16_t segment;
  } cases[] = {{12, 640, 480, 16, 30, 8, 16, 38400, 0xA000}, {11, 640, 480, 2, 30, 8, 16, 38400, 0xA000},
               {9, 640, 350, 16, 25, 8, 14, 28000, 0xA000},  {10, 640, 350, 2, 25, 8, 14, 28000, 0xA000},
               {3, 720, 348, 2, 25, 9, 14, 32768, 0xB800},   {2, 640, 200, 2, 25, 8, 8, 16384, 0xB800}};
  for (const auto& k : cases) {
    const auto m = graphicsModeInfo(graphicsModeOf(k.mode));
    ASSERT_TRUE(m) << k.mode;
    EXPECT_EQ(m->width, k.width);
    EXPECT_EQ(m->height, k.height);
    EXPECT_EQ(m->colours, k.colours);
    EXPECT_EQ(m->textRows, k.textRows);
    EXPECT_EQ(m->charWidth, k.charWidth);
    EXPECT_EQ(m->charHeight, k.charHeight);
    // The size counts one bit per pixel even with 16 colours: 640 / 8 * 480 = 38400 in mode 12.
    // Modes 2 and 3 count whole banks of 8192 bytes, two and four of them, so mode 3 has 32768
    // although its pixels need only 90 * 348 = 31320.
    EXPECT_EQ(m->displayBytes, k.bytes);
    EXPECT_EQ(m->displaySegment, k.segment);
  }
  EXPECT_FALSE(graphicsModeInfo(GraphicsMode::none));
  EXPECT_FALSE(graphicsModeInfo(graphicsModeOf(13)));
}

TEST(Framebuffer, SameModeKeepsPixelsOtherModeClears) {
  Framebuffer fb;
  ASSERT_TRUE(setGraphicsMode(fb, GraphicsMode::vga));
  setPixel(fb, 10, 20, 15);
  fb.palette[0] = {0, 0, 42};
  // Selecting the mode already in force keeps the palette as well as the pixels; a real change
  // resets both.
  EXPECT_TRUE(setGraphicsMode(fb, GraphicsMode::vga));
  EXPECT_EQ(pixelAt(fb, 10, 20), 15);
  EXPECT_EQ(fb.palette[0], (PaletteEntry{0, 0, 42}));
  EXPECT_TRUE(setGraphicsMode(fb, GraphicsMode::ega));
  EXPECT_EQ(pixelAt(fb, 10, 20), 0);
  EXPECT_EQ(fb.palette[0], (PaletteEntry{0, 0, 0}));
  // A refused mode leaves the current one in place.
  EXPECT_FALSE(setGraphicsMode(fb, graphicsModeOf(7)));
  EXPECT_EQ(fb.mode, GraphicsMode::ega);
}

TEST(Framebuffer, ColoursAreMaskedAndOffScreenPixelsIgnored) {
  Framebuffer fb;
  setGraphicsMode(fb, GraphicsMode::cga);
  // With two colours the mask is 1, so 15 is stored as 1; with sixteen, 0x1E further down becomes
  // 14.
  setPixel(fb, 0, 0, 15);
  setPixel(fb, -1, 0, 1);
  setPixel(fb, 640, 0, 1);
  EXPECT_EQ(pixelAt(fb, 0, 0), 1);
  EXPECT_EQ(pixelAt(fb, 640, 0), 0);
  setGraphicsMode(fb, GraphicsMode::vga);
  setPixel(fb, 639, 479, 0x1E);
  EXPECT_EQ(pixelAt(fb, 639, 479), 14);
}

TEST(Framebuffer, LinesWithPatterns) {
  Framebuffer fb;
  setGraphicsMode(fb, GraphicsMode::vga);
  // The pattern is read from its highest bit and repeats after 16 pixels, so 32 pixels run through
  // it twice.
  drawLine(fb, 0, 0, 31, 0, 15, 0x1111);  // dotted: every fourth pixel, from the fourth
  for (int x = 0; x < 32; ++x) EXPECT_EQ(pixelAt(fb, x, 0), x % 4 == 3 ? 15 : 0) << x;
  drawLine(fb, 5, 10, 5, 2, 7);  // upwards, both ends included
  for (int y = 2; y <= 10; ++y) EXPECT_EQ(pixelAt(fb, 5, y), 7) << y;
  EXPECT_EQ(pixelAt(fb, 5, 1), 0);
  drawLine(fb, 100, 100, 104, 102, 9);  // shallow: one pixel per column
  int count = 0;
  // The rows searched reach one beyond the line on either side, so a doubled or stray pixel there
  // would raise the count above 5.
  for (int x = 100; x <= 104; ++x)
    for (int y = 99; y <= 103; ++y) count += pixelAt(fb, x, y) == 9;
  EXPECT_EQ(count, 5);
  EXPECT_EQ(pixelAt(fb, 100, 100), 9);
  EXPECT_EQ(pixelAt(fb, 104, 102), 9);
}

TEST(Framebuffer, DisplayMemoryLayoutsByMode) {
  // Where the pixel (x, y) lands: byte offset and bit.
  const struct {
    int mode, x, y, offset;
    std::uint8_t bit;
  } cases[] = {
      {12, 0, 0, 0, 0x80},      {12, 9, 1, 81, 0x40},     {12, 639, 479, 38399, 0x01}, {11, 8, 0, 1, 0x80},
      {9, 7, 349, 27920, 0x01}, {10, 0, 2, 160, 0x80},    {2, 0, 1, 8192, 0x80},       {2, 0, 2, 80, 0x80},
      {2, 639, 199, 8192 + 80 * 99 + 79, 0x01},           {3, 0, 1, 8192, 0x80},       {3, 0, 4, 90, 0x80},
      {3, 719, 347, 3 * 8192 + 90 * 86 + 89, 0x01},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.mode);
    Framebuffer fb;
    setGraphicsMode(fb, graphicsModeOf(k.mode));
    setPixel(fb, k.x, k.y, 15);
    const auto image = displayMemoryImage(fb);
    ASSERT_EQ(static_cast<int>(image.size()), graphicsModeInfo(graphicsModeOf(k.mode))->displayBytes);
    for (std::size_t i = 0; i < image.size(); ++i) {
      if (static_cast<int>(i) == k.offset) {
        EXPECT_EQ(image[i], k.bit) << i;
      } else {
        ASSERT_EQ(image[i], 0) << i;
      }
    }
    // Shown again, the set bit comes back as colour 15 (masked to the mode).
    Framebuffer again;
    setGraphicsMode(again, graphicsModeOf(k.mode));
    // This pixel is drawn before loading and must be gone afterwards, which shows that the image
    // replaces the old contents.
    setPixel(again, 1, 1, 3);
    loadDisplayMemoryImage(again, image);
    EXPECT_EQ(pixelAt(again, k.x, k.y), 15 & (again.colours - 1));
    EXPECT_EQ(pixelAt(again, 1, 1), k.x == 1 && k.y == 1 ? 15 : 0);
    EXPECT_EQ(displayMemoryImage(again), image);
  }
}

TEST(Framebuffer, OnlyTheFirstColourPlaneIsSaved) {
  Framebuffer fb;
  setGraphicsMode(fb, GraphicsMode::vga);
  setPixel(fb, 0, 0, 14);  // bit 0 clear
  setPixel(fb, 1, 0, 1);
  // Only pixel 1 leaves its bit, 0x80 >> 1 = 0x40; an even colour such as 14 is lost in the saved
  // image.
  EXPECT_EQ(displayMemoryImage(fb)[0], 0x40);
}

}  // namespace
}  // namespace tavo
