#!/usr/bin/env bash
# The start-up dialog of zirp.exe under Wine, answered four ways: Return (Ok, a
# window), the check box then "Ok" (full screen), Space on the box then "Quit",
# and the window's close (Alt+F4) after an Escape that must do nothing.
# fullscreen.stt tells each answer.
# Usage: dialog.sh BUILD_FOLDER EXE_FOLDER
set -euo pipefail
shots=""
source "$(dirname "${BASH_SOURCE[0]}")/wine-driver.sh"
start_wine_test "$1" "$2"
stt="$work/current/fullscreen.stt"

open_dialog() {
  start_zirp_exe
  dialog="$(wait_window 'Welcome to Zirp !')" || fail "no start-up dialog"
  client_origin "$dialog" 376 212
  sleep 0.5
}

window_width() { xwininfo -id "$1" | awk '/Width:/ {print $2}'; }
screen_width() { xwininfo -root | awk '/Width:/ {print $2}'; }

# --- Return presses "Ok": the game opens in a window --------------------------------
open_dialog
key Return
game="$(wait_window Zirp)" || fail "no game window after Return"
[ "$(window_width "$game")" -lt "$(screen_width)" ] || fail "Return started full screen"
sleep 1
xdotool key --delay 0 Escape  # on the menu: ends the program, tapped in no time at all
wait_exit
[ "$(bytes "$stt")" = "1" ] || fail "windowed play not kept: $(bytes "$stt")"

# --- The check box, then "Ok": full screen ----------------------------------------------
open_dialog
press_client "$dialog" 200 132  # "Play Full Screen"
press_client "$dialog" 324 186  # "Ok"
game="$(wait_window Zirp)" || fail "no game window in full screen"
[ "$(window_width "$game")" -eq "$(screen_width)" ] || fail "the full-screen window is $(window_width "$game") wide"
sleep 1
# F11 makes a window of it and the full screen again, each choice kept.
key F11
sleep 1
game="$(wait_window Zirp)" || fail "no game window after F11"
[ "$(window_width "$game")" -lt "$(screen_width)" ] || fail "F11 kept the full screen"
[ "$(bytes "$stt")" = "1" ] || fail "the window chosen by F11 not kept: $(bytes "$stt")"
key F11
sleep 1
game="$(wait_window Zirp)" || fail "no game window after the second F11"
[ "$(window_width "$game")" -eq "$(screen_width)" ] || fail "F11 did not bring the full screen back"
key Escape
wait_exit
[ "$(bytes "$stt")" = "0" ] || fail "full screen not kept: $(bytes "$stt")"

# --- "Quit": the program ends without a game window; the choice read is kept ------------
open_dialog
key space  # the box has the focus: it changes, but only "Ok" takes it
# The button under the pointer lights up, as a native one does.
xdotool mousemove --window "$dialog" $((5 + border_x)) $((5 + border_y))
sleep 0.5
import -window "$dialog" "$work/dialog-away.png"
xdotool mousemove --window "$dialog" $((228 + border_x)) $((186 + border_y))
sleep 0.5
import -window "$dialog" "$work/dialog-hover.png"
lit="$(compare -metric AE "$work/dialog-away.png" "$work/dialog-hover.png" null: 2>&1 || true)"
[ "${lit%% *}" -gt 500 ] || fail "the button under the pointer does not light up ($lit pixels)"
press_client "$dialog" 228 186  # "Quit"
wait_exit
[ "$(bytes "$stt")" = "0" ] || fail "Quit changed fullscreen.stt: $(bytes "$stt")"

# --- Escape does nothing; the window's close counts as "Quit" ------------------------------
open_dialog
key Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "Escape closed the dialog"
xdotool search --onlyvisible --name '^Welcome to Zirp !$' >/dev/null || fail "Escape hid the dialog"
key alt+F4
wait_exit
[ "$(bytes "$stt")" = "0" ] || fail "closing the dialog changed fullscreen.stt: $(bytes "$stt")"

echo "dialog passed"
