#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Installs what building, running and testing TAVO needs on Debian 12, as root.
# Safe to run again: packages already present are left as they are.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config libboost-dev liberfa-dev
  libncurses-dev tmux
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev libsdl2-dev
  console-setup-linux  # the console fonts the PC fonts are generated from
  xvfb x11-apps
  clang libclang-rt-14-dev
  libgeographiclib-dev
  man-db parallel
  file          # cpack -G DEB reads the binaries' dependencies with it
  lintian desktop-file-utils  # the checks of the package and its desktop entry
  bc time       # the measurement scripts (tools/measure_*.sh, bench/run_tmux_timing.sh)
  gnuplot-nox   # the plots of the validation page
  python3       # tools/compare_tables.py
  python3-jsonschema  # the run records checked against docs/run-record.schema.json
  locales       # the comma locale (de_DE.UTF-8) that numbers are tested under
  # The Python package (python/) for Debian's /usr/bin/python3: pybind11 and
  # NumPy to build it; SGP4 and ERFA for TLE start states; pytest, pandas and
  # Matplotlib for its tests and its worked example.
  pybind11-dev python3-dev python3-pybind11 python3-numpy python3-sgp4 python3-erfa
  python3-pytest python3-pandas python3-matplotlib
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
# A locale that writes numbers with a decimal comma: the tests run the program
# under it and compare its tables with those of the C locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  if grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
