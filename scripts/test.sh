#!/usr/bin/env bash
# Builds Zirp twice (optimised with g++, and with the address and undefined-
# behaviour sanitizers with clang) and runs every test of both builds, then
# cross-builds the Windows zirp.exe and runs its tests under Wine. Each test
# declares its own environment (cmake/ZirpTests.cmake); the tests of the real
# window start a virtual X server each. Then builds the browser page and plays it
# in headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" --test --web --windows
# What the work tree held before the run: the run itself must add nothing to it.
tree_before="$(git -C "$root" status --porcelain --untracked-files=all 2>/dev/null || true)"
"$root/scripts/check-build-folder.sh" "$root/build" "$root/build-sanitize" "$root/build-win"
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

# The Windows build, on the art of the first build. Its tests share one Wine
# prefix and one virtual X server, and run one at a time.
cmake -S "$root" -B "$root/build-win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DZIRP_HOST_BIN_DIR="$root/build/bin" -DZIRP_BUILD_TESTS=ON >/dev/null
cmake --build "$root/build-win" -j "$jobs"
xvfb-run -a -s '-screen 0 1024x768x24 -noreset' \
  ctest --test-dir "$root/build-win" --output-on-failure --no-tests=error --timeout 300

# Everything the builds and tests write goes to the build folders or the system's
# temporary folder; anything new in the work tree is a test that forgot that.
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  tree_after="$(git -C "$root" status --porcelain --untracked-files=all)"
  if [ "$tree_after" != "$tree_before" ]; then
    echo "The test run changed the work tree:" >&2
    diff <(echo "$tree_before") <(echo "$tree_after") >&2 || true
    exit 1
  fi
fi
