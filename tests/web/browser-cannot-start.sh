#!/usr/bin/env bash
# The page's test where the browser, or its driver, cannot start: each case must
# fail on its own error within a minute, never wait for ever (a run held that way
# would hold the whole test command). Exit 77 (skipped) without chromedriver.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command -v chromedriver >/dev/null || { echo "chromedriver missing"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/page"

# case: what is on PATH in place of the real program | what the run must report
cases=(
  "chromium|session not created"
  "chromedriver|chromedriver cannot start here"
)
status=0
for case in "${cases[@]}"; do
  program="${case%%|*}" expected="${case#*|}"
  bin="$work/bin-$program"
  mkdir -p "$bin"
  printf '#!/bin/sh\necho "%s cannot start here" >&2\nexit 1\n' "$program" >"$bin/$program"
  chmod +x "$bin/$program"
  PATH="$bin:$PATH" timeout 60 python3 "$here/page_test.py" "$work/page" /bin/true >"$work/out" 2>&1
  code=$?
  if [ "$code" = 124 ]; then
    echo "a $program that cannot start held the page's test past a minute"; tail -20 "$work/out"; status=1
  elif [ "$code" = 0 ]; then
    echo "the page's test passed with a $program that cannot start"; status=1
  elif ! grep -q "$expected" "$work/out"; then
    echo "a $program that cannot start: the run does not say \"$expected\""; tail -20 "$work/out"; status=1
  else
    echo "a $program that cannot start: failed in time, with \"$expected\""
  fi
done
exit "$status"
