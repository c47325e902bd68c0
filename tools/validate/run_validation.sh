#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Runs every validation case and writes docs/VALIDATION.md and its plots.
#   bash tools/validate/run_validation.sh
# Builds the program and tools/validate/ in build-validate/ (-DTAVO_VALIDATE=ON),
# runs the missions in build-validate/cases/ and the reference integration on
# each, and regenerates the tables of docs/VALIDATION.md from that run. The
# plots need gnuplot (Debian gnuplot-nox); without it they are left as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-validate
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVO_VALIDATE=ON -DTAVO_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tavo tavo_validate >/dev/null
tavo=$build/tavo
validate=$build/tools/validate/tavo_validate
work=$build/cases
rm -rf "$work" && mkdir -p "$work"
cp "$root/examples/LEO40.IN" "$root/examples/EGM96.GRV" "$root/examples/ATMOS76.DAT" "$work/"
cd "$work"
# shellcheck source=missions.sh
source "$root/tools/validate/missions.sh"

leo=(drag=NO srp=NO sun=NO moon=NO)        # the template is the 400 km, 51.6 degree LEO
twoBody=(degree=0 order=0 "${leo[@]}")
geo=(a=42164.17 e=0.0002 i=0.05 w=0.0 raan=0.0 nu=0.0 degree=4 order=4 drag=NO srp=NO
     sun=YES moon=YES days=3.0 print=60.0)
molniya=(a=26562.0 e=0.74 i=63.4 w=270.0 raan=45.0 nu=0.0)

writeMission LEO40.IN TWOBODY.IN "${twoBody[@]}" days=10.0 print=60.0
writeMission LEO40.IN TWOMOL.IN "${twoBody[@]}" "${molniya[@]}" days=10.0 print=60.0
for k in 8 9 10 11 12 13; do
  writeMission LEO40.IN "LEOTOL$k.IN" "${leo[@]}" "tolerance=1e-$k"
done
writeMission LEO40.IN GEO.IN "${geo[@]}"
writeMission LEO40.IN GEOSRP.IN "${geo[@]}" srp=YES cr=1.3 srpArea=20.0
writeMission LEO40.IN MOLNIYA.IN "${molniya[@]}" degree=8 order=8 drag=NO srp=NO sun=YES moon=YES days=3.0 print=30.0
writeMission LEO40.IN DRAGUS.IN a=6628.1363 degree=8 order=8 drag=YES atmosphere=1 srp=NO sun=NO moon=NO
writeMission LEO40.IN DRAGJA.IN a=6628.1363 degree=8 order=8 drag=YES atmosphere=2 srp=NO sun=NO moon=NO
writeMission LEO40.IN DRAGJA1.IN a=6628.1363 degree=8 order=8 drag=YES atmosphere=2 srp=NO sun=NO moon=NO print=1.0
# Against theory.
writeMission LEO40.IN J2RATE.IN degree=2 order=0 drag=NO srp=NO sun=NO moon=NO a=7000.0 e=0.01 i=40.0 days=10.0 print=60.0
writeMission LEO40.IN DECAY.IN degree=0 order=0 drag=YES atmosphere=1 srp=NO sun=NO moon=NO a=6678.1363 e=0.0 i=0.0
writeMission LEO40.IN GEOINC.IN degree=0 order=0 drag=NO srp=NO sun=YES moon=YES a=42164.17 e=0.0 i=0.0 w=0.0 raan=0.0 nu=0.0 days=365.25 print=1440.0
# The simplifications of the models, over a month.
writeMission LEO40.IN EFFLEO.IN degree=8 order=8 drag=NO srp=NO sun=YES moon=YES days=30.0 print=60.0
writeMission LEO40.IN EFFGEO.IN "${geo[@]}" srp=YES cr=1.3 srpArea=20.0 days=30.0
# The model sets side by side, at tolerance 1e-12: LEO40 as bundled (40 x 40,
# drag, Sun, Moon) without and with radiation pressure, GEO and Molniya.
writeMission LEO40.IN MODLEO1.IN srp=NO tolerance=1e-12
writeMission LEO40.IN MODLEO1S.IN tolerance=1e-12
writeMission LEO40.IN MODLEO7.IN srp=NO tolerance=1e-12 days=7.0
writeMission LEO40.IN MODLEO7S.IN tolerance=1e-12 days=7.0
writeMission LEO40.IN MODGEO7.IN "${geo[@]}" tolerance=1e-12 days=7.0
writeMission LEO40.IN MODMOL7.IN "${molniya[@]}" degree=8 order=8 drag=NO srp=NO sun=YES moon=YES print=30.0 tolerance=1e-12 days=7.0
# Error against evaluations: LEO40 as bundled at five tolerances.
for k in 9 10 11 12 13; do writeMission LEO40.IN "EVAL$k.IN" "tolerance=1e-$k"; done
modernCases=(MODLEO1 MODLEO1S MODLEO7 MODLEO7S MODGEO7 MODMOL7)

# The classic runs with their states in their own frame (TOD of 0 h UTC of
# the epoch date), for the reference with the classic models.
"$tavo" run --oem --oem-frame=TOD --record ./*.IN >/dev/null
# The ephemeris exchanged: LEO40 itself and a GEO, in each frame, at their print times.
writeMission LEO40.IN OEMGEO.IN "${geo[@]}"
for m in LEO40 OEMGEO; do
  for f in GCRF EME2000 TOD; do "$tavo" run --no-plots --oem="$m.$f.oem" --oem-frame=$f "$m.IN" >/dev/null; done
done
# The model sets side by side, each in a folder of its own: the classic runs
# with their states turned into GCRF, and the modern runs.
mkdir -p classic modern
cp EGM96.GRV ATMOS76.DAT MOD*.IN classic/
cp EGM96.GRV ATMOS76.DAT MOD*.IN EVAL*.IN modern/
(cd classic && "$tavo" run --oem ./*.IN >/dev/null)
(cd modern && "$tavo" run --models=modern --oem --record ./*.IN >/dev/null)

# key FILE NAME: the value of NAME=... in FILE.
key() { sed -n "s/^$2=//p" "$1" | head -1; }
fmt() { printf "%.${2:-2}f" "$1"; }
gen() { printf "%.${2:-2}g" "$1"; }

# Everything runs in the background, then is collected.
for m in TWOBODY TWOMOL; do "$validate" kepler "$m.IN" "${m}3.OUT" --diff "$m.diff" > "$m.kepler" & done
for m in TWOBODY TWOMOL LEOTOL10 GEO GEOSRP MOLNIYA DRAGUS DRAGJA; do "$validate" self "$m.IN" > "$m.self" & done
for m in LEOTOL8 LEOTOL9 LEOTOL10 LEOTOL11 LEOTOL12 LEOTOL13 GEO GEOSRP MOLNIYA DRAGUS DRAGJA DRAGJA1; do
  "$validate" compare "$m.IN" "${m}3.OUT" --diff "$m.diff" > "$m.compare" &
done
"$validate" j2rates J2RATE.IN J2RATE1.OUT > J2RATE.theory &
"$validate" decay DECAY.IN DECAY1.OUT > DECAY.theory &
"$validate" geoinclination GEOINC.IN GEOINC1.OUT > GEOINC.theory &
for m in EFFLEO EFFGEO; do
  for e in ephemeris timescale frame; do "$validate" effect "$m.IN" $e --diff "$m.$e.diff" > "$m.$e" & done
done
for m in LEO40 OEMGEO; do
  for f in GCRF EME2000 TOD; do "$validate" oem "$m.IN" "$m.$f.oem" --diff "$m.$f.oemdiff" > "$m.$f.gcrf" & done
  "$validate" oem "$m.IN" "$m.TOD.oem" --as-of-date > "$m.DATE.gcrf" &
done
for m in "${modernCases[@]}"; do
  "$validate" compare "$m.IN" "modern/$m.oem" --modern --diff "$m.modern.diff" > "$m.modern" &
  "$validate" compare "$m.IN" "$m.oem" --diff "$m.classic.diff" > "$m.classic" &
  "$validate" compare "$m.IN" "classic/$m.oem" --modern --from-first-state --diff "$m.crossed.diff" > "$m.crossed" &
  "$validate" self "$m.IN" --modern > "$m.modern.self" &
done
for k in 9 10 11 12 13; do
  "$validate" compare "EVAL$k.IN" "EVAL$k.oem" > "EVAL$k.classic" &
  "$validate" compare "EVAL$k.IN" "modern/EVAL$k.oem" --modern > "EVAL$k.modern" &
done
wait
# Derivative evaluations of a run, from its record.
evaluations() { sed -n 's/.*"derivative_evaluations": \([0-9]*\).*/\1/p' "$1"; }
for k in 9 10 11 12 13; do
  echo "1e-$k $(key "EVAL$k.classic" dr_m) $(evaluations "EVAL$k.run.json") $(key "EVAL$k.modern" dr_m) $(evaluations "modern/EVAL$k.run.json")"
done > evaluations.dat
# The evaluations at an error of 1 m, by log-log interpolation between the
# two tolerances that bracket it (columns 2 and 3, or 4 and 5).
atOneMetre() {
  awk -v e="$1" -v n="$2" 'NR > 1 && (p - 0) * (log($e) - 0) <= 0 && !done {
      f = p / (p - log($e)); print int(exp(log(q) + f * (log($n) - log(q))) + 0.5); done = 1 }
    { p = log($e); q = $n }' evaluations.dat
}
classicAtMetre=$(atOneMetre 2 3)
modernAtMetre=$(atOneMetre 4 5)

doc=$root/docs/VALIDATION.md
{
cat <<'EOF'
# Validation: how far TAVO is from an independent integration and from theory

Every figure below comes from one run of

    bash tools/validate/run_validation.sh

which builds the program and the validation tools (`-DTAVO_VALIDATE=ON`, in
`build-validate/`), writes the missions of each case (from `examples/LEO40.IN`,
with tables 1 and 3 only), runs them with `tavo run`, and compares the state
vector table (file 3: position and velocity at every print point) with an
independent reference integration. The fast part of it (two-body motion and
the 40 x 40 LEO) is in the test suite (`tests/validate/`).

## The reference integration

`tools/validate/` reads each mission with the program's own reader and then
uses nothing of the program's force model or integrator:

- Boost.Odeint's Bulirsch-Stoer stepper (relative tolerance 1e-13, absolute
  1e-12 km and km/s), stopping exactly at every print time; with the U.S.
  1976 drag its Dormand-Prince 5(4) stepper with step control at the same
  tolerances instead: the table's density is piecewise linear in altitude,
  and at its kinks the extrapolation's error estimate fails (over 7 days at
  400 km its runs at 1e-12, 1e-13 and 1e-14 differ by 10 m);
- GeographicLib's spherical-harmonic gradient (Clenshaw summation, full
  normalisation) for the field; the unnormalised coefficients of the gravity
  file are converted with Cbar = C / sqrt((2 - delta_m0)(2n + 1)(n - m)!/(n + m)!),
  the field is evaluated in the Earth-fixed frame turned by gst0 + 7.292115486e-05 t;
- the program's Sun and Moon series, drag (U.S. 1976 table interpolation,
  co-rotating atmosphere, geodetic altitude by the program's second-order
  series), point-mass Sun and Moon and radiation pressure with the conical
  shadow switch, each written again from the published definitions with the
  same constants;
- the Jacchia 1970 density is the one exception: the reference calls the
  program's own density routine (it has its own unit tests), so the Jacchia
  case checks the drag force and its once-per-step evaluation, not the density
  formula.

The initial state is formed by the reference itself from the osculating
elements; the first printed row agrees with it to the print rounding.

For TAVO's modern model set (`tavo run --models=modern`) the reference takes
today's models, by routes of its own: the state in the GCRS; its clock SI
seconds from the epoch taken as UTC, the Sun and the Moon from `eraEpv00`
and `eraMoon98` (geocentric GCRS) at TT, evaluated at every call; the
Earth-fixed frame the true equator and equinox of date (`eraPnm06a`,
interpolated linearly between nodes 0.01 day apart) turned by the Greenwich
apparent sidereal time of UT1 = UTC (`eraGst06`): equinox-based, where TAVO
goes through the celestial intermediate pole and origin and the Earth
rotation angle; drag with the geodetic altitude of the Earth-fixed position
(the second-order series, where TAVO uses ERFA's exact conversion) and an
atmosphere turning about the pole of date at the rate of the Earth rotation
angle. Those cases are compared through the runs' ephemeris messages
(`--oem`, 17 significant digits), not table 3, whose seven digits would hide
everything below a metre.

### Its own error

EOF
echo "| case | reference - Kepler, position (m) | velocity (mm/s) | reference at 1e-13 - at 1e-14, position (m) |"
echo "|---|---|---|---|"
for m in TWOBODY TWOMOL; do
  label=$([ $m = TWOBODY ] && echo "two-body LEO 400 km, 10 days (160 revs)" || echo "two-body Molniya e = 0.74, 10 days")
  echo "| $label | $(gen "$(key $m.kepler reference_dr_m)") | $(gen "$(key $m.kepler reference_dv_mms)") | $(gen "$(key $m.self dr_m)") |"
done
echo
echo "The reference against itself at a ten times tighter tolerance, for the other cases (largest position difference over the run):"
echo
echo "| case | position (m) | velocity (mm/s) |"
echo "|---|---|---|"
for m in LEOTOL10 GEO GEOSRP MOLNIYA DRAGUS DRAGJA; do
  echo "| $m | $(gen "$(key $m.self dr_m)") | $(gen "$(key $m.self dv_mms)") |"
done
cat <<'EOF'

The reference's own error is far below the print rounding of table 3 in
every case. It is largest with the U.S. 1976 drag: the table's density is
piecewise linear in altitude, and the extrapolation stepper, which assumes a
smooth right-hand side, meets a kink at every tabulated altitude.

## What bounds the differences

- **Print resolution.** Table 3 prints seven significant digits: 1 m in the
  last digit of a LEO position (0.5 m rounding per component, up to 0.87 m in
  the length of the difference), 10 m for GEO, 1 mm/s (up to 0.87 mm/s) for
  LEO velocities. A difference at or below the "rounding" column is no
  difference at all.
- **Tolerance.** TAVO's Fehlberg 7(8) step control holds the local error per
  step near the mission's tolerance relative to the state; the error over a
  run grows with the number of steps.
- **Restart of the step size.** Every print interval starts again from a
  180 s step, as the original program did; the first steps of each interval
  are short, so a run with a short print step takes more (smaller) steps.
- **The shadow switch.** Radiation pressure is switched off in the penumbra
  and umbra without a transition; a step that straddles the switch is only as
  accurate as the step control makes it (the Fehlberg error estimate does not
  see the jump well), and the two integrators place the switch differently.
- **Jacchia once per step.** With the Jacchia model TAVO evaluates the drag
  acceleration once per step, at its start, and holds that vector for the
  thirteen stages, as the original program did to save the model's cost; the
  reference evaluates it at every stage. A LEO step turns the velocity by a
  few degrees, so the held vector is off in direction and size by that much:
  in the 250 km case this is by far the largest difference of the whole
  validation, and it shrinks with shorter steps (the case printed every
  minute, whose steps are cut to one minute).

## Two-body motion against Kepler

EOF
echo "| case | TAVO - Kepler, position (m) | velocity (mm/s) | after 1 day (m) | print rounding (m) |"
echo "|---|---|---|---|---|"
for m in TWOBODY TWOMOL; do
  echo "| $m | $(fmt "$(key $m.kepler dr_m)") | $(fmt "$(key $m.kepler dv_mms)") | $(fmt "$(key $m.kepler dr_1day_m)") | $(fmt "$(key $m.kepler print_r_m)") |"
done
cat <<'EOF'

TAVO's tolerance is 1e-10 in both; the difference grows along the track with
the number of revolutions.

## LEO 400 km, 40 x 40 field, one day: the tolerance

EOF
echo "| tolerance | TAVO - reference, position (m) | velocity (mm/s) | print rounding (m) |"
echo "|---|---|---|---|"
for k in 8 9 10 11 12 13; do
  m=LEOTOL$k
  echo "| 1e-$k | $(fmt "$(key $m.compare dr_m)") | $(fmt "$(key $m.compare dv_mms)") | $(fmt "$(key $m.compare print_r_m)") |"
done
cat <<'EOF'

![LEO position difference against time for each tolerance](validation_leo_tolerance.png)

## GEO, Molniya and drag-dominated LEO

EOF
echo "| case | days | TAVO - reference, position (m) | velocity (mm/s) | print rounding (m) | bounded by |"
echo "|---|---|---|---|---|---|"
row() {
  echo "| $2 | $3 | $(fmt "$(key "$1.compare" dr_m)") | $(fmt "$(key "$1.compare" dv_mms)" 3) | $(fmt "$(key "$1.compare" print_r_m)") | $4 |"
}
row GEO "GEO, 4 x 4, Sun and Moon" 3 "print rounding (10 m digits)"
row GEOSRP "GEO, 4 x 4, Sun, Moon, radiation pressure 20 m^2/1000 kg" 3 "print rounding (no eclipse of GEO in January)"
row MOLNIYA "Molniya e = 0.74, 8 x 8, Sun and Moon" 3 "tolerance at perigee; print rounding at apogee"
row DRAGUS "LEO 250 km, 8 x 8, drag U.S. 1976" 1 "tolerance"
row DRAGJA "LEO 250 km, 8 x 8, drag Jacchia 1970" 1 "drag held over each step"
row DRAGJA1 "the same, printed every minute" 1 "drag held over each (shorter) step"
cat <<'EOF'

![Position difference against time](validation_orbits.png)

## The model sets side by side: classic, modern and the reference

Each case runs twice, with the classic models (the default) and with the
modern ones (`--models=modern`: TT, GCRF, the IAU 2006/2000A Earth
orientation, ERFA's Sun and Moon, the step carried across print times;
UT1 = UTC, as no Earth orientation file is given), at tolerance 1e-12, and
each run meets a reference: the modern run the reference with today's
models (above), the classic run both the reference with its own models and
the one with today's, its states turned into GCRF as its ephemeris message
writes them (`--oem`) and the reference started from the first of them. LEO is
LEO40 as bundled (40 x 40, drag, Sun, Moon), first without radiation
pressure, then with it; GEO has a 4 x 4 field with Sun and Moon, Molniya
8 x 8 with Sun and Moon. Largest position difference over the run, in
metres:

EOF
echo "| case | days | modern - reference (today's models) | classic - reference (today's models) | classic - reference (classic models) | reference's own error (today's models) |"
echo "|---|---|---|---|---|---|"
side() {
  echo "| $2 | $3 | $(gen "$(key "$1.modern" dr_m)" 3) | $(gen "$(key "$1.crossed" dr_m)" 3) | $(gen "$(key "$1.classic" dr_m)" 3) | $(gen "$(key "$1.modern.self" dr_m)" 2) |"
}
side MODLEO1 "LEO 400 km, 40 x 40, drag, Sun, Moon" 1
side MODLEO1S "the same with radiation pressure" 1
side MODLEO7 "LEO 400 km, 40 x 40, drag, Sun, Moon" 7
side MODLEO7S "the same with radiation pressure" 7
side MODGEO7 "GEO, 4 x 4, Sun and Moon" 7
side MODMOL7 "Molniya e = 0.74, 8 x 8, Sun and Moon" 7
cat <<EOF

- The modern set agrees with the reference of today's models within $(gen "$(key MODLEO7.modern dr_m)" 2) m over 7 days in LEO without radiation pressure, $(gen "$(key MODGEO7.modern dr_m)" 2) m in GEO and $(gen "$(key MODMOL7.modern dr_m)" 2) m on the Molniya orbit.
- The classic set, which follows the reference with its own models as closely, is $(gen "$(key MODLEO7.crossed dr_m)" 2) m (LEO), $(gen "$(key MODGEO7.crossed dr_m)" 2) m (GEO) and $(gen "$(key MODMOL7.crossed dr_m)" 2) m (Molniya) from today's after 7 days: the simplifications measured below.
- With radiation pressure the modern LEO difference is $(gen "$(key MODLEO7S.modern dr_m)" 2) m after 7 days. The pressure is switched off and on at every shadow crossing, inside a step, and neither integrator locates the switch: the reference's own runs at 1e-13 and 1e-14 differ by $(gen "$(key MODLEO7S.modern.self dr_m)" 2) m, so that figure is the switch's, not the models'.
EOF
cat <<'EOF'

![Modern and classic against the reference of today's models](validation_modern.png)

## Evaluations at equal error: classic and modern

LEO40 as bundled (40 x 40, drag, Sun, Moon, radiation pressure, printed
every 10 minutes over a day) at five tolerances, each set against the
reference with its own models; the derivative evaluations from the run
record (`--record`).

EOF
echo "| tolerance | classic - reference (m) | classic evaluations | modern - reference (m) | modern evaluations |"
echo "|---|---|---|---|---|"
while read -r tol ce cn me mn; do
  echo "| $tol | $(gen "$ce" 3) | $cn | $(gen "$me" 3) | $mn |"
done < "$work/evaluations.dat"
cat <<EOF

At an error of 1 m (interpolated between the bracketing tolerances, in
logarithms) the classic set takes $classicAtMetre evaluations and the modern
one $modernAtMetre, $(awk -v c="$classicAtMetre" -v m="$modernAtMetre" 'BEGIN { printf "%.0f", 100 * (1 - m / c) }') % fewer. The classic step control starts
every print interval again from a 180 s step, which the tolerance rejects
once an interval at 1e-10 and below; the modern one lands on each print
time and goes on with the step it had.

![Error against derivative evaluations](validation_evaluations.png)

EOF
cat <<'EOF'
## Against theory

EOF
echo "| quantity | TAVO | theory | source of the expected value |"
echo "|---|---|---|---|"
echo "| node rate, J2 only, a = 7000 km, e = 0.01, i = 40 deg (deg/day) | $(fmt "$(key J2RATE.theory raan_rate_program_deg_day)" 4) | $(fmt "$(key J2RATE.theory raan_rate_theory_deg_day)" 4) | first-order secular J2 rate, -1.5 n J2 (R/p)^2 cos i (Vallado, *Fundamentals of Astrodynamics and Applications*, 4th ed., eq. 9-41); difference O(J2) |"
echo "| perigee rate, same orbit (deg/day) | $(fmt "$(key J2RATE.theory perigee_rate_program_deg_day)" 4) | $(fmt "$(key J2RATE.theory perigee_rate_theory_deg_day)" 4) | 0.75 n J2 (R/p)^2 (5 cos^2 i - 1) (ibid., eq. 9-42) |"
echo "| decay per revolution, circular equatorial orbit at $(fmt "$(key DECAY.theory mean_altitude_km)" 1) km, U.S. 1976, Cd A/m = 0.022 m^2/kg (m/rev) | $(fmt "$(key DECAY.theory decay_program_m_rev)" 2) | $(fmt "$(key DECAY.theory decay_theory_m_rev)" 2) | -2 pi (Cd A/m) rho a^2 (1 - omega r/v)^2 (King-Hele, *Theory of Satellite Orbits in an Atmosphere*, 1964), rho at the mean altitude |"
echo "| GEO inclination after one year from i = 0 under Sun and Moon (deg) | $(fmt "$(key GEOINC.theory program_inclination_end_deg)" 3) | $(fmt "$(key GEOINC.theory theory_rate_deg_yr)" 3) | orbit-averaged torque of each body (Sun $(fmt "$(key GEOINC.theory sun_rate_deg_yr)" 3), Moon $(fmt "$(key GEOINC.theory moon_rate_deg_yr)" 3) deg/yr for the Moon's node of the epoch, added as vectors); Soop, *Handbook of Geostationary Orbits*, 1994: 0.75 to 0.95 deg/yr over the 18.6-year cycle |"
echo "| GEO inclination rate, least-squares slope of the inclination vector over the year (deg/yr) | $(fmt "$(key GEOINC.theory program_rate_deg_yr)" 3) | $(fmt "$(key GEOINC.theory theory_rate_deg_yr)" 3) | as above; the slope also feels the half-yearly and half-monthly terms |"
cat <<'EOF'

## Where TAVO's models are simpler than today's tools

TAVO keeps the models of the program it reimplements. A user comparing with a
modern tool should expect the differences below, each measured with the
reference integration by putting one better model in place of TAVO's and
keeping everything else (LEO: 400 km, 8 x 8 field, Sun and Moon; GEO: 4 x 4,
Sun, Moon and radiation pressure; epoch 1994 January 5, 12:30 UT; 30 days).
The better models are those of ERFA (the C edition of the IAU SOFA
library): `eraEpv00` for the Earth-Sun vector, `eraMoon98` (Meeus'
truncation of ELP-2000/82) for the Moon, `eraPnm06a` (IAU 2006/2000A) for
precession and nutation, `eraGst06a` for the sidereal time and `eraDat` for
TAI - UTC.

EOF
echo "| simplification | what the better model does | LEO after 1 day (m) | LEO after 30 days (m) | GEO after 1 day (m) | GEO after 30 days (m) |"
echo "|---|---|---|---|---|---|"
eff() {
  echo "| $2 | $3 | $(fmt "$(key EFFLEO.$1 dr_1day_m)" 1) | $(fmt "$(key EFFLEO.$1 dr_m)" 1) | $(fmt "$(key EFFGEO.$1 dr_1day_m)" 1) | $(fmt "$(key EFFGEO.$1 dr_m)" 1) |"
}
eff ephemeris "low-precision Sun and Moon series" "Sun and Moon from ERFA, in the frame of date, at the same time"
eff timescale "universal time used as dynamical time" "the ephemerides at TT = UT + $(fmt "$(key EFFLEO.timescale tt_minus_ut_s)" 3) s (UT1 - UTC, below 0.9 s, left out)"
eff frame "no precession or nutation of the frame" "state in the fixed true-of-epoch frame; Sun, Moon and the Earth's pole and rotation follow precession, nutation and sidereal time of date"
cat <<'EOF'

![Size of each simplification against time](validation_effects.png)

The first two act through the third-body forces only, so they matter most
for GEO; the frame acts through the field's orientation (the pole of date
moves by about 0.05 arcseconds a day) and grows with time. None of these
affects a two-body or a field-only run over a few days beyond the print
rounding.

## The ephemeris in GCRF against an integration in GCRF

`tavo run --oem` writes the run's states in GCRF: the run's frame, the true
equator and equinox of 0 h UTC of the epoch date held fixed, turned by IAU
2006/2000A precession-nutation at that instant, with UTC epochs. To see that
the states land where they belong, `tavo_validate oem` reads the message's
states with a few lines of its own (the epochs taken to TAI through ERFA's
leap seconds), starts from its first state and integrates in GCRF with the
mission's forces, the Earth-fixed frame following ERFA's precession-nutation
and sidereal time of date (`eraPnm06a`, `eraGst06a`; UT1 taken as UTC, no
polar motion) and ERFA's Sun and Moon (`eraEpv00`, `eraMoon98`) at TT. What
is left is the sum of the program's simplifications of the section above
(the fixed frame, the series Sun and Moon, UT as TT); the same states read
in a wrong frame start turned against the Earth, and its field takes them
elsewhere.

EOF
echo "| case | the message's states, taken as GCRF | after 1 day (m) | over the run (m) |"
echo "|---|---|---|---|"
oemrow() {
  echo "| $2 | $3 | $(fmt "$(key "$1.gcrf" dr_1day_m)" 2) | $(fmt "$(key "$1.gcrf" dr_m)" 2) |"
}
oemrow LEO40.GCRF "LEO40: 400 km, 40 x 40, drag, Sun, Moon, radiation pressure, 1 day" "GCRF, as written"
oemrow LEO40.EME2000 "" "EME2000 (the frame bias and the older models: 0.03 arcseconds)"
oemrow LEO40.TOD "" "TOD, the run's own frame (no rotation: 290 arcseconds)"
oemrow LEO40.DATE "" "the run's states read as TOD of each state's own date, turned into GCRF there"
oemrow OEMGEO.GCRF "GEO, 4 x 4, Sun and Moon, 3 days" "GCRF, as written"
oemrow OEMGEO.EME2000 "" "EME2000"
oemrow OEMGEO.TOD "" "TOD, the run's own frame"
oemrow OEMGEO.DATE "" "the run's states read as TOD of each state's own date"
cat <<'EOF'

The states in GCRF stay as close to the modern integration as the
program's own simplifications allow; EME2000 differs from GCRF by
hundredths of an arcsecond; the run's own frame read as GCRF is off by the
precession since 2000, and the orbit drifts away from the reference from
the first revolution. Read as the frame of each state's own date (what
`REF_FRAME = TOD` without an instant means), the states turn with the
precession of the day since the epoch date, 0.14 arcseconds a day, which no
orbit integrated in a fixed frame does.
EOF
} > "$doc"

if command -v gnuplot >/dev/null; then
  gnuplot <<EOF
set terminal png size 900,520
set xlabel "days since the epoch"
set grid
set key top left
set logscale y
set output "$root/docs/validation_leo_tolerance.png"
set title "LEO 400 km, 40 x 40 field: |TAVO - reference| in position (m)"
plot for [k=8:13] "$work/LEOTOL".k.".diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "tolerance 1e-".k, \
     0.866 with lines dt 2 lc rgb "black" title "print rounding (LEO)"
set output "$root/docs/validation_orbits.png"
set title "|TAVO - reference| in position (m)"
plot "$work/GEO.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "GEO", \
     "$work/GEOSRP.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "GEO with radiation pressure", \
     "$work/MOLNIYA.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "Molniya", \
     "$work/DRAGUS.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "LEO 250 km, U.S. 1976", \
     "$work/DRAGJA.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "LEO 250 km, Jacchia 1970", \
     "$work/TWOBODY.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "two-body LEO against Kepler"
set output "$root/docs/validation_effects.png"
set title "Position change from each better model (m)"
plot "$work/EFFLEO.ephemeris.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "LEO: Sun and Moon series", \
     "$work/EFFLEO.timescale.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "LEO: UT as TT", \
     "$work/EFFLEO.frame.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "LEO: no precession/nutation", \
     "$work/EFFGEO.ephemeris.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "GEO: Sun and Moon series", \
     "$work/EFFGEO.timescale.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "GEO: UT as TT", \
     "$work/EFFGEO.frame.diff" using 1:(\$2 > 1e-3 ? \$2 : 1e-3) with lines title "GEO: no precession/nutation"
set output "$root/docs/validation_modern.png"
set title "|TAVO - reference with today's models| in position (m)"
set yrange [1e-6:1e3]
set format y "%g"
set key top left opaque box
plot "$work/MODLEO7.modern.diff" using 1:(\$2 > 1e-6 ? \$2 : 1e-6) with lines lw 2 lc rgb "dark-violet" title "modern: LEO", \
     "$work/MODLEO7S.modern.diff" using 1:(\$2 > 1e-6 ? \$2 : 1e-6) with lines lw 2 lc rgb "dark-green" title "modern: LEO with radiation pressure", \
     "$work/MODGEO7.modern.diff" using 1:(\$2 > 1e-6 ? \$2 : 1e-6) with lines lw 2 lc rgb "blue" title "modern: GEO", \
     "$work/MODMOL7.modern.diff" using 1:(\$2 > 1e-6 ? \$2 : 1e-6) with lines lw 2 lc rgb "dark-orange" title "modern: Molniya", \
     "$work/MODLEO7.crossed.diff" using 1:(\$2 > 1e-6 ? \$2 : 1e-6) with lines lw 1 lc rgb "violet" title "classic: LEO", \
     "$work/MODGEO7.crossed.diff" using 1:(\$2 > 1e-6 ? \$2 : 1e-6) with lines lw 1 lc rgb "skyblue" title "classic: GEO", \
     "$work/MODMOL7.crossed.diff" using 1:(\$2 > 1e-6 ? \$2 : 1e-6) with lines lw 1 lc rgb "orange" title "classic: Molniya"
set output "$root/docs/validation_evaluations.png"
set title "LEO40, one day: position error against derivative evaluations"
set xlabel "derivative evaluations"
set ylabel "|TAVO - reference| (m)"
set yrange [0.03:10]
set xrange [5000:30000]
set logscale x
set key top right
plot "$work/evaluations.dat" using 3:2 with linespoints title "classic", \
     "$work/evaluations.dat" using 5:4 with linespoints title "modern", \
     1 with lines dt 2 lc rgb "black" title "1 m"
EOF
fi
echo "wrote $doc"
