// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// tavo_validate: the reference integration of a mission against the program's
// tables, against Kepler and against itself; the size of each simplification
// of the program's models; the secular rates of three orbits against theory.
// Prints key=value lines that tools/validate/run_validation.sh gathers.
//
//   tavo_validate compare MISSION.IN STATE.OUT|MISSION.oem [--modern] [--from-first-state] [--diff FILE]
//   tavo_validate self MISSION.IN [--modern]
//   tavo_validate kepler MISSION.IN STATE.OUT
//   tavo_validate effect MISSION.IN ephemeris|timescale|frame [--diff FILE]
//   tavo_validate oem MISSION.IN FILE.oem [--as-of-date] [--diff FILE]
//   tavo_validate j2rates MISSION.IN ELEMENTS.OUT
//   tavo_validate decay MISSION.IN ELEMENTS.OUT
//   tavo_validate geoinclination MISSION.IN ELEMENTS.OUT
//   tavo_validate peer MISSION.IN TAVO [--trials N]
// Options: --rtol R (relative tolerance of the reference, default 1e-13);
// --modern: the reference with today's models (modernise), for a run with
// --models=modern; a file ending in .oem is read as the run's ephemeris
// message (17 digits) instead of the state-vector table (7);
// --from-first-state: the reference starts from the first state of the file
// rather than from the mission's elements (a classic run's ephemeris in GCRF
// against the modern reference).

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "PeerRun.hpp"
#include "PreciseModels.hpp"
#include "input/MissionTimes.hpp"
#include "ReferenceModel.hpp"
#include "ReferenceRun.hpp"
#include "astro/Calendar.hpp"
#include "dosfiles/DataPath.hpp"
#include "dynamics/Jacchia1970.hpp"
#include "mission/MissionSetup.hpp"


namespace tv = tavo::validate;

namespace {

constexpr double degree = M_PI / 180.0;

struct Options {
  std::string command, mission, table, effect, diffFile;
  bool modern = false;
  bool fromFirstState = false;
  bool asOfDate = false;  // oem: the states taken as TOD of each state's own date
  tv::IntegrationSettings integration;
  int trials = 5;
};

Options parse(int argc, char** argv) {
  Options o;
  std::vector<std::string> positional;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--rtol" && k + 1 < argc) {
      o.integration.relativeTolerance = std::stod(argv[++k]);
      o.integration.absoluteTolerance = o.integration.relativeTolerance * 10.0;
    } else if (a == "--trials" && k + 1 < argc) {
      o.trials = std::max(1, std::stoi(argv[++k]));
    } else if (a == "--modern") {
      o.modern = true;
    } else if (a == "--from-first-state") {
      o.fromFirstState = true;
    } else if (a == "--diff" && k + 1 < argc) {
      o.diffFile = argv[++k];
    } else if (a == "--as-of-date") {
      o.asOfDate = true;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() < 2) throw std::runtime_error("usage: see the head of validate_main.cpp");
  o.command = positional[0];
  o.mission = positional[1];
  if (positional.size() > 2) o.table = o.effect = positional[2];
  return o;
}

// The folder of the mission, where its ATMOS76.DAT is looked for.
tv::ReferenceModel modelOf(const tv::Mission& m, const std::string& missionFile) {
  std::string table;
  if (m.settings.dragEnabled && m.settings.atmosphereModel == tavo::AtmosphereModel::us1976) {
    const auto folder = std::filesystem::path(missionFile).parent_path();
    const std::filesystem::path name = tavo::atmosphereTableFileName;
    table = (folder.empty() ? name : folder / name).string();
  }
  tv::ReferenceModel model = tv::makeReferenceModel(m.settings, m.gravity, table);
  // The second atmosphere is the program's own density routine, given the
  // date, the whole seconds of the day, the east longitude and the geodetic
  // latitude as its model defines them; the reference evaluates it at every
  // stage, where the program holds it over a step.
  const tavo::ForceModels forces = tavo::forceModelsOf(m.settings, -m.gravity.c[2][0]);
  const tavo::SolarActivity activity = forces.drag.activity;
  const tavo::EarthModel earth = forces.earth;
  model.thermosphere = [earth, activity](double t, const tv::Vec3& r, double h, double phi) {
    const tavo::CalendarDate date = tavo::calendarDate(t / 86400.0 + earth.julianDate0);
    const double alpha = std::atan2(r[1], r[0]);
    double lambda = std::fmod(alpha - (t * tv::earthRotationRate + earth.gst0), 2.0 * M_PI);
    if (lambda < 0.0) lambda += 2.0 * M_PI;
    return tavo::jacchia1970Density(date.month, date.day, date.year, date.secondsOfDay / 3600.0,
                                    lambda, phi, h, activity);
  };
  return model;
}

// The print times of a mission: from the epoch every print step, and the end.
std::vector<double> printTimes(const tavo::RunSettings& settings) {
  const tavo::MissionTimes s = tavo::missionTimesOf(settings);
  std::vector<double> times;
  for (long long k = 0;; ++k) {
    const double t = s.epochTime + static_cast<double>(k) * s.printStep;
    if (t > s.finalTime - 1e-6) break;
    times.push_back(t);
  }
  times.push_back(s.finalTime);
  return times;
}

void writeDiff(const std::string& file, const std::vector<tv::Difference>& d) {
  if (file.empty()) return;
  std::ofstream out(file);
  out << "# days  position difference (m)  velocity difference (mm/s)\n";
  for (const tv::Difference& x : d) {
    out << x.days << ' ' << x.position * 1e3 << ' ' << x.velocity * 1e6 << '\n';
  }
}

void report(const char* key, double value) { std::printf("%s=%.6g\n", key, value); }

void reportWorst(const std::vector<tv::Difference>& d, bool withRounding) {
  const tv::Worst all = tv::worstOf(d);
  const tv::Worst day = tv::worstOf(d, 1.0);
  report("dr_m", all.position * 1e3);
  report("dr_at_days", all.positionDays);
  report("dv_mms", all.velocity * 1e6);
  report("dr_1day_m", day.position * 1e3);
  report("dv_1day_mms", day.velocity * 1e6);
  if (withRounding) {
    report("print_r_m", all.roundingR * 1e3);
    report("print_v_mms", all.roundingV * 1e6);
  }
}

// Element table (file 1): days and the six element columns (km, -, degrees).
struct ElementRow {
  double days, a, e, i, w, raan;
};
std::vector<ElementRow> readElements(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file + ": cannot be opened");
  std::vector<ElementRow> rows;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n <= 3 || line.size() < 10) continue;
    const std::size_t afterTime = line.find(',', line.find(',') + 1);
    for (char& c : line) {
      if (c == ',') c = ' ';
    }
    std::istringstream f(afterTime == std::string::npos ? std::string() : line.substr(afterTime + 1));
    ElementRow r{};
    f >> r.days >> r.a >> r.e >> r.i >> r.w >> r.raan;
    if (!f) throw std::runtime_error(file + " line " + std::to_string(n) + ": not an element row");
    rows.push_back(r);
  }
  return rows;
}

// Least-squares slope of y against x.
double slope(const std::vector<double>& x, const std::vector<double>& y) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = static_cast<double>(x.size());
  for (std::size_t k = 0; k < x.size(); ++k) {
    sx += x[k];
    sy += y[k];
    sxx += x[k] * x[k];
    sxy += x[k] * y[k];
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// An angle series (degrees) made continuous.
std::vector<double> unwrapped(std::vector<double> a) {
  for (std::size_t k = 1; k < a.size(); ++k) {
    while (a[k] - a[k - 1] > 180.0) a[k] -= 360.0;
    while (a[k] - a[k - 1] < -180.0) a[k] += 360.0;
  }
  return a;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int compare(const Options& o) {
  const tv::Mission m = tv::readMission(o.mission);
  const auto rows = endsWith(o.table, ".oem")
                        ? tv::oemRows(tv::readOemStates(o.table, false), missionTimesOf(m.settings).epochTime)
                        : tv::readStateTable(o.table, m.settings);
  tv::State6 start = m.initialState;
  if (o.fromFirstState && !rows.empty()) start = rows.front().state;
  tv::ReferenceModel model = modelOf(m, o.mission);
  if (o.modern) tv::modernise(model);
  const auto ref = tv::integrateReference(model, start, tv::timesOf(rows), o.integration);
  const auto d = tv::differences(rows, ref, missionTimesOf(m.settings).epochTime);
  reportWorst(d, true);
  writeDiff(o.diffFile, d);
  return 0;
}

int self(const Options& o) {
  const tv::Mission m = tv::readMission(o.mission);
  tv::ReferenceModel model = modelOf(m, o.mission);
  if (o.modern) tv::modernise(model);
  const auto times = printTimes(m.settings);
  tv::IntegrationSettings tighter = o.integration;
  tighter.relativeTolerance /= 10.0;
  tighter.absoluteTolerance /= 10.0;
  const auto a = tv::integrateReference(model, m.initialState, times, o.integration);
  const auto b = tv::integrateReference(model, m.initialState, times, tighter);
  reportWorst(tv::differences(a, b, times, missionTimesOf(m.settings).epochTime), false);
  return 0;
}

int kepler(const Options& o) {
  const tv::Mission m = tv::readMission(o.mission);
  const auto rows = tv::readStateTable(o.table, m.settings);
  const auto times = tv::timesOf(rows);
  std::vector<tv::State6> exact;
  for (double t : times) {
    exact.push_back(tv::keplerPropagate(m.initialState, m.settings.mu, t - missionTimesOf(m.settings).epochTime));
  }
  const auto ref = tv::integrateReference(modelOf(m, o.mission), m.initialState, times,
                                          o.integration);
  const auto dRef = tv::differences(ref, exact, times, missionTimesOf(m.settings).epochTime);
  report("reference_dr_m", tv::worstOf(dRef).position * 1e3);
  report("reference_dv_mms", tv::worstOf(dRef).velocity * 1e6);
  const auto dTable = tv::differences(rows, exact, missionTimesOf(m.settings).epochTime);
  std::printf("# the program's table against Kepler\n");
  reportWorst(dTable, true);
  writeDiff(o.diffFile, dTable);
  return 0;
}

int effect(const Options& o) {
  const tv::Mission m = tv::readMission(o.mission);
  const auto times = printTimes(m.settings);
  tv::ReferenceModel base = modelOf(m, o.mission);
  tv::ReferenceModel better = base;
  if (o.effect == "ephemeris") {
    // The program's series against ERFA's Sun and Moon, both of date at UT.
    tv::improve(better, tv::Improvement::ephemeris);
  } else if (o.effect == "timescale") {
    tv::improve(base, tv::Improvement::ephemeris);
    tv::improve(better, tv::Improvement::timescale);
    report("tt_minus_ut_s", tv::terrestrialMinusUniversal(m.settings));
  } else if (o.effect == "frame") {
    tv::improve(base, tv::Improvement::ephemeris);
    tv::improve(better, tv::Improvement::frame);
  } else {
    throw std::runtime_error("effect: ephemeris, timescale or frame");
  }
  const auto a = tv::integrateReference(base, m.initialState, times, o.integration);
  const auto b = tv::integrateReference(better, m.initialState, times, o.integration);
  const auto d = tv::differences(a, b, times, missionTimesOf(m.settings).epochTime);
  reportWorst(d, false);
  writeDiff(o.diffFile, d);
  return 0;
}

// The ephemeris, taken as GCRF whatever it says (or, asOfDate, as TOD of
// each state's date turned into GCRF), against the reference
// integrated in GCRF from its first state with ERFA's Sun, Moon and Earth
// orientation (PreciseModels: Improvement::gcrf).
int oem(const Options& o) {
  const tv::Mission m = tv::readMission(o.mission);
  const tv::OemStates states = tv::readOemStates(o.table, o.asOfDate);
  const double t0 = missionTimesOf(m.settings).epochTime;
  std::vector<double> times;
  for (double s : states.taiSeconds) times.push_back(t0 + s);
  tv::ReferenceModel model = modelOf(m, o.mission);
  tv::improve(model, tv::Improvement::gcrf);
  const auto reference = tv::integrateReference(model, states.states.front(), times, o.integration);
  const auto d = tv::differences(states.states, reference, times, t0);
  std::printf("# ref_frame=%s\n", states.frame.c_str());
  reportWorst(d, false);
  writeDiff(o.diffFile, d);
  return 0;
}

// Node and perigee rates of a J2-only orbit (first-order secular theory,
// e.g. Vallado, Fundamentals of Astrodynamics and Applications, 4th ed.,
// eqs. 9-41 and 9-42), from the mean semimajor axis and eccentricity of the
// table (their averages over the run).
int j2rates(const Options& o) {
  const tv::Mission m = tv::readMission(o.mission);
  const auto rows = readElements(o.table);
  std::vector<double> t, w, raan;
  double a = 0, e = 0, inc = 0;
  for (const auto& r : rows) {
    t.push_back(r.days);
    w.push_back(r.w);
    raan.push_back(r.raan);
    a += r.a / rows.size();
    e += r.e / rows.size();
    inc += r.i / rows.size();
  }
  const double n = std::sqrt(m.settings.mu / (a * a * a));
  const double p = a * (1 - e * e);
  const double k = 1.5 * n * -m.gravity.c[2][0] * std::pow(m.settings.earthRadius / p, 2);
  const double ci = std::cos(inc * degree);
  const double toDegPerDay = 86400.0 / degree;
  report("raan_rate_theory_deg_day", -k * ci * toDegPerDay);
  report("raan_rate_program_deg_day", slope(t, unwrapped(raan)));
  report("perigee_rate_theory_deg_day", 0.5 * k * (5 * ci * ci - 1) * toDegPerDay);
  report("perigee_rate_program_deg_day", slope(t, unwrapped(w)));
  return 0;
}

// Decay per revolution of a circular equatorial orbit under drag:
// da/rev = -2 pi (Cd A/m) rho a^2 (1 - omega r / v)^2 (King-Hele, Theory of
// Satellite Orbits in an Atmosphere, 1964; the last factor for the
// atmosphere's rotation), with the density at the mean altitude of the run.
int decay(const Options& o) {
  const tv::Mission m = tv::readMission(o.mission);
  const tv::ReferenceModel model = modelOf(m, o.mission);
  const auto rows = readElements(o.table);
  std::vector<double> t, a;
  double mean = 0;
  for (const auto& r : rows) {
    t.push_back(r.days);
    a.push_back(r.a);
    mean += r.a / rows.size();
  }
  const double mu = m.settings.mu;
  const double rho = tv::us1976Density(model.us1976, mean - m.settings.earthRadius);
  const double v = std::sqrt(mu / mean);
  const double period = 2 * M_PI * std::sqrt(mean * mean * mean / mu);
  const double factor = std::pow(1 - tv::earthRotationRate * mean / v, 2);
  report("mean_altitude_km", mean - m.settings.earthRadius);
  report("decay_theory_m_rev",
         -2 * M_PI * ballisticFactorOf(m.settings) * rho * mean * mean * factor * 1e3);
  report("decay_program_m_rev", slope(t, a) * period / 86400.0 * 1e3);
  return 0;
}

// Inclination growth of a geostationary orbit under the Sun and the Moon, by
// the orbit-averaged torque of each body on its own orbit (mean rate over a
// year; Soop, Handbook of Geostationary Orbits, 1994, ch. 3, quotes 0.75 to
// 0.95 degrees a year over the Moon's 18.6-year node cycle): dh/dt = -(3/4)
// mu_b / (n a_b^3 (1 - e_b^2)^1.5) (k_b . h) (k_b x h) for the unit normal h.
int geoinclination(const Options& o) {
  const tv::Mission m = tv::readMission(o.mission);
  const auto rows = readElements(o.table);
  const double a = rows.front().a;
  const double n = std::sqrt(m.settings.mu / (a * a * a));
  const double T = (missionTimesOf(m.settings).julianDate0 + missionTimesOf(m.settings).epochTime / 86400.0 - 2451545.0) / 36525.0;
  const double eps = (23.439291 - 0.0130042 * T) * degree;
  const double node = (125.04452 - 1934.136261 * T) * degree;  // Moon's mean node
  const double im = 5.145 * degree;
  const tv::Vec3 kSun{0.0, -std::sin(eps), std::cos(eps)};
  // The Moon's orbit normal in ecliptic axes, then turned to the equator.
  const tv::Vec3 kEcl{std::sin(im) * std::sin(node), -std::sin(im) * std::cos(node), std::cos(im)};
  const tv::Vec3 kMoon{kEcl[0], std::cos(eps) * kEcl[1] - std::sin(eps) * kEcl[2],
                       std::sin(eps) * kEcl[1] + std::cos(eps) * kEcl[2]};
  auto rate = [n](const tv::Vec3& k, double mu, double ab, double eb) {
    const double c = 0.75 * mu / (n * ab * ab * ab * std::pow(1 - eb * eb, 1.5)) * k[2];
    return tv::Vec3{-c * k[1], c * k[0], 0.0};  // -c (k x z)
  };
  const tv::Vec3 sun = rate(kSun, tv::sunMu, tv::astronomicalUnit * 1.000001018, 0.0167086);
  const tv::Vec3 moon = rate(kMoon, tv::moonMu, 384399.0, 0.0549);
  const double perYear = 365.25 * 86400.0 / degree;
  report("sun_rate_deg_yr", tv::norm(sun) * perYear);
  report("moon_rate_deg_yr", tv::norm(moon) * perYear);
  report("theory_rate_deg_yr",
         std::hypot(sun[0] + moon[0], sun[1] + moon[1]) * perYear);
  // The program's inclination vector (i sin raan, -i cos raan), its slope.
  std::vector<double> t, p, q;
  for (const auto& r : rows) {
    t.push_back(r.days / 365.25);
    p.push_back(r.i * std::sin(r.raan * degree));
    q.push_back(-r.i * std::cos(r.raan * degree));
  }
  report("program_rate_deg_yr", std::hypot(slope(t, p), slope(t, q)));
  report("program_inclination_end_deg", rows.back().i);
  return 0;
}


// ---------------------------------------------------------------- peer

// The program run as a process in the mission's folder: its CPU (user and
// system, s), or a failure.
double programRun(const std::string& tavo, const std::filesystem::path& folder,
                  const std::vector<std::string>& arguments) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start " + tavo);
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    std::vector<char*> argv{const_cast<char*>(tavo.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(tavo.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(tavo + " run failed in " + folder.string());
  }
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be opened");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The last state of the program's orbit ephemeris message (km, km/s).
tv::State6 lastOemState(const std::filesystem::path& file) {
  std::istringstream in(fileText(file));
  tv::State6 last{};
  bool found = false;
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[0])) || line.find('T') == std::string::npos) {
      continue;
    }
    std::istringstream fields(line);
    std::string epoch;
    tv::State6 x{};
    fields >> epoch;
    for (double& v : x) fields >> v;
    if (fields) last = x, found = true;
  }
  if (!found) throw std::runtime_error(file.string() + ": no state");
  return last;
}

// A number field of the run record.
double recordField(const std::filesystem::path& file, const std::string& key) {
  const std::string text = fileText(file);
  const std::size_t at = text.find("\"" + key + "\":");
  if (at == std::string::npos) throw std::runtime_error(file.string() + ": no " + key);
  return std::stod(text.substr(at + key.size() + 3));
}

// The mission file with the text of line `number` (1-based) replaced.
void writeWithLine(const std::filesystem::path& from, const std::filesystem::path& to, int number,
                   const std::string& text) {
  std::istringstream in(fileText(from));
  std::ofstream out(to, std::ios::binary);
  int n = 0;
  for (std::string line; std::getline(in, line);) out << (++n == number ? text + "\r" : line) << '\n';
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double positionError(const tv::State6& a, const tv::State6& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The program against an independent RKF 7(8) at equal error: both against a
// tight reference of the reference model (its shadow switches located) at
// the end of the run; the peer at the loosest tolerance (a grid of eight a decade) whose
// final error is no larger than the program's; then trials of each,
// alternated: the program as the process a user starts (start-up, reading,
// tables included), the peer in this process (reading the mission and
// making its model included, no start of a process).
int peer(const Options& o) {
  namespace fs = std::filesystem;
  const fs::path missionFile = fs::absolute(o.mission);
  const fs::path folder = missionFile.parent_path();
  const std::string tavo = fs::absolute(o.table).string();
  const tv::Mission m = tv::readMission(o.mission);
  const tv::ReferenceModel model = modelOf(m, o.mission);
  const auto times = printTimes(m.settings);
  const double tolerance = m.settings.integrationTolerance;

  // The reference: the force's switches located, at 1e-14; its own error
  // from the same at 1e-15.
  const tv::State6 reference = tv::integrateLocatedReference(model, m.initialState, times, 1e-14).back();
  report("reference_own_error_m",
         positionError(tv::integrateLocatedReference(model, m.initialState, times, 1e-15).back(), reference) * 1e3);

  // The program's error (its states as it integrates them: the ephemeris in
  // its own frame), and its floor: the program at tolerance 1e-14,
  // where what is left is mostly the difference of the two transcriptions
  // of the models and the steps across the shadow's edges.
  programRun(tavo, folder, {"run", "--oem=peer.oem", "--oem-frame=TOD", "--record", missionFile.filename().string()});
  const double programError = positionError(lastOemState(folder / "peer.oem"), reference);
  const double programEvaluations = recordField(folder / (missionFile.stem().string() + ".run.json"),
                                                "derivative_evaluations");
  writeWithLine(missionFile, folder / "PEERFLOOR.IN", 50, "1e-14");
  programRun(tavo, folder, {"run", "--oem=floor.oem", "--oem-frame=TOD", "PEERFLOOR.IN"});
  report("program_tolerance", tolerance);
  report("program_error_m", programError * 1e3);
  report("program_floor_error_m", positionError(lastOemState(folder / "floor.oem"), reference) * 1e3);
  report("program_evaluations", programEvaluations);

  double peerTolerance = 0.0, peerError = 0.0;
  long long peerEvaluations = 0;
  for (int k = 48; k <= 120 && peerTolerance == 0.0; ++k) {
    const double t = std::pow(10.0, -k / 8.0);
    const tv::PeerRun run = tv::integratePeer(model, m.initialState, times, t);
    const double error = positionError(run.states.back(), reference);
    if (error <= programError) peerTolerance = t, peerError = error, peerEvaluations = run.evaluations;
  }
  if (peerTolerance == 0.0) throw std::runtime_error("the peer meets the program's error at no tolerance down to 1e-15");
  report("peer_tolerance", peerTolerance);
  report("peer_error_m", peerError * 1e3);
  report("peer_evaluations", static_cast<double>(peerEvaluations));

  std::vector<double> programSeconds, peerSeconds, ratios;
  for (int trial = 0; trial < o.trials; ++trial) {
    programSeconds.push_back(programRun(tavo, folder, {"run", missionFile.filename().string()}));
    const double start = processCpuSeconds();
    const tv::Mission again = tv::readMission(o.mission);
    const tv::PeerRun run = tv::integratePeer(modelOf(again, o.mission), again.initialState, times, peerTolerance);
    peerSeconds.push_back(processCpuSeconds() - start);
    if (run.evaluations != peerEvaluations) throw std::runtime_error("the peer's trials differ");
    ratios.push_back(programSeconds.back() / peerSeconds.back());
  }
  report("program_cpu_s", median(programSeconds));
  report("peer_cpu_s", median(peerSeconds));
  report("ratio", median(programSeconds) / median(peerSeconds));
  report("ratio_low", *std::min_element(ratios.begin(), ratios.end()));
  report("ratio_high", *std::max_element(ratios.begin(), ratios.end()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = parse(argc, argv);
    if (o.command == "compare") return compare(o);
    if (o.command == "self") return self(o);
    if (o.command == "kepler") return kepler(o);
    if (o.command == "effect") return effect(o);
    if (o.command == "oem") return oem(o);
    if (o.command == "j2rates") return j2rates(o);
    if (o.command == "decay") return decay(o);
    if (o.command == "geoinclination") return geoinclination(o);
    if (o.command == "peer") return peer(o);
    throw std::runtime_error("unknown command " + o.command);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavo_validate: %s\n", e.what());
    return 1;
  }
}
