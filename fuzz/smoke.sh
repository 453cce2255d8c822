#!/usr/bin/env bash
# A short run of one fuzz target over its seeds: the target still builds, starts and
# survives a few thousand mutated inputs. New inputs go to a folder removed afterwards.
set -euo pipefail
fuzzer="$1"
seeds="$2"
runs="${3:-3000}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/zirp-fuzz-smoke.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
"$fuzzer" -runs="$runs" -max_len=4096 -artifact_prefix="$scratch/" "$scratch" "$seeds" 2>"$scratch/log" || {
  status=$?
  tail -n 40 "$scratch/log"
  for crash in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-*; do
    [ -e "$crash" ] && { echo "input that failed:"; od -A d -t x1 "$crash" | head -n 40; }
  done
  exit "$status"
}
tail -n 1 "$scratch/log"
