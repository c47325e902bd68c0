#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Builds the fuzz targets of the file readers (fuzz/, clang + libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs them.
#
#   tools/fuzz.sh --smoke              every target for 12 s on a copy of its seed
#                                      corpus, then every kept regression input
#                                      once (what CI runs, about a minute)
#   tools/fuzz.sh [--seconds N] [--jobs K] [target ...]
#                                      every target (or those named) for N seconds
#                                      (default 600), K fuzzing processes each
#                                      (default 1); inputs found are kept in
#                                      build-fuzz/corpus/<target>/ between runs
#   tools/fuzz.sh --regressions        only the kept regression inputs, once each
#
# Targets: mission_file gravity_file atmos76 printer_dat (the readers) and
# mission_run (a mission the reader takes, then run briefly), text_viewer
# (the browser's drawing and buffer against a whole-file model), plotter_rows
# (an output data file read back by the plotter), picture_file (a picture and
# its parameter file shown as menu action 1 shows them), oem_file (an orbit
# ephemeris message read back, and a state interpolated from it), sweep_csv
# (a sweep's CSV table, its header and rows set into a mission), mission_check
# (tavo check on one mission: its report or its refusal). A crash, a
# hang (over 10 s for one input), a sanitizer report, a broken promise of the
# code under test or an allocation above 512 MB stops the run with a non-zero
# status and leaves the input in build-fuzz/artifacts/; copy it to
# fuzz/regressions/<target>/ once the fault is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(mission_file gravity_file atmos76 printer_dat mission_run text_viewer plotter_rows picture_file oem_file sweep_csv mission_check)
mode=long
seconds=600
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) mode=smoke; seconds=12 ;;
    --regressions) mode=regressions ;;
    --seconds) seconds="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    -h|--help) sed -n '2,26p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

dir=build-fuzz
cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

# The readers are fed through files: keep those in memory when possible, it
# is many times faster than a disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512)

status=0
run_regressions() {
  local t=$1
  local inputs=(fuzz/regressions/"$t"/*)
  [ -e "${inputs[0]}" ] || return 0
  if ! "$dir/fuzz_$t" "${limits[@]}" "${inputs[@]}" >"$dir/logs/$t-regressions.log" 2>&1; then
    echo "fuzz: $t: a kept regression input fails again; see $dir/logs/$t-regressions.log" >&2
    status=1
  else
    echo "fuzz: $t: ${#inputs[@]} regression input(s) pass"
  fi
}

mkdir -p "$dir/logs" "$dir/artifacts"
for t in "${targets[@]}"; do
  if [ ! -x "$dir/fuzz_$t" ]; then
    echo "fuzz: no target $t (known: ${all_targets[*]})" >&2
    exit 2
  fi
  if [ "$mode" != regressions ]; then
    # New inputs go to the first corpus folder; the seeds stay as they are.
    work="$dir/corpus/$t"
    [ "$mode" = smoke ] && { work="$dir/smoke-corpus/$t"; rm -rf "$work"; }
    mkdir -p "$work" "$dir/artifacts/$t"
    parallel=()
    [ "$jobs" -gt 1 ] && parallel=(-fork="$jobs" -ignore_crashes=0)
    if "$dir/fuzz_$t" "${limits[@]}" "${parallel[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/$t/" "$work" "fuzz/corpus/$t" >"$dir/logs/$t.log" 2>&1; then
      # One process reports its count in a final statistic, fork mode in its
      # last progress line ("#N: cov: ...").
      count=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$dir/logs/$t.log" | grep -Eo '[0-9]+$' |
        tail -1 || true)
      [ -n "$count" ] || count=$(grep -Eo '^#[0-9]+' "$dir/logs/$t.log" | tail -1 | tr -d '#' || true)
      echo "fuzz: $t: ${count:-?} inputs in ${seconds} s, no fault"
    else
      echo "fuzz: $t: FAULT; input kept in $dir/artifacts/$t/, log $dir/logs/$t.log" >&2
      grep -E 'ERROR|broken promise|SUMMARY' "$dir/logs/$t.log" | head -5 >&2 || true
      status=1
    fi
  fi
  run_regressions "$t"
done
exit $status
