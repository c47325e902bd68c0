#!/usr/bin/env bash
# Checks that every library under src/ includes only from the libraries it may
# use (docs/ARCHITECTURE.md): the numeric core nothing above it, the
# propagation no screen, key, file reader or shell. Prints each include that
# breaks the rule and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [dosfiles]="dosfiles"
  [astro]="astro"
  [frames]="frames astro"
  [orbit]="orbit astro"
  [dynamics]="dynamics orbit astro"
  [events]="events orbit astro"
  [propagation]="propagation events dynamics orbit astro"
  [input]="input dosfiles propagation events dynamics orbit astro"
  [mission]="mission exports frames input dosfiles propagation events dynamics orbit astro"
  [exports]="exports frames input dosfiles propagation events dynamics orbit astro"
  [outputs]="outputs dosfiles"
)

status=0
for library in "${!allowed[@]}"; do
  [ -d "src/$library" ] || continue
  while IFS= read -r line; do
    file=${line%%:*}
    folder=$(sed -n 's/.*#include "\([a-z]*\)\/.*/\1/p' <<<"$line")
    [ -n "$folder" ] || continue
    if ! grep -qw "$folder" <<<"${allowed[$library]}"; then
      echo "$file includes from $folder/, which $library/ may not use"
      status=1
    fi
  done < <(grep -rn '#include "' "src/$library" || true)
done
exit $status
