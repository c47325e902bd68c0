// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/ModelSetting.hpp"

namespace tavo {

// The option and variable names are written out here, not taken from the constants in the header,
// so a change to one of those has to be made here as well.
const char* const modelsUsageText =
    "  --models=classic|modern\n"
    "      The model set of the runs. classic (the default): the program's own\n"
    "      time, frame of date, Sun and Moon series and step restart at every\n"
    "      print time. modern: the integration in TT, the GCRF as inertial\n"
    "      frame, the Earth-fixed frame through the IAU 2006/2000A CIO-based\n"
    "      transformation, the Sun and the Moon of ERFA, the step carried\n"
    "      across print times; the tables keep their formats, with GCRF values\n"
    "      and true UTC labels (a leap second reads 23:59:60). Without the\n"
    "      option the environment variable TAVO_MODELS is read.\n"
    "  --eop=FILE\n"
    "      The modern models' Earth orientation: an IERS file in the\n"
    "      finals2000A format (UT1 - UTC and the pole, interpolated). Without\n"
    "      it (and without TAVO_EOP) UT1 = UTC and the pole is not moved.\n";

namespace {

// The value of an option when given, else of its environment variable when
// set and not empty; setting says which, as the messages name it.
void takeSetting(const std::optional<std::string>& option, std::string_view prefix, const char* environment,
                 const char* variable, std::optional<std::string>& value, std::string& setting) {
  // An option that is given wins even when its value is empty: --models= does not fall back to
  // TAVO_MODELS. With neither source, value and setting stay empty.
  if (option) {
    value = *option;
    // The setting is put together as the user would write it, --models=x or TAVO_MODELS=x, so that
    // a message points to the place to change.
    setting = std::string(prefix) + *option;
  } else if (environment != nullptr && *environment != '\0') {
    value = environment;
    setting = std::string(variable) + "=" + environment;
  }
}

}  // namespace

std::optional<ModelChoice> chooseModels(const std::optional<std::string>& modelsOption,
                                        const std::optional<std::string>& earthOrientationOption,
                                        const char* modelsEnvironment, const char* earthOrientationEnvironment,
                                        std::string& error) {
  std::optional<std::string> set, file;
  std::string setSetting, fileSetting;
  // The two settings are settled apart, so the model set may come from the command line and the
  // Earth orientation file from the environment.
  takeSetting(modelsOption, modelsOptionPrefix, modelsEnvironment, modelsEnvironmentVariable, set, setSetting);
  takeSetting(earthOrientationOption, earthOrientationOptionPrefix, earthOrientationEnvironment,
              earthOrientationEnvironmentVariable, file, fileSetting);
  auto choice = modelChoiceOf(set, setSetting, file, fileSetting);
  // The result holds either the choice or the reason against it. error is written in the second
  // case alone and is otherwise left as the caller had it.
  if (auto* why = std::get_if<std::string>(&choice)) {
    error = "tavo: " + *why;
    return std::nullopt;
  }
  return std::get<ModelChoice>(choice);
}

}  // namespace tavo
