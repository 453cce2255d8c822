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

# The start of every Windows test: the display and tools, the Wine settings for the
# build folder $1, and a work folder with zirp.exe from folder $2 (start_work_folder).
start_wine_test() {
  require_display_and wine xwininfo
  wine_environment "$1"
  start_work_folder "$2" "$2/zirp.exe" zirp.exe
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
