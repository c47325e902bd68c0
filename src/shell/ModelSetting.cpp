#include "shell/ModelSetting.hpp"

namespace tavo {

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

std::optional<ModelChoice> chooseModels(const std::optional<std::string>& modelsOption,
                                        const std::optional<std::string>& earthOrientationOption,
                                        const char* modelsEnvironment, const char* earthOrientationEnvironment,
                                        std::string& error) {
  std::optional<std::string> set, file;
  std::string setSetting, fileSetting;
  if (modelsOption) {
    set = *modelsOption;
    setSetting = std::string(modelsOptionPrefix) + *set;
  } else if (modelsEnvironment != nullptr && *modelsEnvironment != '\0') {
    set = modelsEnvironment;
    setSetting = std::string(modelsEnvironmentVariable) + "=" + *set;
  }
  if (earthOrientationOption) {
    file = *earthOrientationOption;
    fileSetting = std::string(earthOrientationOptionPrefix) + *file;
  } else if (earthOrientationEnvironment != nullptr && *earthOrientationEnvironment != '\0') {
    file = earthOrientationEnvironment;
    fileSetting = std::string(earthOrientationEnvironmentVariable) + "=" + *file;
  }
  auto choice = modelChoiceOf(set, setSetting, file, fileSetting);
  if (auto* why = std::get_if<std::string>(&choice)) {
    error = "tavo: " + *why;
    return std::nullopt;
  }
  return std::get<ModelChoice>(choice);
}

}  // namespace tavo
