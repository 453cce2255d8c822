#!/usr/bin/env bash
# Two zirp.exe on one folder, told to close at the same moment, as a logout closes
# every window: both save without a failure box, and every file is whole.
# Usage: two-games.sh BUILD_FOLDER EXE_FOLDER
set -euo pipefail
shots=""
source "$(dirname "${BASH_SOURCE[0]}")/wine-driver.sh"
start_wine_test "$1" "$2"
kRounds=3
first=""
second=""
# Neither game outlives a failed round.
trap 'for game in $first $second; do kill "$game" 2>/dev/null || true; done; rm -rf "$work"' EXIT

# The visible windows named exactly $1, waiting until there are $2 of them.
wait_windows() {
  local ids=""
  for _ in $(seq 1 600); do
    ids="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)"
    [ "$(echo "$ids" | grep -c .)" -ge "$2" ] && { echo "$ids"; return 0; }
    sleep 0.05
  done
  return 1
}

for round in $(seq 1 "$kRounds"); do
  # One after the other through the dialog (the second's lies over the first's).
  for game in 1 2; do
    start_zirp_exe
    [ "$game" = 1 ] && first=$pid || second=$pid
    dialog="$(wait_window 'Welcome to Zirp !')" || fail "round $round: no start-up dialog for game $game"
    sleep 0.5
    key Return  # "Ok"
    wait_windows Zirp "$game" >/dev/null || fail "round $round: no window for game $game"
  done
  sleep 1.5
  # A close request to every window of both games at once.
  wine taskkill /im zirp.exe >/dev/null 2>&1 || true
  for game in "$first" "$second"; do
    pid=$game
    wait_exit
  done
  [ "$(stat -c %s "$work/program/prefs.raw")" = 16 ] || fail "round $round: prefs.raw is not whole"
  for table in s60 s5mn smil srelx; do
    [ "$(stat -c %s "$work/program/data/$table")" = 324 ] || fail "round $round: $table is not whole"
  done
  ls "$work/program" "$work/program/data" | grep -q '\.tmp$' && fail "round $round: a temporary file was left"
done
echo "two games passed"
