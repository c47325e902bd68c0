#!/usr/bin/env bash
# Installs what building, running and testing TAVO needs on Debian 12, as root.
# Safe to run again: packages already present are left as they are.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config libboost-dev liberfa-dev
  libncurses-dev tmux
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libsdl2-dev
  xvfb x11-apps
  clang libclang-rt-14-dev
  libgeographiclib-dev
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
