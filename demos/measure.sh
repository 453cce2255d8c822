#!/usr/bin/env bash
# Measures the real game on an X display (not a test): launch to the dialog's
# window mapped, "Ok" to the first menu frame, CPU use idle on the menu and in a
# game left alone, peak resident memory. Prints each run and the medians.
# Usage (under xvfb-run): measure.sh BIN_FOLDER [RUNS]
set -euo pipefail

bin="$1"
runs="${2:-5}"
probe="$bin/zirp_xprobe"
[ -x "$probe" ] || { echo "zirp_xprobe missing"; exit 1; }
export SDL_AUDIODRIVER=dummy
ticks="$(getconf CLK_TCK)"

work="$(mktemp -d /tmp/zirp-measure-XXXXXX)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Percent of one core used by process $1 over $2 seconds.
cpu_percent() {
  local before after
  before="$(cpu_ticks "$1")"
  sleep "$2"
  after="$(cpu_ticks "$1")"
  echo "scale=2; 100 * ($after - $before) / ($ticks * $2)" | bc
}
press() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.08
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
  sleep 0.12
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

: >"$work/launch" >"$work/menu" >"$work/cpumenu" >"$work/cpugame" >"$work/rss"
for run in $(seq 1 "$runs"); do
  rm -rf "$work/program" "$work/current"
  mkdir -p "$work/program" "$work/current"
  cp -r "$bin/zirp" "$bin/data" "$bin/resources" "$work/program/"
  cd "$work/current"

  start="$(date +%s.%N)"
  "$work/program/zirp" &
  pid=$!
  mapped="$("$probe" window 'Welcome to Zirp !' 20000)"
  dialog="$(xdotool search --name '^Welcome to Zirp !$' | head -n 1)"
  sleep 0.5
  xdotool mousemove --window "$dialog" 324 186
  xdotool mousedown 1
  sleep 0.1
  # The menu's first frame: the first pixel outside the loading picture that is not black.
  "$probe" pixel Zirp 450 150 20000 >"$work/first" &
  watcher=$!
  ok="$(date +%s.%N)"
  xdotool mouseup 1
  wait "$watcher"
  first="$(cat "$work/first")"
  game="$(xdotool search --name '^Zirp$' | head -n 1)"

  sleep 2
  cpu_menu="$(cpu_percent "$pid" 10)"
  press "$game" 487 390  # play
  sleep 3
  cpu_game="$(cpu_percent "$pid" 10)"
  rss="$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
  press "$game" 300 450  # leave
  sleep 1.5
  press "$game" 440 290  # quit
  wait "$pid" || true
  pid=""

  launch_s="$(echo "$mapped - $start" | bc)"
  menu_s="$(echo "$first - $ok" | bc)"
  echo "run $run: launch to dialog ${launch_s} s, Ok to menu ${menu_s} s, CPU menu ${cpu_menu} %, game ${cpu_game} %, peak RSS ${rss} KiB"
  echo "$launch_s" >>"$work/launch"
  echo "$menu_s" >>"$work/menu"
  echo "$cpu_menu" >>"$work/cpumenu"
  echo "$cpu_game" >>"$work/cpugame"
  echo "$rss" >>"$work/rss"
done
echo "medians of $runs runs:"
echo "  launch to dialog mapped: $(median <"$work/launch") s"
echo "  Ok to first menu frame:  $(median <"$work/menu") s"
echo "  CPU idle on the menu:    $(median <"$work/cpumenu") % of one core"
echo "  CPU idle in a game:      $(median <"$work/cpugame") % of one core"
echo "  peak resident memory:    $(median <"$work/rss") KiB"
