// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "ReferenceRun.hpp"
#include "input/MissionTimes.hpp"

#include <boost/numeric/odeint.hpp>
#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"

namespace tavo::validate {

Mission readMission(const std::string& fileName) {
  Mission mission;
  GravityField field;
  OrbitalElements osculating;
  MissionReadOptions options;
  const std::filesystem::path path(fileName);
  // The reader gets the folder and the bare name apart, so relative names inside the mission
  // resolve beside it: "runs/a.txt" gives folder "runs" and name "a.txt". A bare name has an empty
  // parent, replaced by ".".
  options.currentFolder = path.parent_path().empty() ? "." : path.parent_path();
  // This is the program's five-argument reader, not a recursive call. It fills the settings, whose
  // mu the element conversion below needs.
  const MissionReadResult result =
      readMission(path.filename().string(), mission.settings, field, osculating,
                      options);
  if (!result.ok()) throw std::runtime_error(result.error->message());
  mission.gravity = field.tables;
  mission.initialState = stateFromElements(
      osculating[semimajorAxisField], osculating[eccentricityField],
      osculating[inclinationField], osculating[argumentOfPerigeeField], osculating[raanField],
      osculating[trueAnomalyField], mission.settings.mu);
  return mission;
}

State6 stateFromElements(double a, double e, double i, double w, double raan, double nu,
                         double mu) {
  // The semi-latus rectum p must be positive, as r and vp both depend on it. For e = 0 and nu = 0
  // the result is radius a and speed sqrt(mu / a) at right angles to it.
  const double p = a * (1.0 - e * e);
  const double r = p / (1.0 + e * std::cos(nu));
  const double vp = std::sqrt(mu / p);
  const double xp = r * std::cos(nu), yp = r * std::sin(nu);
  const double vxp = -vp * std::sin(nu), vyp = vp * (e + std::cos(nu));
  // Perifocal to inertial: Rz(-raan) Rx(-i) Rz(-w).
  const double cO = std::cos(raan), sO = std::sin(raan), ci = std::cos(i), si = std::sin(i);
  const double cw = std::cos(w), sw = std::sin(w);
  // p1 points to perigee and q1 a quarter turn ahead in the orbit plane. The third perifocal axis
  // is not needed because both vectors have no component along it.
  const double p1[3] = {cO * cw - sO * sw * ci, sO * cw + cO * sw * ci, sw * si};
  const double q1[3] = {-cO * sw - sO * cw * ci, -sO * sw + cO * cw * ci, cw * si};
  State6 x{};
  for (int k = 0; k < 3; ++k) {
    x[k] = xp * p1[k] + yp * q1[k];
    x[3 + k] = vxp * p1[k] + vyp * q1[k];
  }
  return x;
}

State6 keplerPropagate(const State6& x0, double mu, double dt) {
  const Vec3 r0{x0[0], x0[1], x0[2]}, v0{x0[3], x0[4], x0[5]};
  const double rn = norm(r0);
  const double v2 = v0[0] * v0[0] + v0[1] * v0[1] + v0[2] * v0[2];
  // The energy equation gives the semimajor axis. The negated test below also catches NaN, which a
  // plain a <= 0 would let through.
  const double a = 1.0 / (2.0 / rn - v2 / mu);
  if (!(a > 0.0)) throw std::runtime_error("Kepler propagation needs an elliptic orbit");
  const double n = std::sqrt(mu / (a * a * a));
  const double sigma = (r0[0] * v0[0] + r0[1] * v0[1] + r0[2] * v0[2]) / std::sqrt(mu * a);
  // k and sigma are e cos E0 and e sin E0 at the start. Using them avoids finding E0 itself, which
  // is undefined for a circular orbit.
  const double k = 1.0 - rn / a;
  // n dt = dE - k sin dE + sigma (1 - cos dE), Newton's method from n dt.
  const double target = n * dt;
  // Whole revolutions stay in dE; reducing it to one turn would break g below, which sets dE
  // against the full dt. For a circular orbit this first guess is already the solution.
  double dE = target;
  for (int iteration = 0; iteration < 100; ++iteration) {
    const double f = dE - k * std::sin(dE) + sigma * (1.0 - std::cos(dE)) - target;
    // The derivative equals r / a, which stays at or above 1 - e, so the division holds for an
    // ellipse.
    const double fp = 1.0 - k * std::cos(dE) + sigma * std::sin(dE);
    const double step = f / fp;
    dE -= step;
    if (std::abs(step) < 1e-15 * std::max(1.0, std::abs(dE))) break;
  }
  // The new state is a combination of r0 and v0 alone, which keeps it in the initial orbit plane.
  // For dt = 0, f and gdot are 1 and g and fdot are 0, returning x0.
  const double f = 1.0 - a / rn * (1.0 - std::cos(dE));
  const double g = dt - (dE - std::sin(dE)) / n;
  const double r = a * (1.0 - k * std::cos(dE) + sigma * std::sin(dE));
  const double fdot = -std::sqrt(mu * a) / (r * rn) * std::sin(dE);
  const double gdot = 1.0 - a / r * (1.0 - std::cos(dE));
  State6 x{};
  for (int i = 0; i < 3; ++i) {
    x[i] = f * r0[i] + g * v0[i];
    x[3 + i] = fdot * r0[i] + gdot * v0[i];
  }
  return x;
}

bool hasKinkedForce(const ReferenceModel& model) {
  return model.settings.dragEnabled && model.settings.atmosphereModel == AtmosphereModel::us1976;
}

std::vector<State6> integrateReference(const ReferenceModel& model, const State6& x0,
                                       const std::vector<double>& times,
                                       const IntegrationSettings& integration) {
  namespace odeint = boost::numeric::odeint;
  std::vector<State6> out;
  out.reserve(times.size());
  // Must precede the integration, which takes its start time from the first entry.
  if (times.empty()) return out;
  auto system = [&model](const State6& x, State6& dxdt, double t) {
    const Vec3 a = acceleration(model, t, x);
    dxdt = {x[3], x[4], x[5], a[0], a[1], a[2]};
  };
  // The integrator advances its state in place, so it works on a copy of x0.
  State6 x = x0;
  // Called at each requested time, the first included, so out[0] is x0 and out matches times index
  // by index. differences relies on that pairing.
  const auto observe = [&out](const State6& state, double) { out.push_back(state); };
  if (hasKinkedForce(model)) {
    auto stepper = odeint::make_controlled(integration.absoluteTolerance, integration.relativeTolerance,
                                           odeint::runge_kutta_dopri5<State6>());
    // The 10 s is only a first trial step; the error control changes it, and steps are shortened
    // to land on the requested times.
    odeint::integrate_times(stepper, system, x, times.begin(), times.end(), 10.0, observe);
    return out;
  }
  odeint::bulirsch_stoer<State6> stepper(integration.absoluteTolerance,
                                         integration.relativeTolerance);
  odeint::integrate_times(stepper, system, x, times.begin(), times.end(), 10.0, observe);
  return out;
}

namespace {

// The half unit of the last digit of a number printed with seven significant
// digits in exponent form (d.dddddd D+ee).
double halfUnitOf(double printed) {
  // Zero has no logarithm; it is taken as printed with exponent 0. Otherwise 1.234567E+03 has a
  // last digit of 0.001 and gives 0.0005.
  if (printed == 0.0) return 0.5e-6;
  const double exponent = std::floor(std::log10(std::abs(printed)));
  return 0.5 * std::pow(10.0, exponent - 6.0);
}

}  // namespace

std::vector<TableRow> readStateTable(const std::string& fileName, const RunSettings& settings) {
  std::ifstream in(fileName);
  if (!in) throw std::runtime_error(fileName + ": cannot be opened");
  std::vector<TableRow> rows;
  std::string line;
  int lineNumber = 0;
  const double step = missionTimesOf(settings).printStep;
  while (std::getline(in, line)) {
    ++lineNumber;
    // The first three lines are skipped unread, but still counted so that the error message names
    // the line in the file.
    if (lineNumber <= 3) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // Stream extraction does not read the exponent letter D. Letters changed within the date do
    // not matter, as that part is cut off.
    std::replace(line.begin(), line.end(), 'D', 'E');
    // The date and the time hold blanks: the columns are cut at the commas.
    const std::size_t afterTime = line.find(',', line.find(',') + 1);
    // Swapping commas for blanks keeps the length, so the position found above still holds. A line
    // with fewer than two commas yields an empty string and ends in the error below.
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(afterTime == std::string::npos ? std::string() : line.substr(afterTime + 1));
    double days = 0.0, values[8];
    fields >> days;
    for (double& v : values) fields >> v;
    if (!fields) {
      throw std::runtime_error(fileName + " line " + std::to_string(lineNumber) +
                               ": not a state-vector row");
    }
    TableRow row;
    const double elapsed = days * 86400.0;
    // Snaps the rounded days to the exact print time. With a 60 s step, 0.0416667 days is 3600.003
    // s, so index 60 gives 3600 s; a row at 3625 s misses by 25 s and gets the final time.
    const double index = std::round(elapsed / step);
    // The days column has seven decimals (9 ms): a row far from every print
    // time is the end of the run.
    row.t = std::abs(elapsed - index * step) < 0.05 ? missionTimesOf(settings).epochTime + index * step
                                                    : missionTimesOf(settings).finalTime;
    const int columns[6] = {0, 1, 2, 4, 5, 6};  // skipping Rmag and Vmag
    for (int k = 0; k < 6; ++k) {
      row.state[k] = values[columns[k]];
      row.halfUnit[k] = halfUnitOf(values[columns[k]]);
    }
    rows.push_back(row);
  }
  return rows;
}

OemStates readOemStates(const std::string& file, bool asOfDate) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file);
  OemStates o;
  bool data = false;
  double first1 = 0, first2 = 0;
  for (std::string line; std::getline(in, line);) {
    // The offset 12 passes the key, the equals sign and one blank, so "REF_FRAME = GCRF" leaves
    // "GCRF".
    if (line.rfind("REF_FRAME =", 0) == 0) o.frame = line.substr(12);
    if (line.rfind("TIME_SYSTEM =", 0) == 0 && line != "TIME_SYSTEM = UTC") throw std::runtime_error("not UTC");
    if (line == "META_STOP") data = true;
    int y, mo, d, h, mi;
    double sec;
    State6 x{};
    // Lines that do not give all twelve values, such as blanks and comments, are passed over
    // without an error.
    if (!data || std::sscanf(line.c_str(), "%d-%d-%dT%d:%d:%lf %lf %lf %lf %lf %lf %lf", &y, &mo, &d, &h, &mi, &sec,
                             &x[0], &x[1], &x[2], &x[3], &x[4], &x[5]) != 12) {
      continue;
    }
    double u1, u2, a1, a2;
    // Only negative statuses are errors; ERFA's positive ones are warnings, such as for a dubious
    // year, and the epoch is kept.
    if (eraDtf2d("UTC", y, mo, d, h, mi, sec, &u1, &u2) < 0 || eraUtctai(u1, u2, &a1, &a2) < 0) {
      throw std::runtime_error("no UTC epoch: " + line);
    }
    if (asOfDate) {
      double t1, t2, npb[3][3], p[3] = {x[0], x[1], x[2]}, v[3] = {x[3], x[4], x[5]}, gp[3], gv[3];
      eraTaitt(a1, a2, &t1, &t2);
      // The matrix leads from GCRF to the true equator and equinox of date, so the transposed
      // product goes the other way. Velocity is only rotated; no term for the frame's own motion
      // is added.
      eraPnm06a(t1, t2, npb);
      eraTrxp(npb, p, gp);
      eraTrxp(npb, v, gv);
      x = {gp[0], gp[1], gp[2], gv[0], gv[1], gv[2]};
    }
    if (o.states.empty()) first1 = a1, first2 = a2;
    // The two parts are subtracted separately because a whole Julian date in one double resolves
    // only about 40 microseconds. Being TAI, the difference counts leap seconds: labels a minute
    // apart across one give 61 s.
    o.taiSeconds.push_back(((a1 - first1) + (a2 - first2)) * 86400.0);
    o.states.push_back(x);
  }
  if (o.states.empty()) throw std::runtime_error(file + " holds no states");
  return o;
}


std::vector<TableRow> oemRows(const OemStates& states, double epochTime) {
  std::vector<TableRow> rows;
  for (std::size_t k = 0; k < states.states.size(); ++k) {
    TableRow row;
    row.t = epochTime + states.taiSeconds[k];
    row.state = states.states[k];
    // Relative to the component, so 7000 km gives 3.5e-13 km and zero gives zero, unlike
    // halfUnitOf.
    for (int i = 0; i < 6; ++i) row.halfUnit[i] = 0.5e-16 * std::abs(row.state[i]);
    rows.push_back(row);
  }
  return rows;
}

// Keeps the row order, so states integrated at these times can be compared with the rows by index.
std::vector<double> timesOf(const std::vector<TableRow>& rows) {
  std::vector<double> times;
  for (const TableRow& r : rows) times.push_back(r.t);
  return times;
}

namespace {

// The offset from picks the half of the state: 0 for position, 3 for velocity.
double distance3(const State6& a, const State6& b, int from) {
  const double dx = a[from] - b[from], dy = a[from + 1] - b[from + 1], dz = a[from + 2] - b[from + 2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

std::vector<Difference> differences(const std::vector<TableRow>& rows,
                                    const std::vector<State6>& reference, double epochTime) {
  // Rows and states are paired by index and their times are not compared, so a differing count is
  // refused.
  if (rows.size() != reference.size()) throw std::runtime_error("row count differs");
  std::vector<Difference> out;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    Difference d;
    d.days = (rows[k].t - epochTime) / 86400.0;
    d.position = distance3(rows[k].state, reference[k], 0);
    d.velocity = distance3(rows[k].state, reference[k], 3);
    const State6& h = rows[k].halfUnit;
    // The largest shift when all three components are off by their half unit: 0.0005 km each gives
    // about 0.00087 km.
    d.roundingR = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    d.roundingV = std::sqrt(h[3] * h[3] + h[4] * h[4] + h[5] * h[5]);
    out.push_back(d);
  }
  return out;
}

std::vector<Difference> differences(const std::vector<State6>& a, const std::vector<State6>& b,
                                    const std::vector<double>& times, double epochTime) {
  std::vector<Difference> out;
  // Unlike the overload above, stops at the shortest input; the rounding bounds stay zero, as
  // neither side was printed.
  for (std::size_t k = 0; k < a.size() && k < b.size() && k < times.size(); ++k) {
    Difference d;
    d.days = (times[k] - epochTime) / 86400.0;
    d.position = distance3(a[k], b[k], 0);
    d.velocity = distance3(a[k], b[k], 3);
    out.push_back(d);
  }
  return out;
}

Worst worstOf(const std::vector<Difference>& d, double untilDays) {
  Worst w;
  for (const Difference& x : d) {
    // Stopping here needs days in ascending order. The slack of 1e-9 day, about 0.09 ms, keeps a
    // row at untilDays that rounding put just past it.
    if (untilDays >= 0.0 && x.days > untilDays + 1e-9) break;
    // The strict comparison keeps the earliest of equal maxima. The other maxima are taken
    // independently and may come from different rows than positionDays.
    if (x.position > w.position) {
      w.position = x.position;
      w.positionDays = x.days;
    }
    w.velocity = std::max(w.velocity, x.velocity);
    w.roundingR = std::max(w.roundingR, x.roundingR);
    w.roundingV = std::max(w.roundingV, x.roundingV);
  }
  return w;
}

}  // namespace tavo::validate
