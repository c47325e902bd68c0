// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Code page 437, the PC character set, to and from Unicode.
//
// Every byte has a glyph: codes 1-31 and 127 are the PC's pictographs
// (smileys, arrows), as a direct screen write shows them; code 0 shows as a
// blank and 255 as a no-break space.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavo {

char32_t cp437ToUnicode(std::uint8_t code);

// The CP437 code of a Unicode character, when it has one (ASCII maps to
// itself; a blank is 32, not 0 or 255).
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

// CP437 bytes as UTF-8 text (for logs and test messages).
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace tavo
