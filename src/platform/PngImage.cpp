/*
 * Turns the open graphics screen into a PNG file with a palette, one byte per pixel. encodePng
 * builds the whole file in memory as a signature followed by the IHDR, PLTE, IDAT and IEND chunks,
 * in that order, and writePng stores the result on disk. The pixel data is wrapped in a valid zlib
 * stream but not compressed, so no compression library is needed and the file is slightly larger
 * than the raw pixels. An empty result from encodePng means that no graphics mode is open, and
 * writePng reports that as an error text.
 */
#include "platform/PngImage.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tavo {

namespace {

// A stored deflate block gives its length in 16 bits, so this is the most it can hold.
constexpr std::size_t storedBlockMax = 65535;

std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // CRC-32 with the bits taken lowest first, hence the right shifts and the reflected
    // polynomial. Each entry is the effect of one whole byte, which lets pngCrc32 go byte by byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // PNG numbers are stored with the most significant byte first.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written: the CRC covers the type and the data but not the length,
  // and the length counts the data alone.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, pngCrc32(out.data() + start, out.size() - start));
}

std::uint8_t widen(std::uint8_t sixBits) { return static_cast<std::uint8_t>((sixBits * 255 + 31) / 63); }

}  // namespace

std::uint32_t pngCrc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> table = makeCrcTable();
  // Inverted on entry and again on return, so the result of one call can be passed as crc to
  // continue over the next piece of data; a fresh run starts from 0.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::vector<std::uint8_t> encodePng(const Framebuffer& fb) {
  if (fb.mode == 0 || fb.width <= 0 || fb.height <= 0) return {};
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(fb.width));
  put32(header, static_cast<std::uint32_t>(fb.height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, no filter, no interlace
  chunk(out, "IHDR", header);

  std::vector<std::uint8_t> palette;
  if (fb.colours == 2) {
    // Pixels hold only 0 and 1 in these modes, so two entries suffice: black, and register 15 for
    // colour 1, the same choice as shownColour.
    palette = {0, 0, 0, widen(fb.palette[15].red), widen(fb.palette[15].green), widen(fb.palette[15].blue)};
  } else {
    for (const PaletteEntry& e : fb.palette) palette.insert(palette.end(), {widen(e.red), widen(e.green), widen(e.blue)});
  }
  chunk(out, "PLTE", palette);

  // Scan lines, each with filter type 0, in a zlib stream of stored blocks.
  std::vector<std::uint8_t> raw;
  // One extra byte per line for the filter type: 640 x 480 takes 480 * 641 = 307680 bytes, stored
  // below as four full blocks and a last one of 45540.
  raw.reserve(static_cast<std::size_t>(fb.height) * static_cast<std::size_t>(fb.width + 1));
  for (int y = 0; y < fb.height; ++y) {
    raw.push_back(0);
    const auto* row = fb.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width);
    raw.insert(raw.end(), row, row + fb.width);
  }
  // The zlib header: deflate with a 32 KB window. Read as one 16-bit number it must be divisible
  // by 31, so the two bytes can't be changed independently.
  std::vector<std::uint8_t> z = {0x78, 0x01};
  for (std::size_t at = 0; at < raw.size() || at == 0; at += storedBlockMax) {
    const std::size_t n = std::min(storedBlockMax, raw.size() - at);
    const bool last = at + n >= raw.size();
    // Bit 0 marks the final block and the two type bits stay 0 for "stored". A whole byte can be
    // written because stored blocks begin and end on byte boundaries.
    z.push_back(last ? 1 : 0);
    // The length goes low byte first, followed by its complement as a check: 45540 is B1E4h and is
    // written E4 B1 1B 4E.
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    if (last) break;
  }
  std::uint32_t a = 1, b = 0;  // Adler-32 of the uncompressed data
  for (std::uint8_t byte : raw) {
    // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half of the
    // checksum.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  // High byte first, unlike the block lengths above.
  put32(z, (b << 16) | a);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

std::optional<std::string> writePng(const Framebuffer& fb, const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = encodePng(fb);
  if (bytes.empty()) return path.string() + ": no graphics screen to write";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return path.string() + ": " + std::strerror(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Saved before fclose, which may overwrite errno. The file is closed even after a failed write,
  // so the handle does not leak.
  const int writeErrno = errno;
  // Buffered bytes may reach the disk only now, so a full disk can show up here although fwrite
  // succeeded.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) return path.string() + ": " + std::strerror(written ? errno : writeErrno);
  return std::nullopt;
}

}  // namespace tavo
