#!/usr/bin/env bash
# Runs a command with a virtual X server of its own (1024 x 768 at 24 bits, on a
# display number the server picks itself), stopped when the command ends. Tests
# of the real window move the pointer and the keyboard focus, so two of them must
# never share a server; with one each they may run side by side.
# Usage: with-x-server.sh COMMAND [ARGS...]
set -euo pipefail

# Listing a test program's tests needs no display.
for arg in "$@"; do
  [ "$arg" = --gtest_list_tests ] && exec "$@"
done
command -v Xvfb >/dev/null || { echo "Xvfb missing"; exit 77; }

state="$(mktemp -d /tmp/zirp-xserver-XXXXXX)"
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$state"
}
trap stop_server EXIT

# The server writes its display number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$state/display" 2>"$state/log" &
server=$!
for _ in $(seq 1 200); do
  [ -s "$state/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$state/log"; echo "Xvfb did not start"; exit 1; }
  sleep 0.05
done
[ -s "$state/display" ] || { cat "$state/log"; echo "Xvfb gave no display in 10 s"; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$state/display")"

status=0
"$@" || status=$?
exit "$status"
