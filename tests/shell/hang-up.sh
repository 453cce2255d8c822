#!/usr/bin/env bash
# The real game told to end by a signal while it shows its menu: a hang-up (the
# terminal it was started from closed) saves as SIGTERM does; started
# under nohup, it keeps running through a hang-up.
# Usage: hang-up.sh BIN_FOLDER
set -euo pipefail

bin="$1"
shots=""
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-driver.sh"
require_display_and

start_work_folder "$bin"
cd "$work/current"

# Starts the game ($1: "ignore" to start it with hang-ups ignored, as nohup does),
# answers the dialog, and waits for the menu.
start_game() {
  rm -f "$work/program/prefs.raw" "$work/program/data/"{s60,s5mn,smil,srelx}
  if [ "${1:-}" = ignore ]; then
    (trap '' HUP; exec "$work/program/zirp") &
  else
    "$work/program/zirp" &
  fi
  pid=$!
  dialog="$(wait_window 'Welcome to Zirp !')" || fail "no start-up dialog"
  sleep 0.3
  key Return  # "Ok"
  wait_window Zirp >/dev/null || fail "no game window"
  sleep 1.0
}

expect_saved() {
  [ "$(stat -c %s "$work/program/prefs.raw" 2>/dev/null || echo none)" = 16 ] || fail "$1: prefs.raw not saved"
  for table in s60 s5mn smil srelx; do
    [ "$(stat -c %s "$work/program/data/$table" 2>/dev/null || echo none)" = 324 ] || fail "$1: $table not saved"
  done
}

for signal in HUP TERM; do
  start_game
  kill -"$signal" "$pid"
  wait_exit
  expect_saved "SIG$signal"
done

start_game ignore
kill -HUP "$pid"
sleep 1.0
kill -0 "$pid" 2>/dev/null || fail "a hang-up ended the game started under nohup"
kill -TERM "$pid"
wait_exit
expect_saved "SIGTERM after an ignored hang-up"
echo "hang-up passed"
