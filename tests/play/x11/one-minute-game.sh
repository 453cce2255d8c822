#!/usr/bin/env bash
# A whole one-minute game of the real program on an X display, played by a
# scripted player with xdotool: it reads the board off the screen and makes
# moves, buys a hint, pauses, lets the clock run out, types its name in the
# game-over overlay at 12 ms a key and finds it on the high-score page and in data/s60.
# PROGRAM is the game built with its countdown clock RATE times as fast (the
# frames keep their real pace), so the game's minute lasts 60 / RATE seconds.
# Usage: one-minute-game.sh BIN_FOLDER PROGRAM RATE FIND_MOVE [SCREENSHOT_FOLDER]
set -euo pipefail

bin="$1"
program="$2"
rate="$3"
find_move="$4"
shots="${5:-}"
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x11-driver.sh"
require_display_and import

start_work_folder "$bin" "$program"
# Volume 100, one minute, hard (third place: 10 points), the one-minute table.
printf '\x64\0\0\0\0\0\0\0\x02\0\0\0\0\0\0\0' >"$work/program/prefs.raw"

# A press at (x, y) of the game's window.
press() { press_in "$game" "$1" "$2"; }

now_ms() { date +%s%3N; }

# One move read off the screen (the exchange just started); false when none was seen.
move() { board_move "$game" "$find_move" 0.3; }

# The name-entry overlay's empty name field, fully grown in: three points along it
# in its own light lavender, which no gem shows at all three.
name_field_shown() {
  local x rgb r g b
  for x in 245 338 430; do
    rgb="$(import -window "$game" -crop "1x1+$x+319" -depth 8 rgb:- 2>/dev/null | od -An -tu1)" || return 1
    read -r r g b <<<"$rgb"
    [ -n "$b" ] && [ $((r - 222)) -ge -12 ] && [ $((r - 222)) -le 12 ] && [ $((g - 215)) -ge -12 ] &&
      [ $((g - 215)) -le 12 ] && [ "$b" -ge 234 ] || return 1
  done
}

cd "$work/current"
"$work/program/zirp" &
pid=$!
dialog="$(wait_window 'Welcome to Zirp !')" || fail "no start-up dialog"
sleep 0.3
xdotool mousemove --window "$dialog" 324 186 && sleep 0.06 && xdotool mousedown 1 && sleep 0.08 && xdotool mouseup 1
game="$(wait_window Zirp)" || fail "no game window"
sleep 1.0

press 487 390  # play
sleep 1.0      # the spin into the game
start="$(now_ms)"
paused_ms=0
moves=0
shot 01-start

# Milliseconds of the game's clock since play began, paused time not counted.
played_ms() { echo $(((($(now_ms) - start - paused_ms)) * rate)); }

while [ "$(played_ms)" -lt 15000 ]; do move || sleep 0.1; done
press 223 451  # hint
sleep 0.4
shot 02-hint
key p
pause_from="$(now_ms)"
sleep 0.5
shot 03-pause
sleep 2.5
key p
paused_ms=$(($(now_ms) - pause_from))
while [ "$(played_ms)" -lt 40000 ]; do move || sleep 0.1; done
shot 04-play
while [ "$(played_ms)" -lt 57000 ]; do move || sleep 0.1; done
xdotool mousemove --window "$game" 600 420
# The 61st second of play ends the game; the overlay grows in for 51 frames,
# which keep their real pace.
while [ "$(played_ms)" -lt 61000 ]; do sleep 0.1; done
# The game's clock may have started later than this script's (a slow spin into the
# game on a loaded machine): the name is typed once the name field is on screen.
for _ in $(seq 1 150); do
  name_field_shown && break
  sleep 0.2
done
name_field_shown || fail "no name entry on screen after the game's end"
sleep 0.3
shot 05-over
# Typed at 12 ms a key, faster than the frames come: every key must still arrive.
xdotool type --delay 12 "Dora Tester"
sleep 0.3
shot 06-name
key Return
sleep 1.0
shot 07-confirmed
key Escape
sleep 1.5  # the spin back to the menu
press 450 233  # high scores
press 136 127  # the one-minute table
sleep 0.3
shot 08-scores
press 440 290  # quit
for _ in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "the game did not end"
wait "$pid" || fail "exit code $?"
pid=""

echo "moves made: $moves"
[ "$moves" -ge 3 ] || fail "the scripted player found only $moves moves"
table="$work/program/data/s60"
[ "$(stat -c %s "$table")" -eq 324 ] || fail "s60 is not 324 bytes"
# Hard is entries 6..8: bytes 216..323.
tail -c 108 "$table" | grep -aq 'dora tester' ||
  fail "the typed name is not among the hard places: $(tail -c 108 "$table" | tr -c '[:print:]' ' ')"
echo "one-minute game passed"
