#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Checks that every library under src/ includes only from itself and the
# libraries it may use (docs/ARCHITECTURE.md), and that CMakeLists.txt links
# each library to no other. Prints each include or link that breaks the rule
# (and each folder of src/ that is no library here) and exits 1 if there is
# one.
set -euo pipefail
cd "$(dirname "$0")/.."

# The folder of each library under src/.
declare -A folder=(
  [dosfiles]=dosfiles [astro]=astro [frames]=frames [orbit]=orbit [dynamics]=dynamics [events]=events
  [propagation]=propagation [quantities]=quantities [input]=input [mission]=mission [exports]=exports
  [outputs]=outputs
  [platform]=platform [image]=platform/image [terminal]=platform/terminal [window]=platform/window
  [display]=platform/display
  [console]=console [reports]=reports [graphics]=graphics [plotter]=plotter [scripting]=scripting [shell]=shell
)

# What each library may use directly; it may also use what those may use.
declare -A uses=(
  [dosfiles]=""
  [astro]=""
  [frames]="astro"
  [orbit]="astro"
  [dynamics]="orbit astro"
  [events]="orbit astro"
  [propagation]="events dynamics"
  [quantities]="events dynamics"
  [input]="dosfiles quantities propagation"
  [mission]="exports frames input"
  [exports]="frames input propagation"
  [outputs]="dosfiles"
  [platform]="dosfiles"
  [image]="platform"
  [terminal]="platform"
  [window]="platform"
  [display]="window"
  [console]="platform"
  [reports]="outputs console quantities propagation input"
  [graphics]="reports console image"
  [plotter]="graphics"
  [scripting]="reports exports mission"
  [shell]="outputs exports plotter mission"
)

# closure LIBRARY: the library and everything it may use, one per line.
closure() {
  local seen=" $1 " queue="$1" next lib
  while [ -n "$queue" ]; do
    next=""
    for lib in $queue; do
      for dep in ${uses[$lib]}; do
        case "$seen" in *" $dep "*) ;; *) seen="$seen$dep "; next="$next $dep" ;; esac
      done
    done
    queue=$next
  done
  tr ' ' '\n' <<<"$seen" | sed '/^$/d'
}

# The library whose folder holds an included path ("platform/terminal/X.hpp").
libraryOf() {
  local dir=${1%/*} lib
  for lib in "${!folder[@]}"; do
    [ "${folder[$lib]}" = "$dir" ] && { echo "$lib"; return; }
  done
}

status=0
for dir in src/*/ src/platform/*/; do
  dir=${dir%/}; dir=${dir#src/}
  [ -n "$(libraryOf "$dir/x")" ] || { echo "src/$dir is no library this check knows"; status=1; }
done

for lib in "${!folder[@]}"; do
  allowed=$(closure "$lib")
  for file in src/"${folder[$lib]}"/*.hpp src/"${folder[$lib]}"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r path; do
      target=$(libraryOf "$path")
      [ -n "$target" ] || continue  # not a library of src/ (a test helper, generated data)
      if ! grep -qx "$target" <<<"$allowed"; then
        echo "$file includes $path from $target, which $lib may not use"
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
  # The links CMakeLists.txt gives the library: tavo_NAME targets of its DEPS.
  deps=$(sed -n "s/^tavo_library($lib[[:space:]].*DEPS\(.*\))\$/\1/p" CMakeLists.txt | grep -o 'tavo_[a-z]*' || true)
  for dep in $deps; do
    if ! grep -qx "${dep#tavo_}" <<<"$allowed"; then
      echo "CMakeLists.txt links $lib to $dep, which $lib may not use"
      status=1
    fi
  done
done
exit $status
