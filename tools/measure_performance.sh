#!/bin/sh
# Performance figures of a release build: the field evaluation against the
# plain transcription and GeographicLib, the one-day integration, and a
# one-day LEO mission (40 x 40 field, tolerance 1e-12) in batch mode: its
# time and peak memory, and N copies run side by side with -j N.
#
# Usage: tools/measure_performance.sh [BUILD_DIR]   (default build-release)
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-release}

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVO_BENCH=ON >/dev/null
cmake --build "$build" --target tavo GeopotentialBench IntegrationBench >/dev/null

echo "== field evaluation (median ns of one call)"
"$build/bench/GeopotentialBench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  2>/dev/null | grep median

echo "== derivative evaluation and one day of LEO integration"
"$build/bench/IntegrationBench" 2>/dev/null | grep -E "^(derivative|oneDay)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The golden fixed-step mission made a one-day run with the full field at
# tolerance 1e-12: length, tolerance, degree and order replaced by line.
sed -e '17s/.*/1.0/' -e '50s/.*/1e-12/' -e '97s/.*/40/' -e '100s/.*/40/' \
  "$src/tests/data/golden/runs/GOLDFIX.IN" > "$work/LEO40.IN"
cp "$src/data/EGM96.GRV" "$src/data/ATMOS76.DAT" "$work/"

echo "== one mission in batch mode"
(cd "$work" && /usr/bin/time -v "$build/tavo" run LEO40.IN 2>"$work/time.txt" >/dev/null)
grep -E "Elapsed|Maximum resident" "$work/time.txt"

cores=$(nproc)
for n in 1 2 4 "$cores"; do
  rm -rf "$work/copies" && mkdir "$work/copies"
  list=""
  for k in $(seq 1 "$n"); do
    mkdir "$work/copies/c$k"
    # Tables are written to the current folder: each copy names its own.
    sed "s/GFIX/C${k}X/" "$work/LEO40.IN" > "$work/copies/c$k/LEO40.IN"
    cp "$work/EGM96.GRV" "$work/ATMOS76.DAT" "$work/copies/"
    list="$list c$k/LEO40.IN"
  done
  start=$(date +%s.%N)
  (cd "$work/copies" && "$build/tavo" run -j "$n" $list >/dev/null 2>&1)
  end=$(date +%s.%N)
  echo "-j $n over $n copies: $(awk "BEGIN { print $end - $start }") s"
done
