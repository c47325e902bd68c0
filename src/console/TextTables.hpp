#pragma once
// The program's fixed text tables: element-kind names, month names and the
// column labels of the output tables. Index 0 of each is not used.

#include <array>
#include <string_view>

namespace tavo {

// 1 = osculating, 2 = mean; each with one trailing blank.
constexpr std::array<std::string_view, 3> elementKindNames = {"", "Osculating ", "Mean "};

constexpr std::array<std::string_view, 13> monthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

// columnLabels[group][column]: group 0 orbital elements, 1 ground track,
// 2 state vector, 3 ground site, 4 shadow; column 1..9 (1 is always time).
// A trailing \xF8 is the PC degree sign.
constexpr std::array<std::array<std::string_view, 10>, 5> columnLabels = {{
    {"", "Time (days)", "Sma (km)", "Eccentricity", "Inclination\xF8", "Arg of perigee\xF8", "RAAN\xF8",
     "True anomaly\xF8", "Arg latitude\xF8", "Mean anomaly\xF8"},
    {"", "Time (days)", "Latitude\xF8", "Longitude\xF8", "Altitude (km)", "H-perigee (km)", "H-apogee (km)", "", "",
     ""},
    {"", "Time (days)", "Rx (km)", "Ry (km)", "Rz (km)", "Rmag (km)", "Vx (kps)", "Vy (kps)", "Vz (kps)",
     "Vmag (kps)"},
    {"", "Time (days)", "Azimuth\xF8", "Elevation\xF8", "Range (km)", "Range-rate", "", "", "", ""},
    {"", "Time (days)", "Penumbra\xF8", "Umbra\xF8", "Sun-OP angle\xF8", "Phase angle\xF8", "", "", "", ""},
}};

}  // namespace tavo
