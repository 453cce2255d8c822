#!/usr/bin/env bash
# The real game with a message box over its window, by PART:
#   link  under a window manager, a credits link that no handler opens: the box it
#         brings comes while the game's window has the pointer, a click on its OK
#         closes it, and the game ends as a link ends it;
#   play  the same for a broken picture of the play screen, boxed as Play is pressed.
# And with a broken picture, so that a message box comes up as the menu loads:
#   quit  SIGTERM to the game (a logout): the game ends with 0 and saves its settings,
#         and the box's window and every process of it are gone;
#   kill  SIGKILL to the game: the box's window, the game's and the box's processes go;
#   ok    the player presses OK: the box goes and the game carries on until told to quit.
# Usage: message-box.sh BIN_FOLDER PART [SCREENSHOT_FOLDER]
set -euo pipefail

bin="$1"
part="$2"
shots="${3:-}"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-driver.sh"
require_display_and xwininfo pgrep

# A failure says what the game wrote too.
fail() {
  echo "FAIL: $*"
  [ -s "${work:-}/stderr" ] && sed 's/^/game: /' "$work/stderr"
  exit 1
}

start_work_folder "$bin"
cd "$work/current"

# The second box's title is the picture's path: it must come out byte for byte, with
# nothing run by a shell or read as a format.
program="$work/odd %s %n \$(touch ran) 'q\""
mv "$work/program" "$program"
case "$part" in link | play) ;; *) printf 'not a picture' >"$program/data/credits.tga" ;; esac
box_name="Picture header is incomplete"
kWaitSteps=1200  # 60 s in steps of 0.05 s: generous on a loaded machine

# True while a window of that exact name is on the screen.
window_shown() { xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# The process and all its descendants, one id a line.
process_tree() {
  echo "$1"
  local child
  for child in $(pgrep -P "$1" || true); do process_tree "$child"; done
}

# True while one of the processes given is alive (a zombie or a new process that
# took the id over counts as gone).
any_alive() {
  local process state
  for process in "$@"; do
    state="$(awk '{print $3}' "/proc/$process/stat" 2>/dev/null || true)"
    if [ -n "$state" ] && [ "$state" != Z ] && tr '\0' ' ' <"/proc/$process/cmdline" 2>/dev/null | grep -q zirp; then
      return 0
    fi
  done
  return 1
}

# Waits for the game to end, fails unless it ends with 0.
wait_end() {
  for _ in $(seq 1 "$kWaitSteps"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "$1"
  wait_exit
}

# Waits (bounded) until the command fails; fails the test with $1 if it never does.
wait_until_not() {
  local message="$1"
  shift
  for _ in $(seq 1 "$kWaitSteps"); do
    "$@" || return 0
    sleep 0.05
  done
  fail "$message"
}

# Waits (bounded) for the game's box named $1.
wait_shown() {
  for _ in $(seq 1 "$kWaitSteps"); do
    window_shown "$1" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its box $1 came"
    sleep 0.05
  done
  fail "no box $1"
}

# Presses OK, centred near the foot of the box named $1, and waits for the box to go.
press_ok() {
  local box width height
  box="$(xwininfo -name "$1" | awk '/Window id:/ {print $4}')"
  read -r width height < <(xwininfo -id "$box" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  press_in "$box" $((width / 2)) $((height - 27))
  wait_until_not "OK did not close the box $1" window_shown "$1"
}

# A box of the game named exactly $1 other than the game's window (a box may be
# titled Zirp too).
box_over_game() {
  local window
  for window in $(xwininfo -root -tree | awk -v name="\"$1\":" 'index($0, name) {print $1}'); do
    [ "$((window))" = "$game" ] && continue
    xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$window"; return 0; }
  done
  return 1
}

# Clicks OK of the game's box named $2 and waits for it to go; $1 names the shots.
click_box_ok() {
  local box="" width height
  for _ in $(seq 1 1200); do
    box="$(box_over_game "$2" || true)"
    [ -n "$box" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its box came"
    sleep 0.05
  done
  [ -n "$box" ] || fail "no box over the game"
  sleep 0.5  # the box's processes are all there once its window is
  shot "box-$1"
  # The next box may get the window id of the last: the box's end is its processes'.
  local processes=($(process_tree "$pid" | tail -n +2))
  read -r width height < <(xwininfo -id "$box" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  press_in "$box" $((width / 2)) $((height - 27))
  for _ in $(seq 1 100); do
    any_alive "${processes[@]}" || return 0
    sleep 0.05
  done
  shot "box-$1-after-ok"
  fail "a click on OK did not close the box ($1)"
}

if [ "$part" = link ] || [ "$part" = play ]; then
  require_display_and openbox xprop
  openbox >"$work/openbox.log" 2>&1 &
  manager=$!
  trap 'kill "$manager" 2>/dev/null || true; if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.05; done
  # No handler on this desktop opens anything.
  mkdir -p "$work/no-handler"
  printf '#!/bin/sh\nexit 3\n' >"$work/no-handler/xdg-open"
  chmod +x "$work/no-handler/xdg-open"
  [ "$part" = play ] && printf 'not a picture' >"$program/data/ingame.tga"
  PATH="$work/no-handler:$PATH" "$program/zirp" 2>"$work/stderr" &
  pid=$!
  dialog="$(wait_window 'Welcome to Zirp !')" || fail "no start-up dialog"
  sleep 0.3
  press_in "$dialog" 324 186  # "Ok"
  game="$(wait_window Zirp)" || fail "no game window"
  sleep 1.0
  if [ "$part" = link ]; then
    press_in "$game" 450 260  # credits
    press_in "$game" 252 357  # the maker's web page
    click_box_ok link Zirp
  else
    press_in "$game" 487 390  # play
    click_box_ok play-first "Picture header is incomplete"
    click_box_ok play-second "$program/data/ingame.tga"  # the broken picture makes two boxes
  fi
  if [ "$part" = link ]; then
    wait_exit  # a credits link ends the game once its box is closed
  else
    sleep 0.5
    shot "$part-after-boxes"
    kill -0 "$pid" 2>/dev/null || fail "the game ended when its boxes were closed"
    kill -TERM "$pid"
    wait_exit
  fi
  echo "message box $part passed"
  exit 0
fi

"$program/zirp" 2>"$work/stderr" &
pid=$!
dialog="$(wait_window 'Welcome to Zirp !')" || fail "no start-up dialog"
sleep 0.3
press_in "$dialog" 324 186  # "Ok"
wait_shown "$box_name"
sleep 0.5  # the box's processes are all there once its window is
box_processes=($(process_tree "$pid" | tail -n +2))
[ "${#box_processes[@]}" -gt 0 ] || fail "the box has no process of its own"
# Whatever the outcome, no process of this run stays behind.
trap 'for p in "$pid" "${box_processes[@]}"; do any_alive "$p" && kill -KILL "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
shot "box-$part"

case "$part" in
  quit)
    kill -TERM "$pid"
    wait_end "the game did not end on SIGTERM while its box was up"
    [ "$(stat -c %s "$program/prefs.raw" 2>/dev/null || echo none)" = 16 ] || fail "prefs.raw not saved"
    window_shown "$box_name" && fail "the box stayed after the game ended"
    any_alive "${box_processes[@]}" && fail "a process of the box outlived the game"
    ;;
  kill)
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    wait_until_not "the box stayed after the game was killed" window_shown "$box_name"
    wait_until_not "the dead game's window stayed" window_shown Zirp
    wait_until_not "a process of the box outlived the game" any_alive "${box_processes[@]}"
    ;;
  ok)
    # The broken picture makes two boxes, one after the other.
    press_ok "$box_name"
    wait_until_not "a process of the first box stayed after OK" any_alive "${box_processes[@]}"
    second_name="$program/data/credits.tga"
    wait_shown "$second_name"
    shot box-ok-second
    press_ok "$second_name"
    sleep 1.0
    shot ok-menu
    kill -0 "$pid" 2>/dev/null || fail "the game ended when its boxes were closed"
    window_shown Zirp || fail "no game window after the boxes"
    kill -TERM "$pid"  # the game is back in its loop: a quit ends it as usual
    wait_end "the game did not end on SIGTERM after its boxes"
    [ "$(stat -c %s "$program/prefs.raw" 2>/dev/null || echo none)" = 16 ] || fail "prefs.raw not saved"
    ;;
  *) fail "no part $part" ;;
esac
[ -z "$(find "$work" -name ran)" ] || fail "a box's text was run by a shell"
echo "message box $part passed"
