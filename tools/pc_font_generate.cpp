// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Generates src/platform/PcFontData.cpp: the PC character set in the 8x8,
// 8x14 and 8x16 cell fonts, taken from the public-domain Linux console fonts
// Uni2-VGA8, Uni2-VGA14 and Uni2-VGA16 (Debian package console-setup-linux)
// through their Unicode tables, for the code page 437 table of the program
// itself (platform/Cp437.hpp), so the two can never disagree.
//
// Usage: pc_font_generate [output file] [font folder]
//        (defaults: PcFontData.cpp, /usr/share/consolefonts)
//
// A character that Uni2 font lacks comes from another *VGA<height> font of
// that height (in name order), then from a look-alike (the solid triangles
// for codes 16 and 17), and for the 8-line font from the 14-line glyph with
// every other line dropped. Code 0 is blank. Nothing is written unless every
// glyph is found.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Cp437.hpp"

namespace {

namespace fs = std::filesystem;

using Glyph = std::vector<std::uint8_t>;

// A PSF version 1 font with its Unicode table.
struct ConsoleFont {
  int height = 0;
  std::vector<Glyph> glyphs;
  std::map<char32_t, std::size_t> glyphOf;  // the first glyph that lists the character
};

std::optional<std::vector<std::uint8_t>> gunzip(const fs::path& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[65536];
  int n = 0;
  while ((n = gzread(in, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
  const bool ok = n == 0;
  gzclose(in);
  if (!ok) return std::nullopt;
  return data;
}

constexpr std::uint8_t psf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t psf1Mode512 = 0x01, psf1ModeHasTable = 0x02;
constexpr std::uint16_t tableEntryEnd = 0xFFFF, tableSequenceStart = 0xFFFE;

// The font of that height in the file, or nothing for a file that is not a
// PSF 1 font of that height with a Unicode table (or is cut short).
std::optional<ConsoleFont> readConsoleFont(const fs::path& path, int height) {
  const auto data = gunzip(path);
  if (!data || data->size() < 4 || (*data)[0] != psf1Magic[0] || (*data)[1] != psf1Magic[1]) return std::nullopt;
  const std::uint8_t mode = (*data)[2];
  if (!(mode & psf1ModeHasTable) || (*data)[3] != height) return std::nullopt;
  const std::size_t count = (mode & psf1Mode512) ? 512 : 256;
  std::size_t pos = 4;
  if (data->size() < pos + count * height) return std::nullopt;
  ConsoleFont font;
  font.height = height;
  for (std::size_t g = 0; g < count; ++g, pos += height)
    font.glyphs.emplace_back(data->begin() + pos, data->begin() + pos + height);
  auto next = [&]() -> std::optional<std::uint16_t> {
    if (pos + 2 > data->size()) return std::nullopt;
    const auto u = static_cast<std::uint16_t>((*data)[pos] | ((*data)[pos + 1] << 8));
    pos += 2;
    return u;
  };
  for (std::size_t g = 0; g < count; ++g) {
    bool inSequence = false;  // combining sequences follow up to the entry's end; none is taken
    for (;;) {
      const auto u = next();
      if (!u) return std::nullopt;
      if (*u == tableEntryEnd) break;
      if (*u == tableSequenceStart) inSequence = true;
      if (!inSequence) font.glyphOf.emplace(*u, g);
    }
  }
  return font;
}

// Uni2-VGA<height> first, then the other VGA fonts of that height by name.
std::vector<ConsoleFont> fontsOfHeight(const fs::path& folder, int height) {
  const std::string suffix = "VGA" + std::to_string(height) + ".psf.gz";
  const std::string first = "Uni2-" + suffix;
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::stable_partition(names.begin(), names.end(), [&](const std::string& n) { return n == first; });
  std::vector<ConsoleFont> fonts;
  for (const std::string& n : names)
    if (auto font = readConsoleFont(folder / n, height)) fonts.push_back(std::move(*font));
  return fonts;
}

// Look-alikes for characters no console font has.
std::optional<char32_t> lookAlike(char32_t u) {
  switch (u) {
    case 0x25BA: return 0x25B6;  // black right-pointing pointer: triangle
    case 0x25C4: return 0x25C0;  // black left-pointing pointer: triangle
    default: return std::nullopt;
  }
}

const Glyph* glyphFor(const std::vector<ConsoleFont>& fonts, char32_t u) {
  for (const std::optional<char32_t> candidate : {std::optional<char32_t>(u), lookAlike(u)}) {
    if (!candidate) continue;
    for (const ConsoleFont& font : fonts)
      if (const auto it = font.glyphOf.find(*candidate); it != font.glyphOf.end()) return &font.glyphs[it->second];
  }
  return nullptr;
}

// An 8-line glyph from a 14-line one: lines 1, 3, 4, 6, 7, 9, 10, 12.
Glyph shrink(const Glyph& rows14) {
  Glyph out;
  for (int line : {1, 3, 4, 6, 7, 9, 10, 12}) out.push_back(rows14[line]);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "PcFontData.cpp";
  const fs::path folder = argc > 2 ? argv[2] : "/usr/share/consolefonts";
  const std::vector<ConsoleFont> fonts14 = fontsOfHeight(folder, 14);
  std::string out =
      "// SPDX-FileCopyrightText: The TAVO authors\n"
      "// SPDX-License-Identifier: Apache-2.0\n"
      "// Generated by tools/pc_font_generate.cpp from the public-domain Linux\n"
      "// console fonts Uni2-VGA8, Uni2-VGA14 and Uni2-VGA16; do not edit.\n"
      "\n"
      "#include \"platform/PcFont.hpp\"\n"
      "\n"
      "namespace tavo {\n"
      "\n";
  for (int height : {8, 14, 16}) {
    const std::vector<ConsoleFont> fonts = height == 14 ? fonts14 : fontsOfHeight(folder, height);
    out += "const std::uint8_t pcFont8x" + std::to_string(height) + "[256 * " + std::to_string(height) + "] = {\n";
    for (int code = 0; code < 256; ++code) {
      Glyph rows(static_cast<std::size_t>(height), 0);
      if (code != 0) {
        const char32_t u = tavo::cp437ToUnicode(static_cast<std::uint8_t>(code));
        if (const Glyph* g = glyphFor(fonts, u)) {
          rows = *g;
        } else if (const Glyph* g14 = height == 8 ? glyphFor(fonts14, u) : nullptr) {
          rows = shrink(*g14);
        } else {
          std::fprintf(stderr, "pc_font_generate: no glyph for code %d in the %d-line fonts of %s\n", code, height,
                       folder.c_str());
          return 1;
        }
      }
      out += "    ";
      for (std::size_t k = 0; k < rows.size(); ++k) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", rows[k]);
        out += (k > 0 ? ", " : "") + std::string(hex);
      }
      out += ",  // " + std::to_string(code) + "\n";
    }
    out += "};\n\n";
  }
  out += "}  // namespace tavo\n";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "pc_font_generate: cannot write %s\n", path.c_str());
    return 1;
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (std::fclose(f) != 0 || !written) {
    std::fprintf(stderr, "pc_font_generate: error writing %s\n", path.c_str());
    return 1;
  }
  return 0;
}
