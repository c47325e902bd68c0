// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where each value stands in the fixed 218-line mission file template, by
// name, for the reader and everything else that addresses a value line.
//
// The position of a value, not a keyword, says what it is: every other line is
// free text and is skipped whatever it holds. The line numbers come from the
// catalogue of the mission's fields (MissionFields.hpp), which also says each
// value's kind, unit and range. Output file k (1..6) has its switch at line
// outputFileSwitch(k) and its name three lines further down.

#include <array>

#include "input/MissionFields.hpp"

namespace tavo::missionLine {

constexpr int epochDate = missionFieldLine("epochDate");            // month, day, year
constexpr int epochTimeOfDay = missionFieldLine("epochTimeOfDay");  // hours, minutes, seconds (UT)
constexpr int durationDays = missionFieldLine("durationDays");
constexpr int printMode = missionFieldLine("printMode");
constexpr int printStepMinutes = missionFieldLine("printStepMinutes");
constexpr int eventCode = missionFieldLine("eventCode");
constexpr int eventThreshold = missionFieldLine("eventThreshold");
constexpr int searchStep = missionFieldLine("searchStep");
constexpr int integrationTolerance = missionFieldLine("integrationTolerance");
constexpr int rootTolerance = missionFieldLine("rootTolerance");
constexpr int siteLatitude = missionFieldLine("siteLatitude");
constexpr int siteLongitude = missionFieldLine("siteLongitude");
constexpr int siteAltitude = missionFieldLine("siteAltitude");
constexpr int initialElementsKind = missionFieldLine("initialElementsKind");
constexpr int outputElementsKind = missionFieldLine("outputElementsKind");
constexpr int semimajorAxis = missionFieldLine("semimajorAxis");
constexpr int eccentricity = missionFieldLine("eccentricity");
constexpr int inclination = missionFieldLine("inclination");
constexpr int argumentOfPerigee = missionFieldLine("argumentOfPerigee");
constexpr int raan = missionFieldLine("raan");
constexpr int trueAnomaly = missionFieldLine("trueAnomaly");
constexpr int gravityFileName = missionFieldLine("gravityFileName");
constexpr int gravityMaxDegree = missionFieldLine("gravityMaxDegree");
constexpr int gravityMaxOrder = missionFieldLine("gravityMaxOrder");
constexpr int mu = missionFieldLine("mu");
constexpr int earthRadius = missionFieldLine("earthRadius");
constexpr int inverseFlattening = missionFieldLine("inverseFlattening");
constexpr int dragEnabled = missionFieldLine("dragEnabled");
constexpr int dragCoefficient = missionFieldLine("dragCoefficient");
constexpr int dragArea = missionFieldLine("dragArea");
constexpr int spacecraftMass = missionFieldLine("spacecraftMass");
constexpr int atmosphereModel = missionFieldLine("atmosphereModel");
constexpr int solarFlux = missionFieldLine("solarFlux");
constexpr int solarFluxAverage = missionFieldLine("solarFluxAverage");
constexpr int geomagneticIndex = missionFieldLine("geomagneticIndex");
constexpr int srpEnabled = missionFieldLine("srpEnabled");
constexpr int srpCoefficient = missionFieldLine("srpCoefficient");
constexpr int srpArea = missionFieldLine("srpArea");
constexpr int sunGravityEnabled = missionFieldLine("sunGravityEnabled");
constexpr int moonGravityEnabled = missionFieldLine("moonGravityEnabled");
constexpr int summaryEnabled = missionFieldLine("summaryEnabled");
constexpr int summaryPauseSeconds = missionFieldLine("summaryPauseSeconds");
constexpr int plotsEnabled = missionFieldLine("plotsEnabled");
constexpr int plotQuantity = missionFieldLine("plotQuantity");
constexpr int lastLine = missionFields.back().line;  // lines after it are not read

// Line of the "YES" switch of output file k (1..6), and of its name.
inline constexpr std::array<int, 6> outputFileSwitchLines = {
    missionFieldLine("outputFile1Enabled"), missionFieldLine("outputFile2Enabled"),
    missionFieldLine("outputFile3Enabled"), missionFieldLine("outputFile4Enabled"),
    missionFieldLine("outputFile5Enabled"), missionFieldLine("outputFile6Enabled")};
inline constexpr std::array<int, 6> outputFileNameLines = {
    missionFieldLine("outputFile1Name"), missionFieldLine("outputFile2Name"), missionFieldLine("outputFile3Name"),
    missionFieldLine("outputFile4Name"), missionFieldLine("outputFile5Name"), missionFieldLine("outputFile6Name")};
constexpr int outputFileSwitch(int k) { return outputFileSwitchLines[static_cast<std::size_t>(k - 1)]; }
constexpr int outputFileName(int k) { return outputFileNameLines[static_cast<std::size_t>(k - 1)]; }

}  // namespace tavo::missionLine
