// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/image/PngImage.hpp"

#include <gtest/gtest.h>

#include <png.h>

#include <fstream>
#include <map>

#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

// Joins four bytes with the highest first, the byte order of PNG integers: 00 00 02 80 reads as
// 640. Nothing checks the bounds, so the caller makes sure that at + 3 lies inside the vector.
std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Splits a PNG file into its chunks, checking every CRC.
std::multimap<std::string, std::vector<std::uint8_t>> chunks(const std::vector<std::uint8_t>& png) {
  std::multimap<std::string, std::vector<std::uint8_t>> out;
  // The iterator arithmetic needs at least the eight signature bytes in the input.
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  std::size_t at = 8;
  // Twelve bytes is the smallest chunk: length, type and CRC of four bytes each, with no data.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = get32(png, at);
    const std::string type(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // the size length + 4.
    EXPECT_EQ(get32(png, at + 8 + length), pngCrc32(png.data() + at + 4, length + 4)) << type;
    out.emplace(type, std::vector<std::uint8_t>(png.begin() + static_cast<long>(at + 8),
                                                png.begin() + static_cast<long>(at + 8 + length)));
    at += 12 + length;
  }
  // Bytes left after the last whole chunk would leave the position short of the end.
  EXPECT_EQ(at, png.size());
  return out;
}

// The picture read back through libpng as red, green, blue bytes, row after row.
std::vector<std::uint8_t> decodeRgb(const std::vector<std::uint8_t>& png, int& width, int& height) {
  png_image image{};
  // libpng checks the version field, so it is set before the read begins.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << image.message;
    return {};
  }
  // Choosing the format between the two read calls makes libpng expand palette indices to three
  // bytes a pixel; PNG_IMAGE_SIZE depends on it too.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

// Every pixel of the file shows the colour the screen shows for it.
void expectSamePicture(const std::vector<std::uint8_t>& png, const Framebuffer& fb) {
  int width = 0, height = 0;
  const auto rgb = decodeRgb(png, width, height);
  ASSERT_EQ(width, fb.width);
  ASSERT_EQ(height, fb.height);
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
      const Rgb8 want = shownColour(fb, pixelAt(fb, x, y));
      // The count rises only on a mismatch, and just the first three are named, so a wholly wrong
      // picture doesn't flood the log.
      if (Rgb8{rgb[at], rgb[at + 1], rgb[at + 2]} != want && ++wrong <= 3)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
    }
  EXPECT_EQ(wrong, 0);
}

TEST(PngImage, KnownCrc) {
  const char* text = "IEND";
  // An IEND chunk has no data, so its CRC is that of the four type letters alone.
  EXPECT_EQ(pngCrc32(reinterpret_cast<const std::uint8_t*>(text), 4), 0xAE426082u);
}

TEST(PngImage, PaletteImageOfTheScreen) {
  Framebuffer fb;
  setGraphicsMode(fb, GraphicsMode::vga);
  fb.palette[0] = {0, 0, 42};
  setPixel(fb, 0, 0, 15);
  setPixel(fb, 639, 479, 4);
  const auto parts = chunks(encodePng(fb));
  const auto& ihdr = parts.find("IHDR")->second;
  EXPECT_EQ(get32(ihdr, 0), 640u);
  EXPECT_EQ(get32(ihdr, 4), 480u);
  // Eight bits a sample, colour type 3 (palette), then the compression, filter and interlace
  // methods.
  EXPECT_EQ(std::vector<std::uint8_t>(ihdr.begin() + 8, ihdr.end()), (std::vector<std::uint8_t>{8, 3, 0, 0, 0}));
  const auto& plte = parts.find("PLTE")->second;
  // Sixteen colours of three bytes.
  ASSERT_EQ(plte.size(), 48u);
  // Blue of entry 0: 42 x 255 / 63 = 170.
  EXPECT_EQ(plte[2], 170);  // 42 of 63
  // Red of entry 15, at 15 x 3.
  EXPECT_EQ(plte[45], 255);
  EXPECT_EQ(parts.count("IEND"), 1u);
  drawLine(fb, 0, 479, 639, 0, 9);
  drawLine(fb, 10, 20, 600, 20, 14, 0x1111);
  expectSamePicture(encodePng(fb), fb);
}

TEST(PngImage, TwoColourModesAndWriteErrors) {
  testing::CurrentScratchFolder folder;
  Framebuffer fb;
  setGraphicsMode(fb, GraphicsMode::cga);
  setPixel(fb, 3, 0, 15);
  EXPECT_EQ(writePng(fb, "plot.png"), std::nullopt);
  std::ifstream in("plot.png", std::ios::binary);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file, encodePng(fb));
  const auto parts = chunks(file);
  // Two entries only, black and white, not the sixteen of the VGA picture.
  EXPECT_EQ(parts.find("PLTE")->second, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255}));
  expectSamePicture(file, fb);
  // A plot is mostly background: the file is compressed.
  EXPECT_LT(file.size(), 2000u);

  const auto error = writePng(fb, "no-such-folder/plot.png");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("no-such-folder/plot.png"), std::string::npos);
  // With no graphics mode set there is no picture to write, and the result holds an error.
  EXPECT_TRUE(writePng(Framebuffer{}, "x.png"));
}

}  // namespace
}  // namespace tavo
