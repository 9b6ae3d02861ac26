#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, scenario and
# GUI tests (under a virtual X server), then the same suite again in a second
# tree built with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer, then the fuzz targets for a bounded time.
#
# The sanitizer tree, to build and run by hand (any ctest there checks leaks,
# with the system libraries' leaks suppressed by tests/lsan.supp):
#   cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVB_SANITIZE=ON -DVB_BENCH=OFF
#   cmake --build build-san -j3
#   cd build-san && xvfb-run -a -s "-screen 0 1280x1024x24" ctest -j3 --timeout 300
set -euo pipefail
cd "$(dirname "$0")/.."

# The normal suite, then the sanitizer tree's, under one X server: the one
# already there, or one xvfb-run starts for this script called with --suites.
suites() {
  (cd build && ctest --output-on-failure --no-tests=error -j"$(nproc)" --timeout 300)
  cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVB_SANITIZE=ON -DVB_BENCH=OFF >/dev/null
  cmake --build build-san -j"$(nproc)"
  (cd build-san && ctest --output-on-failure --no-tests=error -j"$(nproc)" --timeout 300)
}
if [ "${1:-}" = --suites ]; then
  suites
  exit 0
fi

scripts/install-deps.sh --tests
scripts/build.sh
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  suites
else
  xvfb-run -a -s "-screen 0 1280x1024x24" scripts/test.sh --suites
fi
if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh
fi
