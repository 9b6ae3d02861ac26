#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/fuzz_*.cpp) with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/ and runs each
# for a bounded time on its seeds (tests/fuzz/corpus/<name>/). Exits non-zero
# when a target crashes, leaks, hangs or allocates too much; the input that did
# it is left in build-fuzz/artifacts/.
#   FUZZ_SECONDS  time per target (default 20)
#   FUZZ_ONLY     run only the target with this name (e.g. encoding)
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang is not installed; fuzzing skipped"
  exit 0
fi
seconds="${FUZZ_SECONDS:-20}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVB_FUZZ=ON -DVB_SANITIZE=ON -DVB_TESTS=ON -DVB_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets

mkdir -p build-fuzz/artifacts build-fuzz/corpus
status=0
shopt -s nullglob
for bin in build-fuzz/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name="$(basename "$bin")"
  name="${name#fuzz_}"
  if [ -n "${FUZZ_ONLY:-}" ] && [ "$FUZZ_ONLY" != "$name" ]; then continue; fi
  # New inputs go to a working corpus in the build tree; the seeds stay as they are.
  work="build-fuzz/corpus/$name"
  mkdir -p "$work"
  dirs=("$work")
  [ -d "tests/fuzz/corpus/$name" ] && dirs+=("tests/fuzz/corpus/$name")
  echo "fuzz.sh: $name for ${seconds}s"
  if ! ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
       UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
       "$bin" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=256 -timeout=10 \
       -print_final_stats=0 -artifact_prefix="build-fuzz/artifacts/$name-" "${dirs[@]}" \
       >"build-fuzz/$name.log" 2>&1; then
    echo "fuzz.sh: $name FAILED (log: build-fuzz/$name.log)"
    tail -n 40 "build-fuzz/$name.log"
    status=1
  else
    tail -n 1 "build-fuzz/$name.log"
  fi
done
exit $status
