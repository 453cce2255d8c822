# Shared pieces of the scripts that drive the real game on an X display with
# xdotool. Source it after setting `shots` (a screenshot folder, may be empty);
# the caller keeps the game's process id in `pid`.

# Skips the test (exit 77) without a display or one of the tools named.
require_display_and() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "no X display"
    exit 77
  fi
  local tool
  for tool in xdotool "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
  done
}

# Copies the program file $2 as $4 (zirp unless named), with the data of folder $1,
# without settings or high scores, into folder $3.
copy_program() {
  local bin="$1" program="$2" to="$3" name="${4:-zirp}"
  mkdir -p "$to"
  cp "$program" "$to/$name"
  cp -r "$bin/data" "$bin/resources" "$to/"
  rm -f "$to/prefs.raw" "$to/data/"{s60,s5mn,smil,srelx}
}

# A fresh folder in $work, removed at exit together with any game still running:
# $work/program holds a copy of the program from $1 (or the program file $2 in
# its place, with $1's data, named $3, zirp unless named) without settings or high
# scores, $work/current is an empty current folder. A run never writes into the build.
start_work_folder() {
  local bin="$1" program="${2:-$1/zirp}" name="${3:-zirp}"
  work="$(mktemp -d /tmp/zirp-run-XXXXXX)"
  pid=""
  trap 'if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
  mkdir -p "$work/current"
  copy_program "$bin" "$program" "$work/program" "$name"
  export SDL_AUDIODRIVER=dummy
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# The GL libraries and Mesa drivers process $1 has mapped, one a line (none: empty).
gl_libraries() {
  grep -oE '[^/ ]*(libGL|libOpenGL|libEGL|_dri\.so|libgallium|libLLVM|swrast)[^/ ]*' "/proc/$1/maps" | sort -u || true
}

# The first visible window whose name is exactly $1, waiting up to 20 s.
wait_window() {
  local name="$1" id=""
  for _ in $(seq 1 400); do
    id="$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1 || true)"
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# A press at (x, y) of window $1, held for a few frames: the game polls once a frame.
press_in() {
  local window="$1" x="$2" y="$3"
  xdotool mousemove --window "$window" "$x" "$y"
  sleep 0.08
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
  sleep 0.12
}

# One exchange read off the board in window $1 by the move finder $2 (two shots
# 0.1 s apart), made with two presses, then $3 seconds for it to play; counted in
# $moves. False when no move was seen.
board_move() {
  local window="$1" finder="$2" settle="$3" found c1 r1 c2 r2
  found="$({ import -window "$window" -depth 8 rgb:- 2>/dev/null; sleep 0.1
              import -window "$window" -depth 8 rgb:- 2>/dev/null; } | "$finder" || true)"
  [ -n "$found" ] || return 1
  read -r c1 r1 c2 r2 <<<"$found"
  press_in "$window" $((71 + 42 * c1 + 21)) $((90 + 42 * r1 + 21))
  press_in "$window" $((71 + 42 * c2 + 21)) $((90 + 42 * r2 + 21))
  sleep "$settle"
  moves=$((moves + 1))
}

# A key held for a few frames.
key() {
  xdotool keydown "$1"
  sleep 0.12
  xdotool keyup "$1"
  sleep 0.12
}

# A screenshot of the whole screen as $shots/$1.png, when a folder was given.
shot() {
  if [ -n "$shots" ] && command -v import >/dev/null; then
    mkdir -p "$shots"
    import -window root "$shots/$1.png" || true
  fi
}

# Waits for the game to end; fails unless it exits with 0.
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

# A file's bytes as decimal numbers, for messages and comparisons.
bytes() { od -An -v -tu1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
