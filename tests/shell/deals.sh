#!/usr/bin/env bash
# The real program's deals and replay refusals, no display needed: --print-board
# prints the same board for the same number twice and another for the next one, at
# the difficulty of the settings; a file that is no whole recording is refused with
# a reason and status 2 before any window opens.
# Usage: deals.sh BIN_FOLDER
set -euo pipefail
bin="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-driver.sh"
start_work_folder "$bin"
game="$work/program/zirp"
cd "$work/current"
# Nothing here may need a display.
unset DISPLAY WAYLAND_DISPLAY

board() { "$game" "$@" --print-board; }
first="$(board --deal 7)"
[ "$first" = "$(board --deal 7)" ] || fail "deal 7 printed two boards"
[ "$first" != "$(board --deal 8)" ] || fail "deals 7 and 8 printed the same board"
[ "$(head -n 1 <<<"$first")" = "deal 7, difficulty 1" ] || fail "header: $(head -n 1 <<<"$first")"
rows="$(tail -n +2 <<<"$first")"
[ "$(wc -l <<<"$rows")" -eq 8 ] || fail "not 8 rows: $rows"
grep -qvxE '([0-5] ){11}[0-5]' <<<"$rows" && fail "rows that are not 12 of 6 kinds: $rows"
# The deal of the day is the date's number in UTC.
[ "$(board --daily)" = "$(board --deal "$(date -u +%Y%m%d)")" ] || fail "--daily is not today's deal"
# Difficulty 2 (the third setting) deals 7 kinds.
printf '\x64\0\0\0\0\0\0\0\x02\0\0\0\0\0\0\0' >"$work/program/prefs.raw"
hard="$(board --deal 7)"
[ "$(head -n 1 <<<"$hard")" = "deal 7, difficulty 2" ] || fail "header at difficulty 2: $(head -n 1 <<<"$hard")"
tail -n +2 <<<"$hard" | grep -q 6 || fail "no seventh kind at difficulty 2: $hard"

# A good header, then frames: version 1, one-minute, difficulty 1, no flags, seed 5,
# places 300 200 100, one frame of 16 ms.
header() { printf 'ZREC\x01\0\0\x01\0\x05\0\0\0\x2c\x01\0\0\xc8\0\0\0\x64\0\0\0\x01\0\0\0'; }
header >good-header.zrec
printf '\x04\x10\x01' >>good-header.zrec
refused() {
  local file="$1" said="$2" status=0
  timeout 20 "$game" --replay "$file" >out 2>err || status=$?
  [ "$status" -eq 2 ] || fail "$file: status $status, not 2 ($(cat err))"
  grep -qF "zirp: cannot replay $file: $said" err || fail "$file: said '$(cat err)', not '$said'"
  [ ! -s out ] || fail "$file: printed $(cat out)"
}
head -c 20 good-header.zrec >truncated.zrec
refused truncated.zrec "it is cut short"
head -c -1 good-header.zrec >no-last-byte.zrec
refused no-last-byte.zrec "it is cut short"
sed 's/^ZREC\x01/ZREC\x07/' good-header.zrec >version7.zrec
refused version7.zrec "it was written in format version 7; this game reads version 1"
sed 's/^\(ZREC\x01\x00\)\x00/\1\x09/' good-header.zrec >mode9.zrec
refused mode9.zrec "its game mode 9 does not exist"
head -c 3000 /dev/urandom >random.zrec
refused random.zrec "it is not a recording of this game"
: >empty.zrec
refused empty.zrec "it is not a recording of this game"
refused missing.zrec "the file is missing"
mkdir folder.zrec
refused folder.zrec "the file is a directory"
echo "deals and refusals: ok"
