// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The display adapter setting of the interactive program and of batch runs:
// the option --adapter=NAME, else the environment variable TAVO_ADAPTER,
// else VGA with a colour display (graphics mode 12).

#include <optional>
#include <string>
#include <string_view>

#include "platform/Console.hpp"

namespace tavo {

constexpr std::string_view adapterOptionPrefix = "--adapter=";
constexpr const char* adapterEnvironmentVariable = "TAVO_ADAPTER";

// The adapter of the option's value when given, else of the environment
// value when it is set and not empty, else VGA colour. Nothing, with a
// one-line message in error naming the setting and the names it takes, for
// a name that is no adapter.
std::optional<DisplayAdapter> chooseDisplayAdapter(const std::optional<std::string>& optionValue,
                                                   const char* environmentValue, std::string& error);

// The help text's lines for the setting.
extern const char* const adapterUsageText;

}  // namespace tavo
