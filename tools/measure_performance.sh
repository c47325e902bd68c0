#!/bin/sh
# Performance figures of a release build:
#  - one field evaluation against the plain transcription and GeographicLib;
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

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVO_BENCH=ON >/dev/null
cmake --build "$build" --target tavo GeopotentialBench RunBench >/dev/null
build=$(cd "$build" && pwd)  # the runs below start in other folders

echo "== field evaluation (median ns of one call)"
"$build/bench/GeopotentialBench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  2>/dev/null | grep median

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
