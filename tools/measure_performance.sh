#!/bin/sh
# Performance figures of a release build:
#  - one field evaluation against the plain transcription and GeographicLib;
#  - the bundled one-day LEO mission (examples/LEO40.IN: 40 x 40 field, drag,
#    Sun, Moon, radiation pressure, six tables) at tolerance 1e-12 on the
#    batch path: derivative count, cost of one derivative of its force model,
#    share of the run outside the derivatives;
#  - the same mission with `tavo run`: wall time and peak RSS, and N copies
#    run side by side with -j N;
#  - batch against interactive under tmux (bench/run_tmux_timing.sh).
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
