#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need; does nothing
# when they are all present.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libcairo2-dev libpng-dev zlib1g-dev libvorbis-dev
  libsdl2-dev libsdl2-mixer-dev
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-dev
  xvfb xauth xdotool x11-utils
  fonts-dejavu-core
)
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
