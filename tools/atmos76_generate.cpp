// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Generates ATMOS76.DAT, the density table of the U.S. Standard Atmosphere
// 1976, from the defining equations of the standard.
//
// Usage: atmos76_generate [output file]   (default: ATMOS76.DAT)
//
// Below 86 km: the hydrostatic equation over the seven layers of linear
// molecular-scale temperature in geopotential altitude, with the first layer
// extended below sea level for the -1..0 km entries. From 86 to 1000 km: the
// standard's temperature profile in geometric altitude and the number
// densities of N2, O, O2, Ar and He by the diffusion equations with eddy
// mixing and the vertical flux terms, hydrogen from 150 km by its own flux
// equation anchored at 500 km. The density is the sum of the species masses.
//
// The file holds 756 densities in kg/km^3 at the geometric altitudes of the
// table: -1..0 km by 0.2, 0..50 by 0.2, 50..100 by 0.5, 100..300 by 1,
// 300..500 by 2, 500..1000 by 5 km. Written six to a line, comma separated,
// eight significant digits (the reader keeps single precision), CR LF line ends.

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Constants of the standard (SI units unless named otherwise).
constexpr double g0 = 9.80665;            // m/s^2
constexpr double r0 = 6356.766;           // km, radius of the gravity law
constexpr double gasConstant = 8.31432e3;  // J/(kmol K)
constexpr double avogadro = 6.022169e26;   // 1/kmol
constexpr double seaLevelMolecularWeight = 28.9644;  // kg/kmol
constexpr double seaLevelPressure = 101325.0;        // Pa
constexpr double seaLevelTemperature = 288.15;       // K

// ---- Lower atmosphere, 86 km and below ------------------------------------

struct Layer {
  double baseGeopotentialKm;
  double lapseKPerKm;  // K per geopotential km
};
constexpr std::array<Layer, 7> layers{{{0.0, -6.5}, {11.0, 0.0}, {20.0, 1.0}, {32.0, 2.8},
                                        {47.0, 0.0}, {51.0, -2.8}, {71.0, -2.0}}};

// Density (kg/m^3) at geometric altitude z (km), z <= 86. The density uses the
// molecular-scale temperature with the sea-level molecular weight, so the
// decline of M between 80 and 86 km needs no separate treatment.
double lowerDensity(double z) {
  const double h = r0 * z / (r0 + z);  // geopotential km
  const double gmr = g0 * seaLevelMolecularWeight / gasConstant * 1000.0;  // K per km
  double tb = seaLevelTemperature, pb = seaLevelPressure;
  std::size_t k = 0;
  // Walk up to the layer holding h, carrying base temperature and pressure.
  while (k + 1 < layers.size() && h >= layers[k + 1].baseGeopotentialKm) {
    const double dh = layers[k + 1].baseGeopotentialKm - layers[k].baseGeopotentialKm;
    const double l = layers[k].lapseKPerKm;
    const double tt = tb + l * dh;
    pb = l == 0.0 ? pb * std::exp(-gmr * dh / tb) : pb * std::pow(tb / tt, gmr / l);
    tb = tt;
    ++k;
  }
  const double dh = h - layers[k].baseGeopotentialKm;  // negative below sea level
  const double l = layers[k].lapseKPerKm;
  const double tm = tb + l * dh;
  const double p = l == 0.0 ? pb * std::exp(-gmr * dh / tb) : pb * std::pow(tb / tm, gmr / l);
  return p * seaLevelMolecularWeight / (gasConstant * tm);
}

// ---- Upper atmosphere, 86 to 1000 km --------------------------------------

// Kinetic temperature (K) and its gradient (K/km) at geometric altitude z (km).
struct Temperature {
  double t, dtdz;
};
Temperature temperature(double z) {
  if (z < 91.0) return {186.8673, 0.0};
  if (z < 110.0) {
    constexpr double tc = 263.1905, a = -76.3232, b = -19.9429;
    const double x = (z - 91.0) / b;
    const double s = std::sqrt(1.0 - x * x);
    return {tc + a * s, -a / b * x / s};
  }
  if (z < 120.0) return {240.0 + 12.0 * (z - 110.0), 12.0};
  constexpr double tInf = 1000.0, t10 = 360.0, z10 = 120.0;
  constexpr double lambda = 12.0 / (tInf - t10);
  const double xi = (z - z10) * (r0 + z10) / (r0 + z);
  const double e = std::exp(-lambda * xi);
  const double q = (r0 + z10) / (r0 + z);
  return {tInf - (tInf - t10) * e, lambda * (tInf - t10) * q * q * e};
}

double gravity(double z) { return g0 * (r0 / (r0 + z)) * (r0 / (r0 + z)); }

// Eddy diffusion coefficient, m^2/s.
double eddyDiffusion(double z) {
  if (z < 95.0) return 120.0;
  if (z < 115.0) return 120.0 * std::exp(1.0 - 400.0 / (400.0 - (z - 95.0) * (z - 95.0)));
  return 0.0;
}

enum Species { n2, o, o2, ar, he, speciesCount };
constexpr std::array<double, speciesCount> molecularWeight{28.0134, 15.9994, 31.9988, 39.948, 4.0026};
constexpr double hydrogenWeight = 1.00797;
// Molecular diffusion D = a / n (T / 273.15)^b, a in 1/(m s).
constexpr std::array<double, speciesCount> diffA{0.0, 6.986e20, 4.863e20, 4.487e20, 1.7e21};
constexpr std::array<double, speciesCount> diffB{0.0, 0.75, 0.75, 0.87, 0.691};
constexpr std::array<double, speciesCount> thermalDiffusion{0.0, 0.0, 0.0, 0.0, -0.40};
// Vertical flux terms Q (Z - U)^2 exp(-W (Z - U)^3), km^-3 and km.
constexpr std::array<double, speciesCount> fluxQ{0.0, -5.809644e-4, 1.366212e-4, 9.434079e-5, -2.457369e-4};
constexpr std::array<double, speciesCount> fluxU{0.0, 56.90311, 86.0, 86.0, 86.0};
constexpr std::array<double, speciesCount> fluxW{0.0, 2.70624e-5, 8.333333e-5, 8.333333e-5, 6.666667e-4};
// Number densities at 86 km, 1/m^3.
constexpr std::array<double, speciesCount> density86{1.129794e20, 8.6e16, 3.030898e19, 1.3514e18, 7.5817e14};

constexpr double hydrogenA = 3.305e21, hydrogenB = 0.5, hydrogenAlpha = -0.25;
constexpr double hydrogen500 = 8.0e10;  // 1/m^3 at 500 km
constexpr double hydrogenFlux = 7.2e11;  // 1/(m^2 s), upward escape flux

using LogDensities = std::array<double, speciesCount>;

// d ln n_i / dz (per km) for the five heavy species at altitude z, given their
// log number densities ln (1/m^3) there.
LogDensities slopes(double z, const LogDensities& ln) {
  const Temperature tp = temperature(z);
  const double g = gravity(z);
  const double k = eddyDiffusion(z);
  // Atomic and molecular oxygen diffuse through nitrogen; argon and helium
  // through the mixture of nitrogen and both oxygens. That carrier gas gives
  // the number density in the diffusion coefficient and, above 100 km, the
  // molecular weight in the eddy-mixing term; below 100 km the mixing term
  // uses the sea-level weight, as the nitrogen profile does.
  const double nN2 = std::exp(ln[n2]), nO = std::exp(ln[o]), nO2 = std::exp(ln[o2]);
  const double mixtureN = nN2 + nO + nO2;
  const double mixtureM =
      (nN2 * molecularWeight[n2] + nO * molecularWeight[o] + nO2 * molecularWeight[o2]) / mixtureN;
  // gM/(R*T) per km for molecular weight m.
  const auto scale = [&](double m) { return g * m / (gasConstant * tp.t) * 1000.0; };
  LogDensities d{};
  // N2 is the major gas: fully mixed below 100 km, its own weight above.
  d[n2] = -(tp.dtdz / tp.t + scale(z <= 100.0 ? seaLevelMolecularWeight : molecularWeight[n2]));
  for (int i = o; i < speciesCount; ++i) {
    const bool throughNitrogen = i == o || i == o2;
    const double carrierN = throughNitrogen ? nN2 : mixtureN;
    const double carrierM =
        z <= 100.0 ? seaLevelMolecularWeight : (throughNitrogen ? molecularWeight[n2] : mixtureM);
    const double diff = diffA[i] / carrierN * std::pow(tp.t / 273.15, diffB[i]);
    const double wd = diff / (diff + k), wk = k / (diff + k);
    double f = wd * ((1.0 + thermalDiffusion[i]) * tp.dtdz / tp.t + scale(molecularWeight[i])) +
               wk * (tp.dtdz / tp.t + scale(carrierM));
    const double u = z - fluxU[i];
    f += fluxQ[i] * u * u * std::exp(-fluxW[i] * u * u * u);
    if (i == o && z < 97.0) {
      constexpr double q = -3.416248e-3, uo = 97.0, w = 5.008765e-4;
      const double v = uo - z;
      f += q * v * v * std::exp(-w * v * v * v);
    }
    d[i] = -f;
  }
  return d;
}

// Integration grid: 86..1000 km in steps that fall on every kink of the
// profile and on every table altitude.
constexpr double stepKm = 0.01;
constexpr double upperBase = 86.0;

struct UpperProfile {
  std::vector<LogDensities> heavy;  // at 86 + k stepKm
  std::vector<double> hydrogen;
};

UpperProfile upperProfile() {
  const int steps = static_cast<int>(std::lround((1000.0 - upperBase) / stepKm));
  UpperProfile p;
  p.heavy.resize(steps + 1);
  LogDensities ln{};
  for (int i = 0; i < speciesCount; ++i) ln[i] = std::log(density86[i]);
  p.heavy[0] = ln;
  for (int s = 0; s < steps; ++s) {
    const double z = upperBase + s * stepKm, h = stepKm;
    // Classical RK4 on the log densities.
    const LogDensities k1 = slopes(z, ln);
    LogDensities y{};
    for (int i = 0; i < speciesCount; ++i) y[i] = ln[i] + 0.5 * h * k1[i];
    const LogDensities k2 = slopes(z + 0.5 * h, y);
    for (int i = 0; i < speciesCount; ++i) y[i] = ln[i] + 0.5 * h * k2[i];
    const LogDensities k3 = slopes(z + 0.5 * h, y);
    for (int i = 0; i < speciesCount; ++i) y[i] = ln[i] + h * k3[i];
    const LogDensities k4 = slopes(z + h, y);
    for (int i = 0; i < speciesCount; ++i) ln[i] += h / 6.0 * (k1[i] + 2.0 * k2[i] + 2.0 * k3[i] + k4[i]);
    p.heavy[s + 1] = ln;
  }

  // Hydrogen from 150 km: n(z) = (T500/T)^(1+a) e^(-tau) [n500 - int_500^z
  // (phi/D) (T/T500)^(1+a) e^(tau) dz'], tau = int_500^z g M_H / (R* T) dz',
  // integrated by the trapezoid rule on the grid outward from 500 km.
  p.hydrogen.assign(steps + 1, 0.0);
  const int i150 = static_cast<int>(std::lround((150.0 - upperBase) / stepKm));
  const int i500 = static_cast<int>(std::lround((500.0 - upperBase) / stepKm));
  const double t500 = temperature(500.0).t;
  const auto tauRate = [&](int s) {
    const double z = upperBase + s * stepKm;
    return gravity(z) * hydrogenWeight / (gasConstant * temperature(z).t) * 1000.0;
  };
  const auto fluxRate = [&](int s, double tau) {
    const double z = upperBase + s * stepKm;
    const double t = temperature(z).t;
    double total = 0.0;
    for (double v : p.heavy[s]) total += std::exp(v);
    const double diff = hydrogenA / total * std::pow(t / 273.15, hydrogenB);
    return hydrogenFlux / diff * std::pow(t / t500, 1.0 + hydrogenAlpha) * std::exp(tau) * 1000.0;
  };
  for (int dir : {-1, 1}) {
    double tau = 0.0, integral = 0.0;
    double prevTau = tauRate(i500), prevFlux = fluxRate(i500, 0.0);
    p.hydrogen[i500] = hydrogen500;
    for (int s = i500 + dir; s >= i150 && s <= steps; s += dir) {
      const double rate = tauRate(s);
      tau += dir * 0.5 * stepKm * (prevTau + rate);
      const double flux = fluxRate(s, tau);
      integral += dir * 0.5 * stepKm * (prevFlux + flux);
      const double t = temperature(upperBase + s * stepKm).t;
      p.hydrogen[s] = std::pow(t500 / t, 1.0 + hydrogenAlpha) * std::exp(-tau) * (hydrogen500 - integral);
      prevTau = rate;
      prevFlux = flux;
    }
  }
  return p;
}

double upperDensity(const UpperProfile& p, double z) {
  const auto s = static_cast<std::size_t>(std::lround((z - upperBase) / stepKm));
  double rho = p.hydrogen[s] * hydrogenWeight;
  for (int i = 0; i < speciesCount; ++i) rho += std::exp(p.heavy[s][i]) * molecularWeight[i];
  return rho / avogadro;
}

// Geometric altitude (km) of table entry k = 1..756.
double tableAltitude(int k) {
  if (k <= 6) return -1.0 + 0.2 * (k - 1);
  if (k <= 256) return 0.2 * (k - 6);
  if (k <= 356) return 50.0 + 0.5 * (k - 256);
  if (k <= 556) return 100.0 + (k - 356);
  if (k <= 656) return 300.0 + 2.0 * (k - 556);
  return 500.0 + 5.0 * (k - 656);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "ATMOS76.DAT";
  const UpperProfile upper = upperProfile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "atmos76_generate: cannot write %s\n", path.c_str());
    return 1;
  }
  constexpr double kgPerM3ToKgPerKm3 = 1e9;
  for (int k = 1; k <= 756; ++k) {
    const double z = tableAltitude(k);
    const double rho = z <= upperBase ? lowerDensity(z) : upperDensity(upper, z);
    std::fprintf(f, "%.7E", rho * kgPerM3ToKgPerKm3);
    std::fputs(k % 6 == 0 ? "\r\n" : ", ", f);
  }
  if (std::fclose(f) != 0) {
    std::fprintf(stderr, "atmos76_generate: error writing %s\n", path.c_str());
    return 1;
  }
  return 0;
}
