#!/usr/bin/env bash
# The long soak: a million frames in every mode (or the count given), on the build's
# headless twin. Prints each mode's frames, games, moves and hints, and the peak memory.
#   tests/soak/soak.sh BUILD [FRAMES_PER_MODE] [SEED]
set -euo pipefail
build="$1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
exec "$build/bin/zirp_soak" "${2:-1000000}" "${3:-12}"
