#!/usr/bin/env bash
# zirp.exe's sound reaches the machine: ALSA, configured through an .asoundrc in the
# Wine home, writes what Wine's waveOut plays into a file. The move from the menu
# to a game plays the exchange sound, so the file must hold non-silent samples. Back
# on the menu, with nothing to play, the output rests; the next game's sound must
# wake it and be heard too. (Wine's driver goes on writing silence to ALSA while
# the output rests, so the rest itself does not show in the file.)
# Usage: sound.sh BUILD_FOLDER EXE_FOLDER
set -euo pipefail
shots=""
source "$(dirname "${BASH_SOURCE[0]}")/wine-driver.sh"
start_wine_test "$1" "$2"
sink="$work/sound.raw"
cat > "$HOME/.asoundrc" <<ALSA
pcm.!default {
  type file
  slave.pcm "null"
  file "$sink"
  format "raw"
}
ALSA
trap 'rm -f "$HOME/.asoundrc"; if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

start_zirp_exe
wait_window 'Welcome to Zirp !' >/dev/null || fail "no start-up dialog"
sleep 0.5
key Return
game="$(wait_window Zirp)" || fail "no game window"
client_origin "$game" 640 480
sleep 1
press_client "$game" 487 390  # play
sleep 2
key Escape  # leaves the game
sleep 1
[ -s "$sink" ] || fail "nothing was played"
# 16-bit samples from byte $1 on: count those louder than a whisper.
loud_from() { tail -c "+$(($1 + 1))" "$sink" | od -An -v -td2 -w2 | awk '{ if ($1 > 300 || $1 < -300) n++ } END { print n + 0 }'; }
loud="$(loud_from 0)"
[ "$loud" -gt 1000 ] || fail "the sound file is silent ($loud loud samples of $(($(stat -c %s "$sink") / 2)))"

sleep 1  # the last sound has ended: the output rests
rested="$(stat -c %s "$sink")"
press_client "$game" 487 390  # play again: the exchange sound wakes the output
sleep 2
key Escape
sleep 1
after="$(loud_from "$rested")"
[ "$after" -gt 1000 ] || fail "the sound after the rest is silent ($after loud samples)"
key Escape  # ends the program
wait_exit
echo "sound passed: $loud loud samples, then a rest, then $after"
