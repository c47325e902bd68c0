#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Many copies of the bundled one-day LEO mission (examples/LEO40.IN, made by
# tavo sweep so that every copy writes its own six tables): wall time of
# `tavo run -j J` over all of them, against the same missions as separate
# `tavo run` processes, J at a time (xargs -P J and GNU parallel -j J, when
# it is installed). COUNTS missions (default 256), J of 1, 2, 4 and the
# number of cores; medians of REPEAT runs (default 3). Prints a Markdown
# table.
#   tools/measure_scaling.sh [TAVO]        (default build/tavo)
set -euo pipefail
cd "$(dirname "$0")/.."
tavo=$(readlink -f "${1:-build/tavo}")
repeat=${REPEAT:-3}
counts=${COUNTS:-256}
cores=$(nproc)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavo-scaling.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp examples/LEO40.IN examples/EGM96.GRV examples/ATMOS76.DAT "$scratch/"
cd "$scratch"
largest=$(printf '%s\n' $counts | sort -n | tail -1)
{ echo durationDays; for _ in $(seq "$largest"); do echo 1.0; done; } > params.csv
"$tavo" sweep LEO40.IN params.csv > all.txt

# median_seconds COMMAND...: the median wall time of repeat runs.
median_seconds() {
  local times=() t0 t1
  for _ in $(seq "$repeat"); do
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    times+=("$(echo "$t1 - $t0" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((repeat + 1) / 2))p"
}
havePar=$(command -v parallel >/dev/null && echo 1 || echo 0)
if [ "$havePar" = 1 ]; then
  echo "| missions | J | tavo run -j J | xargs -P J | parallel -j J |"
  echo "|---|---|---|---|---|"
else
  echo "| missions | J | tavo run -j J | xargs -P J |"
  echo "|---|---|---|---|"
fi
for n in $counts; do
  head -"$n" all.txt > list.txt
  mapfile -t missions < list.txt
  for j in $(printf '%s\n' 1 2 4 "$cores" | sort -nu); do
    a=$(median_seconds "$tavo" run -j "$j" "${missions[@]}")
    b=$(median_seconds xargs -a list.txt -P "$j" -n 1 "$tavo" run -j 1)
    if [ "$havePar" = 1 ]; then
      c=$(median_seconds parallel --will-cite -j "$j" "$tavo" run -j 1 :::: list.txt)
      printf '| %d | %d | %.2f s | %.2f s | %.2f s |\n' "$n" "$j" "$a" "$b" "$c"
    else
      printf '| %d | %d | %.2f s | %.2f s |\n' "$n" "$j" "$a" "$b"
    fi
  done
done
