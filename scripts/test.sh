#!/usr/bin/env bash
# Builds Zirp twice (optimised with g++, and with the address and undefined-
# behaviour sanitizers with clang) and runs every test of both builds. Each test
# declares its own environment (cmake/ZirpTests.cmake); the tests of the real
# window start a virtual X server each. Then builds the browser page and plays it
# in headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" --test --web
"$root/scripts/check-build-folder.sh" "$root/build" "$root/build-sanitize"
# The cores this process may use: nproc counts only those that taskset allows.
jobs="$(nproc)"

run_suite() {
  ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs"
}

# Tests on even where scripts/play.sh left the shared build folder without them.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRP_BUILD_TESTS=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
run_suite "$root/build"

# The page, its art from the build above, played against that build's frames.
ZIRP_WEB_HOST="$root/build" ZIRP_JOBS="$jobs" "$root/scripts/build-web.sh"
python3 "$root/tests/web/page_test.py" "$root/build-web/zirp-web" "$root/build/bin/zirp_find_move" \
  "$root/build/bin/zirp_menu_frame" "$root/build/web-shots"

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZIRP_SANITIZE=ON -DZIRP_BUILD_TESTS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build-sanitize" -j "$jobs"
run_suite "$root/build-sanitize"
