#!/usr/bin/env bash
# Installs what the game needs and is missing, builds the game and keblocker
# with their run-time files (no tests, no benchmarks) and starts the game.
# A run-time file the player changed in build/bin stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The game target brings its run-time files along.
cmake --build build -j"$(nproc)" --target vaxobrisko keblocker
exec build/bin/vaxobrisko "$@"
