#!/usr/bin/env bash
# The real game on an X display: Escape tapped on the menu in no time at all (down and
# up sent together) quits, five starts out of five, as a held Escape does.
# Usage: taps.sh BIN_FOLDER [SCREENSHOT_FOLDER]
set -euo pipefail

bin="$1"
shots="${2:-}"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-driver.sh"
require_display_and

start_work_folder "$bin"
cd "$work/current"
for run in 1 2 3 4 5; do
  "$work/program/zirp" &
  pid=$!
  dialog="$(wait_window 'Welcome to Zirp !')" || fail "no start-up dialog (run $run)"
  sleep 0.3
  press_in "$dialog" 324 186  # "Ok"
  wait_window Zirp >/dev/null || fail "no game window (run $run)"
  sleep 1.0
  [ "$run" = 1 ] && shot taps-menu
  xdotool key --delay 0 Escape
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "an Escape tap on the menu was lost (run $run)"
  wait_exit
done
echo "five Escape taps of no time, five quits"
