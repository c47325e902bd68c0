/*
 * Checks the PNG encoder by taking its output apart again with a small reader written here. Pixels
 * are drawn into a framebuffer and encoded, chunks() cuts the bytes into chunks by type, and
 * unstore() turns the IDAT data back into rows of palette indices. The tests then compare header,
 * palette and pixels with worked values. The reader understands only stored deflate blocks, so an
 * encoder that compresses would need another unstore().
 */
#include "platform/PngImage.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "TempFolder.hpp"

namespace tavo {
namespace {

// PNG integers are big-endian. Each byte is widened before its shift, since a byte of 0x80 or more
// shifted by 24 would not fit an int.
std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Splits a PNG file into its chunks, checking every CRC.
std::multimap<std::string, std::vector<std::uint8_t>> chunks(const std::vector<std::uint8_t>& png) {
  std::multimap<std::string, std::vector<std::uint8_t>> out;
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  std::size_t at = 8;
  // Length, type and CRC take 4 bytes each, so a chunk without data is exactly 12 bytes long.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = get32(png, at);
    const std::string type(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
    // The CRC covers type and data but not the length field, hence the start at + 4 and the count
    // length + 4.
    EXPECT_EQ(get32(png, at + 8 + length), pngCrc32(png.data() + at + 4, length + 4)) << type;
    out.emplace(type, std::vector<std::uint8_t>(png.begin() + static_cast<long>(at + 8),
                                                png.begin() + static_cast<long>(at + 8 + length)));
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return out;
}

// The uncompressed data of a zlib stream of stored blocks.
std::vector<std::uint8_t> unstore(const std::vector<std::uint8_t>& z) {
  std::vector<std::uint8_t> raw;
  // The two-byte zlib header is skipped unchecked.
  std::size_t at = 2;
  for (;;) {
    const bool last = z[at] & 1;
    // The block length is little-endian and followed by its complement: n = 5 is stored as 05 00
    // FA FF.
    const std::size_t n = z[at + 1] | (z[at + 2] << 8);
    EXPECT_EQ(n ^ 0xFFFF, static_cast<std::size_t>(z[at + 3] | (z[at + 4] << 8)));
    raw.insert(raw.end(), z.begin() + static_cast<long>(at + 5), z.begin() + static_cast<long>(at + 5 + n));
    at += 5 + n;
    if (last) break;
  }
  // Adler-32 of the uncompressed bytes, stored big-endian after the last block. A single zero byte
  // gives a = 1, b = 1, so 0x00010001.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(get32(z, at), (b << 16) | a);
  return raw;
}

TEST(PngImage, KnownCrc) {
  const char* text = "IEND";
  EXPECT_EQ(pngCrc32(reinterpret_cast<const std::uint8_t*>(text), 4), 0xAE426082u);
}

TEST(PngImage, PaletteImageOfTheScreen) {
  Framebuffer fb;
  setGraphicsMode(fb, 12);
  fb.palette[0] = {0, 0, 42};
  setPixel(fb, 0, 0, 15);
  setPixel(fb, 639, 479, 4);
  const auto parts = chunks(encodePng(fb));
  const auto& ihdr = parts.find("IHDR")->second;
  EXPECT_EQ(get32(ihdr, 0), 640u);
  EXPECT_EQ(get32(ihdr, 4), 480u);
  // Bit depth 8 and colour type 3 (palette), then compression, filter and interlace methods, all
  // 0.
  EXPECT_EQ(std::vector<std::uint8_t>(ihdr.begin() + 8, ihdr.end()), (std::vector<std::uint8_t>{8, 3, 0, 0, 0}));
  const auto& plte = parts.find("PLTE")->second;
  ASSERT_EQ(plte.size(), 48u);
  EXPECT_EQ(plte[2], 170);  // 42 of 63
  // Colour 15 starts at byte 15 x 3 = 45 of the 48.
  EXPECT_EQ(plte[45], 255);
  const auto raw = unstore(parts.find("IDAT")->second);
  // Each of the 480 rows is one filter byte and 640 pixel bytes.
  ASSERT_EQ(raw.size(), 480u * 641u);
  EXPECT_EQ(raw[0], 0);  // filter type
  EXPECT_EQ(raw[1], 15);
  EXPECT_EQ(raw.back(), 4);
  EXPECT_EQ(parts.count("IEND"), 1u);
}

TEST(PngImage, TwoColourModesAndWriteErrors) {
  testing::TempFolder folder;
  Framebuffer fb;
  setGraphicsMode(fb, 2);
  setPixel(fb, 3, 0, 15);
  EXPECT_EQ(writePng(fb, "plot.png"), std::nullopt);
  std::ifstream in("plot.png", std::ios::binary);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file, encodePng(fb));
  const auto parts = chunks(file);
  EXPECT_EQ(parts.find("PLTE")->second, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255}));
  // Index 4 is the filter byte plus x = 3. Colour 15 becomes index 1, the white entry of the
  // two-entry palette.
  EXPECT_EQ(unstore(parts.find("IDAT")->second)[4], 1);

  const auto error = writePng(fb, "no-such-folder/plot.png");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("no-such-folder/plot.png"), std::string::npos);
  EXPECT_TRUE(writePng(Framebuffer{}, "x.png"));
}

}  // namespace
}  // namespace tavo
