#!/bin/sh
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Performance figures of a release build:
#  - one field evaluation against the plain transcription and GeographicLib
#    (bench/GeopotentialBench, the benchmarks interleaved at random so that
#    the machine's load falls on all alike), and its instructions counted
#    under callgrind (bench/count/FieldInstructions.cpp);
#  - one position of the Moon and of the Sun, the program's series against
#    the frozen term-by-term transcription (bench/EphemerisBench);
#  - the CPU of starting the program: tavo --version and tavo run of a
#    zero-length mission against an empty C++ program (bench/StartupBench);
#  - whole runs against an independent RKF 7(8) at equal final error: the
#    bundled LEO40.IN at tolerance 1e-12 over one and five days
#    (tavo_validate peer, tools/validate/);
#  - the bundled one-day LEO mission (examples/LEO40.IN: 40 x 40 field, drag,
#    Sun, Moon, radiation pressure, six tables) at tolerance 1e-12 on the
#    batch path: derivative count, cost of one derivative of its force model,
#    share of the run outside the derivatives;
#  - the same mission with `tavo run`: wall time and peak RSS, and N copies
#    run side by side with -j N;
#  - the bundled main job as the README gives it (LEO40.IN as shipped), a
#    365-day version of it, whose orbit reaches the ground at day 219.45
#    (wall time, peak RSS, size of the tables), and a
#    30-day event run (ECLIPSE.IN with the 40 x 40 field: shadow entrances
#    and exits, 60 s search step), medians of TRIALS runs (default 5);
#  - batch against interactive under tmux (bench/run_tmux_timing.sh).
# RunBench gives the derivative counts, derivatives per event of the event
# run and each run's time over its derivatives times the cost of one.
#
# Usage: tools/measure_performance.sh [BUILD_DIR]   (default build-release)
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-release}

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVO_BENCH=ON -DTAVO_VALIDATE=ON >/dev/null
cmake --build "$build" --target tavo GeopotentialBench RunBench EphemerisBench StartupBench field_instructions \
  tavo_validate >/dev/null
build=$(cd "$build" && pwd)  # the runs below start in other folders
echo "== load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

# The README's field table: "TAVO (force model)" is tavoFieldModel/N/N,
# "TAVO (tables)" tavoField/N/N, "plain" plainField/N/N, "GeographicLib"
# geographicLibField/N/N; the ratio is the first over the last.
echo "== field evaluation (median ns of one call, 9 repetitions interleaved)"
"$build/bench/GeopotentialBench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep median

if command -v valgrind >/dev/null; then
  echo "== field evaluation through the force model, instructions (callgrind)"
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build/bench/field_instructions" "$1" "$2" 2>&1 |
      sed -n 's/.*refs: *//p' | tr -d ,
  }
  for degree in 8 20 40; do
    few=$(instructions "$degree" 1000) many=$(instructions "$degree" 3000)
    echo "$degree x $degree: $(( (many - few) / 2000 )) instructions an evaluation"
  done
fi

# The README's ephemeris table: "series" is moonSeries, sunSeries and
# sunAndMoonSeries (both at one time from their shared arguments), "plain"
# the same with Plain.
echo "== one position of the Moon and the Sun (median ns, 9 repetitions interleaved)"
"$build/bench/EphemerisBench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep median

# The README's start-up figure: cpuMs of each (the child's user and system
# CPU per start).
echo "== start-up: CPU of a process (median of 9, interleaved)"
"$build/bench/StartupBench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep median

echo "== whole runs of the one-day mission (median of 5)"
"$build/bench/RunBench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  2>/dev/null | grep median

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Line 50 of a mission file is the integration tolerance (CR LF lines).
sed '50s/.*/1e-12\r/' "$src/examples/LEO40.IN" > "$work/LEO40.IN"
cp "$src/examples/EGM96.GRV" "$src/examples/ATMOS76.DAT" "$work/"

# timed_run LABEL MISSION: median wall time and peak RSS of TRIALS runs of
# `tavo run MISSION` in $work, and the bytes of the tables it wrote.
trials=${TRIALS:-5}
timed_run() {
  times="" rss=""
  for _ in $(seq "$trials"); do
    (cd "$work" && /usr/bin/time -f "%e %M" -o "$work/time.txt" "$build/tavo" run "$2" > "$work/wrote.txt")
    times="$times $(cut -d' ' -f1 "$work/time.txt")" rss="$rss $(cut -d' ' -f2 "$work/time.txt")"
  done
  median() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  # The files of the "wrote" lines; the batch also says when an orbit reached the ground.
  bytes=$(cd "$work" && sed -n 's/^[^:]*: wrote //p' wrote.txt | xargs -r du -cb | tail -1 | cut -f1)
  echo "$1: $(median "$times") s, peak RSS $(median "$rss") kB, tables ${bytes:-0} bytes (median of $trials)"
  grep -v ': wrote ' "$work/wrote.txt" | sed 's/^/  /' || true
}

echo "== whole runs with tavo run"
cp "$src/examples/LEO40.IN" "$work/MAIN.IN"
timed_run "main job (LEO40.IN as shipped, one day)" MAIN.IN
sed '17s/.*/365.0\r/' "$src/examples/LEO40.IN" > "$work/YEAR.IN"
# Drag brings the 400 km orbit down on day 219.45 (the last row, 22.2 MB of tables).
timed_run "LEO40.IN over 365 days (reaches the ground at day 219.45)" YEAR.IN
# Lines 97 and 100 are the largest degree and order of the field.
sed -e '17s/.*/30.0\r/' -e '97s/.*/40\r/' -e '100s/.*/40\r/' "$src/examples/ECLIPSE.IN" > "$work/EVENTS.IN"
timed_run "ECLIPSE.IN over 30 days, 40 x 40, event mode" EVENTS.IN

# The README's table of whole runs against the independent RKF 7(8): one
# column per key of tavo_validate peer (errors in m, CPU in s).
echo "== whole runs against an independent RKF 7(8) at equal final error (LEO40.IN, 1e-12)"
for days in 1 5; do
  echo "-- $days day(s)"
  sed '17s/.*/'"$days"'.0\r/' "$work/LEO40.IN" > "$work/PEER.IN"
  "$build/tools/validate/tavo_validate" peer "$work/PEER.IN" "$build/tavo" --trials "${PEER_TRIALS:-9}"
done

echo "== tavo run, one mission at tolerance 1e-12"
(cd "$work" && /usr/bin/time -v "$build/tavo" run LEO40.IN >/dev/null 2>"$work/time.txt")
grep -E "Elapsed|Maximum resident" "$work/time.txt"

echo "== tavo run -j N over N copies of a five-day version, and the same N copies"
echo "   as N separate processes (what the machine gives N processes at once);"
echo "   tables are written to the current folder: each copy names its own"
# Line 17 is the length of the run in days.
sed '17s/.*/5.0\r/' "$work/LEO40.IN" > "$work/LEO5D.IN"
cores=$(nproc)
for n in $(printf "%s\n" 1 2 4 8 "$cores" | sort -nu); do
  [ "$n" -le "$cores" ] || continue
  rm -rf "$work/copies" && mkdir "$work/copies"
  cp "$work/EGM96.GRV" "$work/ATMOS76.DAT" "$work/copies/"
  list=""
  for k in $(seq 1 "$n"); do
    sed "s/^LEO\([1-6]\)\.OUT/C${k}L\1.OUT/" "$work/LEO5D.IN" > "$work/copies/M$k.IN"
    list="$list M$k.IN"
  done
  start=$(date +%s.%N)
  (cd "$work/copies" && "$build/tavo" run -j "$n" $list >/dev/null)
  middle=$(date +%s.%N)
  (cd "$work/copies" && for m in $list; do "$build/tavo" run "$m" >/dev/null & done; wait)
  end=$(date +%s.%N)
  echo "-j $n: $(awk "BEGIN { print $middle - $start }") s; $n processes: $(awk "BEGIN { print $end - $middle }") s"
done

if command -v tmux >/dev/null; then
  echo "== batch against interactive under tmux, the one-day mission at 1e-12"
  "$src/bench/run_tmux_timing.sh" "$build/tavo" 1 1e-12 9
fi
