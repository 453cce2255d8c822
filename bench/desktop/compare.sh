#!/usr/bin/env bash
# Measures Zirp builds and the match-three games Debian ships side by side, as black
# boxes on their own virtual screens: CPU while a game is left alone, paused and on
# the menu, context switches, memory, launch to the first window, and for Zirp Ok to
# the first menu frame and a busy board. Each program gets a fresh X server
# (1280 x 1024, openbox) and a fresh home; the programs run one at a time,
# interleaved run by run, and each figure is the median of the runs.
#
# Usage: bench/desktop/compare.sh [--runs N] [--out DIR] [--probe PATH] [--wine-prefix DIR]
#                                 [--x-cores LIST] [--program-cores LIST] PROGRAM...
#   PROGRAM is gweled, kdiamond, or LABEL=FOLDER for a Zirp build's bin folder
#   (e.g. after=build/bin); LABEL names its column in the table. LABEL=FOLDER@NAME
#   runs that build with --renderer NAME (gl or software), so that one build's two
#   renderers can stand side by side. A folder with zirp.exe runs it under Wine (its
#   figures with the Wine server's and the prefix's other processes), a folder with
#   the page (build-web/zirp-web) runs the page in headless Chromium through
#   demos/measure-page.py (the browser's whole process tree).
# Needs scripts/install-deps.sh --measure and a build of zirp_xprobe (demos/); Wine
# needs a prefix (by default the Windows tests' own, build-win/wine-prefix).
# Writes DIR/results.tsv (every figure of every run), DIR/shots/*.png (the screen at
# each step, to look at) and prints the table (bench/desktop/reduce.py).
set -euo pipefail
# The whole script is one block, read in full before it runs: editing the file
# while a measurement runs (an hour long) cannot change what that run does.
{

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
runs=7
out=""
probe="$root/build/bin/zirp_xprobe"
x_cores=12
program_cores=13,14
wine_prefix="$root/build-win/wine-prefix"
programs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --probe) probe="$2"; shift 2 ;;
    --x-cores) x_cores="$2"; shift 2 ;;
    --program-cores) program_cores="$2"; shift 2 ;;
    --wine-prefix) wine_prefix="$2"; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) programs+=("$1"); shift ;;
  esac
done
[ ${#programs[@]} -gt 0 ] || { sed -n '9,21p' "${BASH_SOURCE[0]}"; exit 2; }
[ -x "$probe" ] || { echo "no window probe at $probe (build zirp_xprobe)" >&2; exit 1; }
out="${out:-$(mktemp -d /tmp/zirp-compare-XXXXXX)}"
mkdir -p "$out/shots"
out="$(cd "$out" && pwd)"
probe="$(cd "$(dirname "$probe")" && pwd)/$(basename "$probe")"
for i in "${!programs[@]}"; do
  program="${programs[$i]}"
  case "$program" in
    *=*@*) folder="${program#*=}"; folder="${folder%@*}"
      [ -d "$folder" ] && programs[i]="${program%%=*}=$(cd "$folder" && pwd)@${program##*@}" ;;
    *=*) [ -d "${program#*=}" ] && programs[i]="${program%%=*}=$(cd "${program#*=}" && pwd)" ;;
  esac
  program="${programs[$i]}"
  case "$program" in
    gweled) [ -x /usr/games/gweled ] || { echo "gweled is not installed" >&2; exit 1; } ;;
    kdiamond) [ -x /usr/games/kdiamond ] || { echo "kdiamond is not installed" >&2; exit 1; } ;;
    *=*)
      folder="${program#*=}"; folder="${folder%@*}"
      if [ -f "$folder/zirp.exe" ]; then
        [ -d "$wine_prefix" ] || { echo "no Wine prefix at $wine_prefix" >&2; exit 1; }
      elif [ ! -f "$folder/zirp.wasm" ] && [ ! -x "$folder/zirp" ]; then
        echo "no zirp, zirp.exe or page in $folder" >&2
        exit 1
      fi
      ;;
    *) echo "unknown program $program" >&2; exit 2 ;;
  esac
done

# Everything but the measured program (X server, window manager, this script, the
# probes and xdotool) runs on the X cores.
taskset -pc "$x_cores" $$ >/dev/null

session=""
pids=()
# shellcheck disable=SC2317 # called by the session's EXIT trap
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
  # The prefix's own server, and with it the processes it started.
  [ -n "${WINEPREFIX:-}" ] && { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
  [ -n "$session" ] && rm -rf "$session"
  session=""
}

now() { date +%s.%N; }
# Sleeps until $1 + $2 seconds (wall clock); returns at once when that has passed.
sleep_until() {
  local left
  left="$(echo "$1 + $2 - $(now)" | bc)"
  case "$left" in -* | 0) ;; *) sleep "$left" ;; esac
}
record() { printf '%s\t%s\t%s\t%s\n' "$label" "$run" "$1" "$2" >>"$out/results.tsv"; }
# The processes a figure sums: the program, and under Wine every process of the prefix
# (the Wine server, the services and the desktop's explorer work for the game too).
measured_pids() {
  local list="$program_pid" entry
  if [ -n "${WINEPREFIX:-}" ]; then
    for entry in /proc/[0-9]*; do
      [ "${entry#/proc/}" = "$program_pid" ] && continue
      { tr '\0' '\n' <"$entry/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && list="$list,${entry#/proc/}"
    done
  fi
  echo "$list"
}
# Runs sample.py on the program for $2 seconds and records its figures as $1_*.
sample() {
  local line pair
  line="$(python3 "$here/sample.py" "$(measured_pids)" "$2")"
  for pair in $line; do record "$1_${pair%%=*}" "${pair#*=}"; done
}
shot() { import -window root "$out/shots/$label-$run-$1.png" 2>/dev/null || true; }
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'; }
# Where the client area of window $1, $2 x $3 pixels, begins inside it: Wine draws a
# window's frame inside the X window, a window manager outside it.
client_offset() {
  local width height
  read -r width height < <(xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  client_dx=$(((width - $2) / 2))
  client_dy=$((height - $3 - client_dx))
}
client_dx=0
client_dy=0
# Presses the left button for 0.1 s at ($2, $3) inside window $1 (its client area, as
# client_offset found it last).
click() {
  local x y
  read -r x y < <(origin "$1")
  x=$((x + client_dx))
  y=$((y + client_dy))
  xdotool mousemove $((x + $2)) $((y + $3)) sleep 0.08 mousedown 1 sleep 0.1 mouseup 1 sleep 0.1
}
# A key for the program's window ($window, when set): Wine's windows, which draw their
# own frames, are not given the focus by the window manager.
key() {
  [ -n "${window:-}" ] && xdotool windowfocus "$window" 2>/dev/null
  xdotool keydown "$1" sleep 0.1 keyup "$1" sleep 0.1
}
window_of() { xdotool search --name "^$1\$" 2>/dev/null | head -n 1; }

# A fresh home (with ALSA's null device as the sound card), a session bus, an X
# server with a window manager.
start_desktop() {
  session="$(mktemp -d /tmp/zirp-compare-session-XXXXXX)"
  export HOME="$session/home" XDG_RUNTIME_DIR="$session/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  printf 'pcm.!default { type null }\nctl.!default { type null }\n' >"$HOME/.asoundrc"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME SDL_AUDIODRIVER SDL_VIDEODRIVER WINEPREFIX
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$session/display" 2>"$session/xvfb.log" &
  pids+=($!)
  local tries=0
  until [ -s "$session/display" ]; do
    sleep 0.05
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { echo "Xvfb did not start" >&2; exit 1; }
  done
  DISPLAY=":$(head -n 1 "$session/display")"
  export DISPLAY
  openbox >"$session/openbox.log" 2>&1 &
  pids+=($!)
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.05; done
  eval "$(dbus-launch --sh-syntax)"
  pids+=("$DBUS_SESSION_BUS_PID")
}
stop_program() {
  kill "$program_pid" 2>/dev/null || true
  local i
  for i in $(seq 20); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
}
# Starts $@ on the program cores; the launch ends when window $window_name is viewable.
launch() {
  local start mapped
  start="$(now)"
  taskset -c "$program_cores" "$@" >"$session/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  mapped="$("$probe" window "$window_name" 20000)" || { echo "$label: no window '$window_name'" >&2; return 1; }
  launched="$mapped"
  record launch "$(echo "$mapped - $start" | bc)"
}
record_load() { record load "$(cut -d' ' -f1 /proc/loadavg)"; }
# A game left alone from its start at $1: seconds 3 to 13 (a hint may pulse), 16 to
# 26 (the board still), then paused with key $2 for 10 s.
game_left_alone() {
  sleep_until "$1" 3
  sample hint 10
  shot hint
  sleep_until "$1" 16
  sample still 10
  key "$2"
  sleep 1
  shot paused
  sample paused 10
  record_load
}

measure_zirp() {
  local folder="$1" renderer="${2:-}" program="$session/program" args=() runner=() file=zirp window ok first t x y
  mkdir -p "$program" "$session/current"
  if [ -f "$folder/zirp.exe" ]; then
    file=zirp.exe
    runner=(wine)
    export WINEPREFIX="$wine_prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  fi
  cp -r "$folder/$file" "$folder/data" "$folder/resources" "$program/"
  # The same 640 x 480 window for every build: builds that choose a larger scale
  # themselves take --scale 1, older ones know no options.
  grep -q -- '--scale' "$program/$file" && args=(--scale 1)
  [ -z "$renderer" ] || args+=(--renderer "$renderer")
  cd "$session/current"
  window_name='Welcome to Zirp !'
  # ALSA's null device takes samples as fast as they come, so SDL's mixing thread
  # would spin on it; SDL's own silent driver keeps a sound card's pace.
  SDL_AUDIODRIVER=dummy launch "${runner[@]}" "$program/$file" "${args[@]}"
  sleep 0.5
  shot dialog
  window="$(window_of "$window_name")"
  client_offset "$window" 376 212
  read -r x y < <(origin "$window")
  xdotool mousemove $((x + client_dx + 324)) $((y + client_dy + 186)) sleep 0.1 mousedown 1 sleep 0.1
  # The menu's first frame: the first pixel outside the loading picture that is not black.
  "$probe" pixel Zirp 450 150 20000 >"$session/first" &
  local watcher=$!
  ok="$(now)"
  xdotool mouseup 1
  wait "$watcher"
  first="$(cat "$session/first")"
  record menu_frame "$(echo "$first - $ok" | bc)"
  window="$(window_of Zirp)"
  client_offset "$window" 640 480
  sleep 2
  shot menu
  sample menu 10

  click "$window" 487 390  # play
  game_left_alone "$(now)" p
  # Minimised, paused: the game should rest. Wine draws the window's frame itself, so
  # its own minimise button does it (the window manager keeps Alt+Space for itself).
  if [ ${#runner[@]} -gt 0 ]; then
    read -r x y < <(origin "$window")
    t="$(xwininfo -id "$window" | awk '/Width:/ {print $2}')"
    xdotool mousemove $((x + t - 46)) $((y + 11)) sleep 0.08 mousedown 1 sleep 0.1 mouseup 1
  else
    xdotool windowminimize "$window"
  fi
  sleep 1
  shot minimised
  sample minimised 10
  # busy.py reads the board where the Linux window has it.
  if [ ${#runner[@]} -gt 0 ]; then
    stop_program
    return
  fi
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowmap --sync "$window"
  sleep 1

  # A busy board: a relaxed game played by bench/desktop/busy.py.
  key p
  click "$window" 300 450  # leave
  sleep 1.5
  click "$window" 230 315  # the relaxed mode
  click "$window" 487 390  # play
  t="$(now)"
  sleep_until "$t" 2
  python3 "$here/busy.py" "$window" 13 >"$session/exchanges" &
  local player=$!
  sleep_until "$t" 5
  sample busy 10
  shot busy
  wait "$player"
  record busy_exchanges "$(cat "$session/exchanges")"
  stop_program
}

# The page, as demos/measure-page.py measures one run of it, on the program cores.
measure_page() {
  local figure value
  while read -r figure value; do
    record "$figure" "$value"
  done < <(taskset -c "$program_cores" python3 "$root/demos/measure-page.py" "$1" --record)
  record_load
}

measure_gweled() {
  window_name=Gweled
  launch /usr/games/gweled
  sleep 2
  shot menu
  sample menu 10
  local window x y
  window="$(xdotool search --onlyvisible --name '^Gweled$' | head -n 1)"
  read -r x y < <(origin "$window")
  xdotool mousemove $((x + 62)) $((y + 184)) sleep 0.08 mousedown 1 sleep 0.1 mouseup 1  # "Normal"
  game_left_alone "$(now)" Pause
  stop_program
}

# KDiamond starts a game at once: its seconds count from its window.
measure_kdiamond() {
  window_name=KDiamond
  launch /usr/games/kdiamond
  game_left_alone "$launched" p
  stop_program
}

failures=0
echo "measuring ${programs[*]}, $runs runs, into $out (X on cores $x_cores, programs on $program_cores)"
for run in $(seq 1 "$runs"); do
  for program in "${programs[@]}"; do
    label="${program%%=*}"
    # One session in a subshell of its own: a session that fails (a window that never
    # came) is told and left out, and the runs go on.
    set +e
    (
      set -e
      trap cleanup EXIT
      start_desktop
      echo "$(date -u +%H:%M:%S) run $run: $label (display $DISPLAY, load $(cut -d' ' -f1-3 /proc/loadavg))"
      case "$program" in
        gweled) measure_gweled ;;
        kdiamond) measure_kdiamond ;;
        *=*@*) folder="${program#*=}"; measure_zirp "${folder%@*}" "${program##*@}" ;;
        *) if [ -f "${program#*=}/zirp.wasm" ]; then measure_page "${program#*=}"; else measure_zirp "${program#*=}"; fi ;;
      esac
    )
    status=$?
    set -e
    if [ $status -ne 0 ]; then
      echo "run $run: $label failed (status $status); its figures so far stay in results.tsv" >&2
      failures=$((failures + 1))
    fi
  done
done
[ $failures -eq 0 ] || echo "$failures sessions failed" >&2
python3 "$here/reduce.py" "$out/results.tsv" "${programs[@]%%=*}"
exit
}
