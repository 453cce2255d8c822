#!/usr/bin/env bash
# A game recorded by the real program on an X display and played back: the player
# (xdotool, moves read off the screen) makes moves, buys a hint, pauses and leaves
# with Escape; the game prints its line. The recording replayed as fast as the
# machine can, and at its own pace, prints the same line and ends the program.
# Usage: record-replay.sh BIN_FOLDER FIND_MOVE [SCREENSHOT_FOLDER]
set -euo pipefail

bin="$1"
find_move="$2"
shots="${3:-}"
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x11-driver.sh"
require_display_and import

start_work_folder "$bin"
press() { press_in "$game" "$1" "$2"; }

# One move read off the screen, with the exchange, the clear and the fall after it.
move() { board_move "$game" "$find_move" 1.2; }

cd "$work/current"
"$work/program/zirp" --record game.zrec >recorded.out &
pid=$!
dialog="$(wait_window 'Welcome to Zirp !')" || fail "no start-up dialog"
sleep 0.3
xdotool mousemove --window "$dialog" 324 186 && sleep 0.06 && xdotool mousedown 1 && sleep 0.08 && xdotool mouseup 1
game="$(wait_window Zirp)" || fail "no game window"
sleep 1.0
press 487 390  # play
sleep 1.0      # the spin into the game
moves=0
# Until two moves are made (a loaded machine may still be spinning the board in, or
# growing gems, for the first tries), at most about half a minute.
for _ in $(seq 1 60); do
  [ "$moves" -ge 2 ] && break
  move || sleep 0.3
done
press 223 451  # hint
key p
sleep 0.5
key p
for _ in 1 2 3; do move || sleep 0.2; done
shot 01-recorded
key Escape     # leaves the game: its end
sleep 1.5      # the spin back to the menu
key Escape     # and the program
wait_exit
echo "moves made: $moves"
[ "$moves" -ge 2 ] || fail "the scripted player found only $moves moves"
[ -s game.zrec ] || fail "no recording written"
! compgen -G "game.zrec*.tmp" >/dev/null || fail "a temporary file stayed"
[ "$(wc -l <recorded.out)" -eq 1 ] || fail "the recorded game printed: $(cat recorded.out)"
grep -qxE 'mode one-minute, difficulty 1, score [1-9][0-9]*, board [0-9a-f]{8}' recorded.out ||
  fail "the recorded game's line: $(cat recorded.out)"
echo "recorded: $(cat recorded.out), $(stat -c %s game.zrec) bytes"

# As fast as it goes: no dialog, no menu, the program ends with the replay.
start="$(date +%s%3N)"
timeout 120 "$work/program/zirp" --replay game.zrec --fast >fast.out || fail "the fast replay ended with $?"
echo "fast replay: $(($(date +%s%3N) - start)) ms"
diff recorded.out fast.out || fail "the fast replay's line differs"

# At the recorded pace, in the window; a look at it halfway.
"$work/program/zirp" --replay game.zrec >paced.out &
pid=$!
game="$(wait_window Zirp)" || fail "no replay window"
sleep 3
shot 02-replaying
for _ in $(seq 1 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
wait_exit
diff recorded.out paced.out || fail "the paced replay's line differs"
echo "record and replay passed"
