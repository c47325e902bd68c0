#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages with CPack and runs lintian on each: no error and
# no warning may be left (information and pedantic tags are shown, not
# counted).
#   lintian_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
. "$(dirname "$0")/install_common.sh"

command -v lintian >/dev/null || fail "lintian is not installed (tools/setup.sh installs it)"
build_deb
# lintian warns on stderr that it runs as root (CI does); its tags go to stdout.
for package in "$deb" "$window_deb" $python_deb; do
  status=0
  lintian --fail-on error,warning --info --display-level '>=info' --no-tag-display-limit "$package" >"$scratch/lintian.out" 2>"$scratch/lintian.err" || status=$?
  cat "$scratch/lintian.out"
  grep -q '^[EW]: ' "$scratch/lintian.out" && fail "lintian reports errors or warnings on $(basename "$package")"
  [ "$status" = 0 ] || fail "lintian failed ($status): $(cat "$scratch/lintian.err")"
  echo "$(basename "$package"): no lintian error or warning"
done
