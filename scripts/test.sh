#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, scenario and
# GUI tests (under a virtual X server), then the fuzz targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  ctest --output-on-failure -j"$(nproc)" --timeout 300
else
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" --timeout 300
fi
cd ..
if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh
fi
