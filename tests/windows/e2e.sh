#!/usr/bin/env bash
# zirp.exe under Wine and the Linux build played the same way: the dialog's "Ok",
# the options' volume, the setup page, a game left with Escape, quit. The files each
# writes (prefs.raw, fullscreen.stt, the four high-score tables) must be the same
# byte for byte, and zirp.exe, drawing on the CPU, never loads opengl32.dll.
# Usage: e2e.sh BUILD_FOLDER EXE_FOLDER LINUX_BIN_FOLDER [SCREENSHOT_FOLDER]
set -euo pipefail
shots="${4:-}"
source "$(dirname "${BASH_SOURCE[0]}")/wine-driver.sh"
[ -x "$3/zirp" ] || { echo "FAIL: no Linux build in $3"; exit 1; }
start_wine_test "$1" "$2"
copy_program "$3" "$3/zirp" "$work/linux/program"
mkdir -p "$work/linux/current"

# One session; $1 names it for the screenshots.
play_session() {
  local name="$1"
  dialog="$(wait_window 'Welcome to Zirp !')" || fail "$name: no start-up dialog"
  client_origin "$dialog" 376 212
  sleep 0.5
  shot "$name-01-dialog"
  press_client "$dialog" 324 186  # "Ok"
  game="$(wait_window Zirp)" || fail "$name: no game window"
  client_origin "$game" 640 480
  sleep 1.5
  shot "$name-02-menu"
  if [ "$name" = windows ]; then expect_no_opengl "$pid"; fi
  press_client "$game" 450 204  # options
  press_client "$game" 180 277  # volume: slider position 50, volume 60
  press_client "$game" 450 148  # setup
  press_client "$game" 200 210  # five minutes
  press_client "$game" 320 372  # hard
  press_client "$game" 487 390  # play
  sleep 2
  shot "$name-03-board"
  key Escape  # leaves the game
  sleep 2
  shot "$name-04-back"
  press_client "$game" 440 290  # quit
  wait_exit
}

# The game draws on the CPU by default, so zirp.exe never maps opengl32.dll (Wine
# maps a process's DLLs as files); the DLL its presents go through shows the list is read.
expect_no_opengl() {
  local dlls
  dlls="$(grep -oiE '[^/ ]*(opengl32|gdi32)\.(dll|so)' "/proc/$1/maps" | sort -u || true)"
  grep -qi '^gdi32\.dll$' <<<"$dlls" || fail "no gdi32.dll among zirp.exe's mappings"
  if grep -qi opengl32 <<<"$dlls"; then fail "zirp.exe loaded opengl32 while drawing on the CPU"; fi
}

(cd "$work/linux/current" && exec "$work/linux/program/zirp") &
pid=$!
play_session linux

start_zirp_exe
play_session windows

[ "$(bytes "$work/program/prefs.raw" | cut -d' ' -f1)" = "60" ] || fail "the volume was not set: $(bytes "$work/program/prefs.raw")"
compare() {
  [ -f "$1" ] || fail "no $1"
  cmp "$1" "$2" || fail "$(basename "$1") differs: Linux $(bytes "$2"), Windows $(bytes "$1")"
}
compare "$work/program/prefs.raw" "$work/linux/program/prefs.raw"
compare "$work/current/fullscreen.stt" "$work/linux/current/fullscreen.stt"
for table in s60 s5mn smil srelx; do
  compare "$work/program/data/$table" "$work/linux/program/data/$table"
done
ls "$work/program" "$work/program/data" | grep -q '\.tmp$\|\.new$' && fail "a temporary file was left"
echo "e2e passed"
