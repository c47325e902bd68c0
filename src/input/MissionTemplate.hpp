#pragma once
// Where each value stands in the fixed 218-line mission file template.
//
// The position of a value, not a keyword, says what it is: every other line is
// free text and is skipped whatever it holds. Output file k (1..6) has its
// switch at line outputFileSwitch(k) and its name three lines further down.

namespace tavo::missionLine {

constexpr int epochDate = 10;           // month, day, year
constexpr int epochTimeOfDay = 14;      // hours, minutes, seconds (UT)
constexpr int durationDays = 17;        // days
constexpr int printMode = 20;           // "EVENT" selects event mode
constexpr int printStepMinutes = 23;    // minutes
constexpr int eventCode = 41;           // 1..15
constexpr int eventThreshold = 44;      // degrees, km or km/s by event code
constexpr int searchStep = 47;          // s
constexpr int integrationTolerance = 50;
constexpr int rootTolerance = 53;       // s
constexpr int siteLatitude = 57;        // degrees, geodetic
constexpr int siteLongitude = 60;       // degrees, east
constexpr int siteAltitude = 63;        // metres
constexpr int initialElementsKind = 68; // "OSCULATING", anything else mean
constexpr int outputElementsKind = 71;  // "OSCULATING", anything else mean
constexpr int semimajorAxis = 74;       // km
constexpr int eccentricity = 77;
constexpr int inclination = 80;         // degrees
constexpr int argumentOfPerigee = 83;   // degrees
constexpr int raan = 86;                // degrees
constexpr int trueAnomaly = 89;         // degrees
constexpr int gravityFileName = 94;
constexpr int gravityMaxDegree = 97;
constexpr int gravityMaxOrder = 100;
constexpr int mu = 103;                 // km^3/s^2
constexpr int earthRadius = 106;        // km
constexpr int inverseFlattening = 109;
constexpr int dragEnabled = 112;        // "YES"
constexpr int dragCoefficient = 115;
constexpr int dragArea = 118;           // m^2
constexpr int spacecraftMass = 121;     // kg
constexpr int atmosphereModel = 124;    // 1 or 2
constexpr int solarFlux = 127;
constexpr int solarFluxAverage = 130;
constexpr int geomagneticIndex = 133;
constexpr int srpEnabled = 136;         // "YES"
constexpr int srpCoefficient = 139;
constexpr int srpArea = 142;            // m^2
constexpr int sunGravityEnabled = 145;  // "YES"
constexpr int moonGravityEnabled = 148; // "YES"
constexpr int summaryEnabled = 151;     // "YES"
constexpr int summaryPauseSeconds = 154;
constexpr int plotsEnabled = 157;       // "YES"
constexpr int plotQuantity = 182;       // 1..28
constexpr int lastLine = 218;           // lines after it are not read

// Line of the "YES" switch of output file k (1..6), and of its name.
constexpr int outputFileSwitch(int k) { return 185 + 6 * (k - 1); }
constexpr int outputFileName(int k) { return 188 + 6 * (k - 1); }

}  // namespace tavo::missionLine
