#!/usr/bin/env bash
# The real program with no display at all: it must say so and end at once with a
# failure status, not wait unseen behind a dialog that nobody can see.
set -uo pipefail
game="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$game" >"$scratch/out" 2>"$scratch/err"
status=$?
cat "$scratch/err"
if [ "$status" -eq 124 ]; then echo "still running after 30 s"; exit 1; fi
if [ "$status" -eq 0 ]; then echo "ended with status 0"; exit 1; fi
grep -qx "Zirp needs a graphical display (no X11 or Wayland display was found)" "$scratch/err" ||
  { echo "no word about the display"; exit 1; }
[ -z "$(ls -A "$scratch" | grep -vx -e out -e err)" ] || { echo "files were written:"; ls "$scratch"; exit 1; }
