#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running the game and
# keblocker need; with --tests also those of the tests, the benchmarks and the
# asset generators. Does nothing when they are all present.
#   scripts/install-deps.sh            the game (scripts/run.sh)
#   scripts/install-deps.sh --tests    the game and its tests (scripts/test.sh)
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libcairo2-dev libpng-dev zlib1g-dev libvorbis-dev
  libsdl2-dev libsdl2-mixer-dev
)
if [ "${1:-}" = --tests ]; then
  packages+=(
    libgtest-dev googletest libbenchmark-dev
    clang libclang-rt-dev
    xvfb xauth xdotool x11-utils
    fonts-dejavu-core
  )
elif [ $# -gt 0 ]; then
  echo "usage: scripts/install-deps.sh [--tests]" >&2
  exit 2
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
