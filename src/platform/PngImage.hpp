#pragma once
// The graphics screen as a PNG picture file (batch runs write their plots so).
//
// An 8-bit palette image of the framebuffer's size: the 16 palette registers
// (0..63 scale, widened to 0..255) for the 16-colour modes; black and the
// colour of register 15 for the two-colour modes. The data is stored
// without compression (deflate "stored" blocks), which keeps the writer free
// of libraries; a 640 x 480 screen makes a file of about 300 kB.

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

// CRC-32 as PNG chunks use it (ISO 3309, polynomial EDB88320h).
std::uint32_t pngCrc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace tavo
