# Shared pieces of the scripts that run zirp.exe under Wine on an X display. Source
# it after setting `shots`; the prefix is made by wine-prefix.sh (the tests' fixture).
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-driver.sh"

# The Wine settings every test uses; $1 is the Windows build's folder.
wine_environment() {
  local folder
  folder="$(cd "$1" && pwd)"
  export WINEPREFIX="$folder/wine-prefix"
  export HOME="$folder/wine-home"   # ALSA reads its .asoundrc from here
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="  # no offer to install .NET or a browser engine
  mkdir -p "$HOME"
}

# A fresh folder in $work: $work/program holds zirp.exe from $1 with its data and
# without settings or high scores, $work/current is an empty current folder.
start_windows_work_folder() {
  local bin="$1"
  work="$(mktemp -d /tmp/zirp-wine-XXXXXX)"
  pid=""
  trap 'if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
  mkdir -p "$work/program" "$work/current"
  cp "$bin/zirp.exe" "$work/program/"
  cp -r "$bin/data" "$bin/resources" "$work/program/"
  rm -f "$work/program/prefs.raw" "$work/program/data/"{s60,s5mn,smil,srelx}
}

# Starts zirp.exe from $work/current; its process id goes to $pid.
start_zirp_exe() {
  (cd "$work/current" && exec wine "$work/program/zirp.exe") &
  pid=$!
}

# Wine draws the window's frame itself inside the X window: the client area of
# window $1, whose client size is $2 x $3, begins at (border_x, border_y).
client_origin() {
  local window="$1" width="$2" height="$3" outer_width outer_height
  outer_width="$(xwininfo -id "$window" | awk '/Width:/ {print $2}')"
  outer_height="$(xwininfo -id "$window" | awk '/Height:/ {print $2}')"
  border_x=$(((outer_width - width) / 2))
  border_y=$((outer_height - height - border_x))
}

# A press at (x, y) of the client area of window $1 (client_origin was called for it).
press_client() { press_in "$1" $(($2 + border_x)) $(($3 + border_y)); }

# Waits for the program to end; fails unless it exits with 0.
wait_exit() {
  local code=0
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "the game did not end"
  wait "$pid" || code=$?
  pid=""
  [ "$code" -eq 0 ] || fail "exit code $code"
}

bytes() { od -An -v -tu1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
