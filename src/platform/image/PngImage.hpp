// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Image export: the graphics screen as a PNG picture file (batch runs write
// their plots so), encoded by libpng.
//
// An 8-bit palette image of the framebuffer's size whose palette holds the
// colours the screen shows (shownColour): the 16 palette registers for the
// 16-colour modes, black and the colour of register 15 for the two-colour
// modes. A plot of 640 x 480 makes a file of a few kilobytes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Framebuffer.hpp"

namespace tavo {

// The PNG file's bytes; empty when no graphics mode is set.
std::vector<std::uint8_t> encodePng(const Framebuffer& fb);

// Writes the PNG file; nothing on success, else a message naming the file
// and the system error.
std::optional<std::string> writePng(const Framebuffer& fb, const std::filesystem::path& path);

// CRC-32 as PNG chunks use it (ISO 3309, polynomial EDB88320h), continued
// from `crc` (0 to start).
std::uint32_t pngCrc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace tavo
