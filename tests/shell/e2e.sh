#!/usr/bin/env bash
# The real game on an X display, played with xdotool the way a player would.
# PART "session": the start-up dialog, every menu page, a game with moves and a
# pause, the high-score page, quit. PART "dialog": a start that quits from the
# dialog, a second that answers the dialog from the keyboard and plays full
# screen with OpenGL, and a third that tabs to "Quit". The two parts need no X server in
# common, so they run as two tests side by side.
# Usage: e2e.sh BIN_FOLDER PART [SCREENSHOT_FOLDER]
set -euo pipefail

bin="$1"
part="$2"
shots="${3:-}"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-driver.sh"
require_display_and xwininfo

start_work_folder "$bin"
cd "$work/current"

# Presses at (x, y) of window $1.
press() { press_in "$@"; }

# A whole session: every page, a game, the files written at shutdown.
run_session() {
  "$work/program/zirp" &
  pid=$!
  dialog="$(wait_window 'Welcome to Zirp !')" || fail "no start-up dialog"
  sleep 0.3
  shot 01-dialog
  press "$dialog" 324 186  # "Ok"
  game="$(wait_window Zirp)" || fail "no game window"
  sleep 1.0
  shot 02-menu

  press "$game" 450 176  # how to play
  shot 03-panel
  press "$game" 450 204  # options
  press "$game" 180 277  # volume: slider position 50, volume 60
  shot 04-options
  press "$game" 450 260  # credits
  shot 05-credits
  press "$game" 450 233  # high scores
  press "$game" 250 127  # the million race's table
  shot 06-scores
  press "$game" 450 148  # setup
  press "$game" 200 210  # five minutes
  press "$game" 320 372  # hard
  shot 07-setup

  press "$game" 487 390  # play
  sleep 1.5
  shot 08-game
  # Drawn and shown on the CPU by default: no GL library or driver in the process.
  loaded="$(gl_libraries "$pid")"
  [ -z "$loaded" ] || fail "GL loaded in software mode: $loaded"
  # Moves: pairs of neighbouring gems across the board; some of them make runs.
  for row in 0 2 4 6; do
    for column in 0 3 6 9; do
      x=$((71 + 42 * column + 21))
      y=$((90 + 42 * row + 21))
      press "$game" "$x" "$y"
      press "$game" $((x + 42)) "$y"
      press "$game" "$x" $((y + 42))
    done
  done
  shot 09-moves
  key p
  shot 10-pause
  key p
  sleep 0.3
  press "$game" 300 450  # leave
  sleep 1.5
  shot 11-back
  press "$game" 450 233  # high scores
  shot 12-scores
  press "$game" 440 290  # quit
  wait_exit

  prefs="$work/program/prefs.raw"
  [ -f "$prefs" ] || fail "no prefs.raw"
  [ "$(stat -c %s "$prefs")" -eq 16 ] || fail "prefs.raw is $(stat -c %s "$prefs") bytes"
  # volume 60, mode 1, difficulty 2, table 2
  [ "$(bytes "$prefs")" = "60 0 0 0 1 0 0 0 2 0 0 0 2 0 0 0" ] || fail "prefs.raw holds $(bytes "$prefs")"
  [ "$(bytes "$work/current/fullscreen.stt")" = "1" ] || fail "fullscreen.stt holds $(bytes "$work/current/fullscreen.stt")"
  for table in s60 s5mn smil srelx; do
    file="$work/program/data/$table"
    [ -f "$file" ] || fail "no $table"
    [ "$(stat -c %s "$file")" -eq 324 ] || fail "$table is $(stat -c %s "$file") bytes"
  done
  if ls "$work/program" "$work/program/data" | grep -q '\.tmp$'; then fail "a temporary file was left"; fi
}

# Three starts that end in or pass through the dialog.
run_dialog() {
  # "Quit" in the dialog writes fullscreen.stt and nothing else, with the settings
  # and the tables of an earlier run beside the program.
  printf '\x3c\0\0\0\x01\0\0\0\x02\0\0\0\x02\0\0\0' >"$work/program/prefs.raw"
  for table in s60 s5mn smil srelx; do head -c 324 /dev/zero >"$work/program/data/$table"; done
  touch "$work/marker"
  sleep 1.1  # file times below this second count as older than the marker
  "$work/program/zirp" &
  pid=$!
  dialog="$(wait_window 'Welcome to Zirp !')" || fail "no start-up dialog on the quitting run"
  sleep 0.3
  # A button lights up under the pointer and looks pressed while the button is down.
  if command -v compare >/dev/null; then
    xdotool mousemove --window "$dialog" 5 5
    sleep 0.3
    import -window "$dialog" "$work/dialog-away.png"
    xdotool mousemove --window "$dialog" 228 186
    sleep 0.3
    import -window "$dialog" "$work/dialog-hover.png"
    xdotool mousedown 1
    sleep 0.3
    import -window "$dialog" "$work/dialog-pressed.png"
    xdotool mouseup 1
    hovered="$(compare -metric AE "$work/dialog-away.png" "$work/dialog-hover.png" null: 2>&1 || true)"
    pressed="$(compare -metric AE "$work/dialog-hover.png" "$work/dialog-pressed.png" null: 2>&1 || true)"
    [ "${hovered%% *}" -gt 500 ] || fail "the button under the pointer does not light up ($hovered pixels)"
    [ "${pressed%% *}" -gt 500 ] || fail "the pressed button looks as the lit one ($pressed pixels)"
    wait_exit
  else
    press "$dialog" 228 186  # "Quit"
  fi
  [ -z "$pid" ] || wait_exit
  [ "$(bytes "$work/current/fullscreen.stt")" = "1" ] || fail "fullscreen.stt not written on quit"
  changed="$(find "$work/program" "$work/current" -newer "$work/marker" -type f | grep -v '/fullscreen.stt$' || true)"
  [ -z "$changed" ] || fail "written on quit: $changed"

  # The dialog from the keyboard, then full screen.
  "$work/program/zirp" --renderer gl &
  pid=$!
  dialog="$(wait_window 'Welcome to Zirp !')" || fail "no start-up dialog on the keyboard run"
  sleep 0.3
  key Escape  # does nothing
  kill -0 "$pid" 2>/dev/null || fail "Escape closed the dialog"
  key space   # the box has the focus: play full screen
  key Return  # "Ok"
  game="$(wait_window Zirp)" || fail "no game window in full screen"
  sleep 1.0
  shot 13-full-screen
  [ -n "$(gl_libraries "$pid")" ] || fail "--renderer gl loaded no GL driver"
  # F11 makes a window of it, Alt+Enter the full screen again; each choice is kept.
  window_width() { xwininfo -id "$game" | awk '/Width:/ {print $2}'; }
  [ "$(window_width)" = 1024 ] || fail "the full screen is $(window_width) pixels wide"
  key F11
  sleep 1.0
  shot 14-windowed-by-f11
  [ "$(window_width)" = 640 ] || fail "F11 left a window $(window_width) pixels wide"
  [ "$(bytes "$work/current/fullscreen.stt")" = "1" ] || fail "the window chosen by F11 not kept"
  xdotool keydown alt
  key Return
  xdotool keyup alt
  sleep 1.0
  [ "$(window_width)" = 1024 ] || fail "Alt+Enter left a window $(window_width) pixels wide"
  key Escape  # on the menu: ends the program
  wait_exit
  [ "$(bytes "$work/current/fullscreen.stt")" = "0" ] || fail "full screen not kept: $(bytes "$work/current/fullscreen.stt")"

  # Tab walks from the box past "Ok" to "Quit", and Space presses it.
  "$work/program/zirp" &
  pid=$!
  dialog="$(wait_window 'Welcome to Zirp !')" || fail "no start-up dialog on the tabbing run"
  sleep 0.3
  key Tab
  key Tab
  key space
  wait_exit
  [ "$(bytes "$work/current/fullscreen.stt")" = "0" ] || fail "quit from the keyboard changed fullscreen.stt"
}

case "$part" in
  session) run_session ;;
  dialog) run_dialog ;;
  *) fail "no part $part" ;;
esac
echo "e2e $part passed"
