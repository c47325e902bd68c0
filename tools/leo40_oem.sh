#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# The ephemeris of the bundled LEO40.IN as the program writes it, the one
# docs/LEO40.oem shows.
#   tools/leo40_oem.sh TAVO EXAMPLES OUT.oem          writes it (the build does)
#   tools/leo40_oem.sh --check BUILT.oem DOCS.oem     fails when the two differ
# The run goes in a folder of its own (its tables are not kept), with
# SOURCE_DATE_EPOCH fixing CREATION_DATE to 2025-01-01T00:00:00.
set -euo pipefail
if [ "${1:-}" = --check ]; then
  if ! diff -u "$3" "$2" >&2; then
    echo "docs/LEO40.oem is not what the program writes now: copy $2 over it (the diff above is docs -> built)" >&2
    exit 1
  fi
  exit 0
fi
tavo=$1 examples=$2 out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$examples/LEO40.IN" "$examples/EGM96.GRV" "$examples/ATMOS76.DAT" "$work/"
mkdir -p "$(dirname "$out")"
(cd "$work" && SOURCE_DATE_EPOCH=1735689600 "$tavo" run -j 1 --no-plots --oem=LEO40.oem LEO40.IN >/dev/null)
cp "$work/LEO40.oem" "$out"
