#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# The suite and the install with a user's files in examples/: what running
# the bundled missions there leaves (tables, plot files, picture pairs,
# exports, printer files, the missions of a sweep) and a mission of one's
# own. The test programs that read examples/ pass with them there, a
# configuration and install made then installs the bundled missions only,
# and the list of bundled files is examples/ as git has it. The files are
# made only where none is, and removed again at the end.
#   stray_example_files.sh BUILD_DIR SOURCE_DIR BUNDLED_FILES (a,b,...) [TEST_PROGRAM GTEST_FILTER]...
set -euo pipefail
build=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
IFS=',' read -ra bundled <<<"$3"
shift 3
. "$(dirname "$0")/install_common.sh"

examples=$source_dir/examples
made=()
remove_made() {
  local f
  for f in "${made[@]}"; do rm -f "$examples/$f"; done
  rm -rf "$scratch"
}
trap remove_made EXIT
stray=(LEO1.OUT LEO2.OUT LEO3.OUT LEO4.OUT LEO5.OUT LEO6.OUT ECLIPSE4.OUT PASSES2.OUT PASSES5.OUT
       DECAY1.OUT DECAY.PNG DECAY.PIC DECAY.PAR PLOT1.PIC PLOT1.PAR PLOT1.PNG LPT1.PRN
       PASSES.oem PASSES.events.csv PASSES.run.json LEO40_1.IN LEO40_2.IN params.csv MYSAT.IN)
for f in "${stray[@]}"; do
  [ -e "$examples/$f" ] && continue
  # Not what the program would read back: a test that took one would fail.
  printf 'left here by a run of the user\r\n' >"$examples/$f"
  made+=("$f")
done

while [ $# -ge 2 ]; do
  "$1" --gtest_filter="$2" --gtest_brief=1 >"$scratch/test.log" 2>&1 ||
    fail "$(basename "$1") $2 fails with a user's files in examples/: $(tail -30 "$scratch/test.log")"
  shift 2
done

# Configured and installed now: the bundled missions, nothing else.
cmake -S "$source_dir" -B "$build" >"$scratch/configure.log" 2>&1 || fail "configuring failed: $(cat "$scratch/configure.log")"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
installed=$(ls "$scratch/prefix/share/doc/tavo/examples" | LC_ALL=C sort | tr '\n' ' ')
missions=$(printf '%s\n' "${bundled[@]}" | grep '\.IN$' | LC_ALL=C sort | tr '\n' ' ')
[ "$installed" = "$missions" ] || fail "the install holds the examples '$installed', not the bundled '$missions'"

# The list is the project's examples/: what git has there.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  tracked=$(git -C "$source_dir" ls-files -- examples | sed 's|^examples/||' | LC_ALL=C sort | tr '\n' ' ')
  listed=$(printf '%s\n' "${bundled[@]}" | LC_ALL=C sort | tr '\n' ' ')
  [ "$tracked" = "$listed" ] || fail "git has '$tracked' in examples/, TAVO_EXAMPLE_FILES lists '$listed'"
else
  echo "not a git work tree: the list of bundled files is not compared with it"
fi
echo "with ${#made[@]} files of a user in examples/: the tests that read it pass, the install holds the bundled missions"
