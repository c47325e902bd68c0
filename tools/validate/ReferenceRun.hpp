// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The reference integration of a mission, the Kepler solution, the program's
// state-vector table and the comparison of the three at the print points.

#include <string>
#include <vector>

#include "ReferenceModel.hpp"
#include "ReferenceTypes.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/RunSettings.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo::validate {

// A mission as the program's reader gives it.
struct Mission {
  RunSettings settings;
  GravityTables gravity;
  State6 initialState{};  // at settings.epochTime
};

// Reads fileName (relative names from its folder) or throws with the reader's
// message; the initial state is formed here from the osculating elements.
Mission readMission(const std::string& fileName);

// Position and velocity from osculating elements a (km), e, i, w, raan, nu
// (rad) with gravitational parameter mu (km^3/s^2).
State6 stateFromElements(double a, double e, double i, double w, double raan, double nu, double mu);

// Two-body motion of x0 over dt seconds (elliptic orbits), by Kepler's
// equation in the change of eccentric anomaly.
State6 keplerPropagate(const State6& x0, double mu, double dt);

struct IntegrationSettings {
  double relativeTolerance = 1e-13;
  double absoluteTolerance = 1e-12;  // km and km/s
};

// States at each of times (s, increasing, the first at the start), by
// Boost.Odeint's Bulirsch-Stoer stepper from x0 at times.front(), or by its
// Dormand-Prince 5(4) stepper with step control where the force has kinks
// (hasKinkedForce).
std::vector<State6> integrateReference(const ReferenceModel& model, const State6& x0,
                                       const std::vector<double>& times,
                                       const IntegrationSettings& integration = {});

// Drag with the U.S. 1976 table: its density is piecewise linear in the
// altitude, with a kink at every tabulated one. The extrapolation of
// Bulirsch-Stoer assumes a smooth right-hand side and its error estimate
// fails there (over 7 days at 400 km its runs at 1e-12, 1e-13 and 1e-14
// differ by 10 m); a Runge-Kutta step control shrinks the steps that straddle
// a kink instead.
bool hasKinkedForce(const ReferenceModel& model);

// One row of the state-vector table: simulation time (s) and the state as
// printed, with the half unit of the last printed digit of each component.
struct TableRow {
  double t = 0.0;
  State6 state{};
  State6 halfUnit{};
};

// Reads the program's state-vector table; the times of the rows are the print
// times of the mission (from the epoch and the print step; the end of the run
// for a last, shorter interval).
std::vector<TableRow> readStateTable(const std::string& fileName, const RunSettings& settings);

// The states of an orbit ephemeris message (KVN), read here apart from the
// program's reader: the lines after META_STOP of an epoch and six numbers,
// the epochs UTC taken through ERFA's leap seconds to TAI seconds. asOfDate:
// each state is taken as the true equator and equinox of its own date and
// turned into GCRF by IAU 2006/2000A there (what a reader of "TOD" without an
// instant does).
struct OemStates {
  std::string frame;
  std::vector<double> taiSeconds;  // since the first state
  std::vector<State6> states;
};
OemStates readOemStates(const std::string& file, bool asOfDate = false);

// The states of a message as rows at their times on the run's clock: the
// first at epochTime (s), the others their TAI seconds after it; the half
// units those of 17 significant digits.
std::vector<TableRow> oemRows(const OemStates& states, double epochTime);

std::vector<double> timesOf(const std::vector<TableRow>& rows);

struct Difference {
  double days = 0.0;
  double position = 0.0;   // km, |dr|
  double velocity = 0.0;   // km/s, |dv|
  double roundingR = 0.0;  // km, bound of |dr| from the printed digits alone
  double roundingV = 0.0;  // km/s
};
std::vector<Difference> differences(const std::vector<TableRow>& rows,
                                    const std::vector<State6>& reference, double epochTime);
std::vector<Difference> differences(const std::vector<State6>& a, const std::vector<State6>& b,
                                    const std::vector<double>& times, double epochTime);

struct Worst {
  double position = 0.0, positionDays = 0.0;
  double velocity = 0.0;
  double roundingR = 0.0, roundingV = 0.0;
};
// The largest differences, over the rows up to untilDays (all when negative).
Worst worstOf(const std::vector<Difference>& d, double untilDays = -1.0);

}  // namespace tavo::validate
