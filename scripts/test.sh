#!/usr/bin/env bash
# Builds Zirp twice (optimised with g++, and with the address and undefined-
# behaviour sanitizers with clang) and runs every test of both builds. Tests of
# the real window run under a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"

export SDL_AUDIODRIVER=dummy

run_suite() {
  local build="$1"
  # Headless tests set SDL's offscreen video driver themselves; the x11 ones
  # need the display that xvfb-run provides.
  xvfb-run -a -s '-screen 0 1024x768x24 -noreset' \
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" --timeout 600
}

# Tests on even where scripts/play.sh left the shared build folder without them.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRP_BUILD_TESTS=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
run_suite "$root/build"

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZIRP_SANITIZE=ON -DZIRP_BUILD_TESTS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build-sanitize" -j "$jobs"
# Leaks are reported for the game's own code; those inside the system's
# libraries (D-Bus, Mesa) are suppressed.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  run_suite "$root/build-sanitize"
