// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/image/PngImage.hpp"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace tavo {

namespace {

// What libpng is given: prepared before its error handling is set up, so
// that nothing with a destructor lives in the frame that longjmp leaves.
struct PngInput {
  int width = 0, height = 0;
  std::vector<png_color> palette;
  std::vector<png_const_bytep> rows;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

bool encodeWithLibpng(const PngInput& in, std::vector<std::uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(in.width), static_cast<png_uint_32>(in.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, in.palette.data(), static_cast<int>(in.palette.size()));
  // Plots are mostly one colour: the strongest compression costs a few
  // milliseconds and keeps the files at a few kilobytes.
  png_set_compression_level(png, Z_BEST_COMPRESSION);
  png_set_rows(png, info, const_cast<png_bytepp>(in.rows.data()));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::uint32_t pngCrc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  uLong c = crc;
  // zlib takes at most a uInt at a time.
  while (size > 0) {
    const uInt n = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    c = crc32(c, data, n);
    data += n;
    size -= n;
  }
  return static_cast<std::uint32_t>(c);
}

std::vector<std::uint8_t> encodePng(const Framebuffer& fb) {
  if (fb.mode == GraphicsMode::none || fb.width <= 0 || fb.height <= 0) return {};
  PngInput in;
  in.width = fb.width;
  in.height = fb.height;
  for (int c = 0; c < fb.colours; ++c) {
    const Rgb8 rgb = shownColour(fb, c);
    in.palette.push_back({rgb.red, rgb.green, rgb.blue});
  }
  for (int y = 0; y < fb.height; ++y)
    in.rows.push_back(fb.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width));
  std::vector<std::uint8_t> out;
  if (!encodeWithLibpng(in, out)) return {};
  return out;
}

std::optional<std::string> writePng(const Framebuffer& fb, const std::filesystem::path& path) {
  if (fb.mode == GraphicsMode::none) return path.string() + ": no graphics screen to write";
  const std::vector<std::uint8_t> bytes = encodePng(fb);
  if (bytes.empty()) return path.string() + ": the picture could not be encoded";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return path.string() + ": " + std::strerror(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) return path.string() + ": " + std::strerror(written ? errno : writeErrno);
  return std::nullopt;
}

}  // namespace tavo
