// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/PictureFile.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "reports/Picture.hpp"

namespace tavo {

namespace {

// Low byte first, whatever the byte order of the host: 0xB800 goes out as 00 B8. wordAt is the
// inverse.
void putWord(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The caller must make sure that p[0] and p[1] both exist; readPictureFile does so by checking for
// a full header first.
std::uint16_t wordAt(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The default number text without the blank that stands for a plus sign.
std::string axisValueText(float value) {
  std::string text = defaultNumberText(value);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// Writes the bytes and closes the file; the reason on failure.
std::optional<std::string> writeWhole(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return path.string() + ": " + std::strerror(errno);
  bool ok = std::fwrite(data, 1, size, file) == size;
  // Saved before fclose, which may change errno and so hide the reason for a short write.
  int writeErrno = errno;
  // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close
  // after a successful fwrite. An earlier write error keeps its own reason.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    writeErrno = errno;
  }
  // A failure that left errno at 0 is reported as a general I/O error instead of a "success" text.
  if (!ok) return path.string() + ": " + std::strerror(writeErrno ? writeErrno : EIO);
  return std::nullopt;
}

// Reads at most limit bytes and cuts the rest without telling the caller. Nothing means that the
// file could not be opened or that a read failed; an empty file gives an empty string.
std::optional<std::string> readWhole(const std::filesystem::path& path, std::size_t limit) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string text;
  char buffer[4096];
  std::size_t got;
  while (text.size() < limit && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  // Must be asked before fclose, after which the stream is gone. It tells a read error from the
  // normal end of the file, since fread returns 0 for both.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  // The size is tested only between blocks, so the last block can overshoot. With a limit of
  // 65542, 16 blocks give 65536 bytes, a 17th may bring 69632, and the excess is dropped here.
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

std::vector<std::uint8_t> pictureFileBytes(const Framebuffer& fb, const GraphicsState& state) {
  std::vector<std::uint8_t> image = displayMemoryImage(fb);
  if (image.empty()) return {};
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pictureHeaderBytes + image.size());
  bytes.push_back(pictureMarker);
  std::uint16_t segment = state.displaySegment;
  // A segment of 0 in the state counts as unset and is taken from the mode's table entry; it stays
  // 0 when the mode has none.
  if (segment == 0) {
    if (auto info = graphicsModeInfo(fb.mode)) segment = info->displaySegment;
  }
  putWord(bytes, segment);
  putWord(bytes, 0);
  // The field holds 16 bits, so the image must not exceed 65535 bytes for the length to match what
  // follows.
  putWord(bytes, static_cast<std::uint16_t>(image.size()));
  bytes.insert(bytes.end(), image.begin(), image.end());
  return bytes;
}

std::string parameterFileLine(const GraphicsState& state) {
  // The order of the fields is the contract with parsePictureParameters, which assigns them by
  // position alone.
  std::string line = axisValueText(state.xMin) + "," + axisValueText(state.xMax) + "," + axisValueText(state.yMin) +
                     "," + axisValueText(state.yMax) + "," + std::to_string(state.charHeight) + "," +
                     std::to_string(state.charWidth) + "," + std::to_string(graphicsModeNumber(state.screenMode)) + "\r\n";
  return line;
}

std::optional<std::string> writePictureImage(const Framebuffer& fb, const GraphicsState& state,
                                             const std::filesystem::path& pictureFile) {
  std::vector<std::uint8_t> bytes = pictureFileBytes(fb, state);
  // Tested before writeWhole, because opening with "wb" would already empty an existing picture.
  if (bytes.empty()) return pictureFile.string() + ": no graphics screen is open";
  return writeWhole(pictureFile, bytes.data(), bytes.size());
}

std::optional<std::string> writeParameterFile(const GraphicsState& state, const std::filesystem::path& parameterFile) {
  std::string line = parameterFileLine(state);
  return writeWhole(parameterFile, line.data(), line.size());
}

std::optional<std::string> writePicturePair(const Framebuffer& fb, const GraphicsState& state,
                                            const std::filesystem::path& pictureFile,
                                            const std::filesystem::path& parameterFile) {
  if (auto failure = writePictureImage(fb, state, pictureFile)) return failure;
  return writeParameterFile(state, parameterFile);
}

std::optional<PictureFileContents> readPictureFile(const std::filesystem::path& path) {
  // A header's length field is 16 bits, so no sound picture is longer than this.
  constexpr std::size_t longestPicture = pictureHeaderBytes + 65535;
  std::optional<std::string> text = readWhole(path, longestPicture);
  if (!text) return std::nullopt;
  PictureFileContents contents;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text->data());
  // A short header still returns contents, with zero fields and truncated set, so callers can tell
  // a damaged file from an unreadable one. The marker is likewise handed on unchecked.
  if (text->size() < pictureHeaderBytes) {
    contents.truncated = true;
    return contents;
  }
  contents.marker = bytes[0];
  contents.segment = wordAt(bytes + 1);
  contents.offset = wordAt(bytes + 3);
  contents.declaredLength = wordAt(bytes + 5);
  std::size_t available = text->size() - pictureHeaderBytes;
  // With 16000 bytes declared and 10000 present, 10000 are taken and truncated is set. Bytes after
  // the declared length are ignored.
  std::size_t take = std::min<std::size_t>(available, contents.declaredLength);
  contents.image.assign(bytes + pictureHeaderBytes, bytes + pictureHeaderBytes + take);
  contents.truncated = take < contents.declaredLength;
  return contents;
}

std::optional<PictureParameters> parsePictureParameters(const std::string& text) {
  double values[7];
  int count = 0;
  std::size_t pos = 0;
  // Stops at the seventh value, so text after that field is not looked at.
  while (count < 7 && pos <= text.size()) {
    std::size_t end = text.find_first_of(",\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string field = text.substr(pos, end - pos);
    std::size_t first = field.find_first_not_of(" \t");
    std::size_t last = field.find_last_not_of(" \t");
    // A blank field is an error only before a comma. Before a line end or the end of the text it
    // is passed over, which lets the empty piece between CR and LF through.
    if (first != std::string::npos) {
      field = field.substr(first, last - first + 1);
      // from_chars knows only E as the exponent letter, so 1.5D+02 is read as 1.5E+02, which is
      // 150.
      for (char& c : field)
        if (c == 'D' || c == 'd') c = 'E';
      // from_chars: the same in every locale, and no "inf", "nan" or hex.
      const char* first = field.data() + (field.size() > 1 && field[0] == '+' && field[1] != '-' ? 1 : 0);
      // from_chars takes no leading plus, hence the step over it above; "+-5" keeps its plus and
      // is refused.
      const char* last = field.data() + field.size();
      double value = 0.0;
      const auto [stop, ec] = std::from_chars(first, last, value);
      // The number must fill the whole field: "12abc" stops early and fails.
      if (ec != std::errc() || stop != last) return std::nullopt;
      values[count++] = value;
    } else if (end < text.size() && text[end] == ',') {
      return std::nullopt;  // an empty field between commas
    }
    if (end >= text.size()) break;
    pos = end + 1;
  }
  if (count < 7) return std::nullopt;
  // Tested after narrowing, since 1E+300 is finite as a double but not as a float.
  for (int k = 0; k < 4; ++k)
    if (!std::isfinite(static_cast<float>(values[k]))) return std::nullopt;
  // Makes the 16-bit casts below exact: 5.5 and 40000 are both refused.
  for (int k = 4; k < 7; ++k)
    if (values[k] != std::floor(values[k]) || values[k] < -32768 || values[k] > 32767) return std::nullopt;
  PictureParameters p;
  p.xMin = static_cast<float>(values[0]);
  p.xMax = static_cast<float>(values[1]);
  p.yMin = static_cast<float>(values[2]);
  p.yMax = static_cast<float>(values[3]);
  p.charHeight = static_cast<std::int16_t>(values[4]);
  p.charWidth = static_cast<std::int16_t>(values[5]);
  p.screenMode = graphicsModeOf(static_cast<std::int16_t>(values[6]));
  return p;
}

std::optional<PictureParameters> readPictureParameters(const std::filesystem::path& path) {
  // A parameter file is one short line; anything beyond this is not one.
  constexpr std::size_t longestParameterFile = 4096;
  std::optional<std::string> text = readWhole(path, longestParameterFile);
  if (!text) return std::nullopt;
  return parsePictureParameters(*text);
}

}  // namespace tavo
