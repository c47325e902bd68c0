// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The picture file pair of a graphics screen: the image file (*.PIC) and its
// parameter file (.PAR).
//
// Image file, raw bytes, 16-bit values little-endian: FDh, the display
// segment, 0 (offset of the image in display memory), the length L of the
// image, then the L bytes of the display-memory image of the mode (one bit
// per pixel, the layouts of displayMemoryImage).
//
// Parameter file: one line "xMin,xMax,yMin,yMax,charHeight,charWidth,
// screenMode" ended by CR LF; the four axis values in the default number
// text of a single value without its leading blank (.5, -1.25, 1.234568E+07),
// the three others as whole numbers.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/GraphicsState.hpp"
#include "platform/Framebuffer.hpp"

namespace tavo {

inline constexpr int pictureHeaderBytes = 7;
inline constexpr std::uint8_t pictureMarker = 0xFD;

// The image file's bytes for the screen of the open mode: header and image.
// Empty when no graphics mode is set.
std::vector<std::uint8_t> pictureFileBytes(const Framebuffer& fb, const GraphicsState& state);

// The parameter file's one line, CR LF included.
std::string parameterFileLine(const GraphicsState& state);

// Writes the image file (its header and the screen image) or the parameter
// file. Nothing on success; else one sentence naming the file and the
// system's reason.
std::optional<std::string> writePictureImage(const Framebuffer& fb, const GraphicsState& state,
                                             const std::filesystem::path& pictureFile);
std::optional<std::string> writeParameterFile(const GraphicsState& state, const std::filesystem::path& parameterFile);

// Writes the image file and then the parameter file. Nothing on success;
// else one sentence naming the file that could not be written and the
// system's reason (a parameter file is not written after a failed image).
std::optional<std::string> writePicturePair(const Framebuffer& fb, const GraphicsState& state,
                                            const std::filesystem::path& pictureFile,
                                            const std::filesystem::path& parameterFile);

// A picture file as read back.
struct PictureFileContents {
  std::uint8_t marker = 0;
  std::uint16_t segment = 0, offset = 0;
  std::uint16_t declaredLength = 0;  // the header's length field
  std::vector<std::uint8_t> image;   // the bytes after the header, at most declaredLength
  bool truncated = false;            // fewer image bytes than declaredLength (or a short header)
};

// Reads a picture file: nothing when it cannot be opened or read.
std::optional<PictureFileContents> readPictureFile(const std::filesystem::path& path);

// The seven values of a parameter file.
struct PictureParameters {
  float xMin = 0.0f, xMax = 0.0f, yMin = 0.0f, yMax = 0.0f;
  std::int16_t charHeight = 0, charWidth = 0;
  GraphicsMode screenMode = GraphicsMode::none;
};

// Parses the text of a parameter file: seven numbers separated by commas or
// line ends (blanks around them are allowed). Nothing when fewer than seven
// readable numbers are there, when an axis value is not finite, or when one
// of the three whole numbers is not a whole number of 16 bits.
std::optional<PictureParameters> parsePictureParameters(const std::string& text);

// Reads and parses a parameter file; nothing when it cannot be read or parsed.
std::optional<PictureParameters> readPictureParameters(const std::filesystem::path& path);

}  // namespace tavo
