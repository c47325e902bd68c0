// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The model set of the interactive program and of batch runs: the options
// --models=classic|modern and --eop=FILE (batch), else the environment
// variables TAVO_MODELS and TAVO_EOP, else the classic models.

#include <optional>
#include <string>
#include <string_view>

#include "mission/ModelSet.hpp"

namespace tavo {

constexpr std::string_view modelsOptionPrefix = "--models=";
constexpr std::string_view earthOrientationOptionPrefix = "--eop=";
constexpr const char* modelsEnvironmentVariable = "TAVO_MODELS";
constexpr const char* earthOrientationEnvironmentVariable = "TAVO_EOP";

// The choice of the options' values when given, else of the environment
// values when they are set and not empty (each on its own), else the
// classic models; the Earth orientation file is read here. Nothing, with a
// one-line message in error ("tavo: --models=x is no model set (classic,
// modern)", a fault of the file with its name and line), otherwise.
std::optional<ModelChoice> chooseModels(const std::optional<std::string>& modelsOption,
                                        const std::optional<std::string>& earthOrientationOption,
                                        const char* modelsEnvironment, const char* earthOrientationEnvironment,
                                        std::string& error);

// The help text's lines for the settings.
extern const char* const modelsUsageText;

}  // namespace tavo
