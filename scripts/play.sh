#!/usr/bin/env bash
# Builds Zirp and starts it; options go to the game (scripts/play.sh --scale 1).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/check-build-folder.sh" "$root/build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRP_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target zirp -j "$(nproc)"
cd "$root/build/bin"
exec ./zirp "$@"
