#!/usr/bin/env bash
# Long fuzzing runs: each target for at least 10 million executions (or the count
# given), seeded from its corpus and the generated game data, niced, on the cores
# given (default 12-14). Findings land in fuzz-findings/ under the build folder.
#   fuzz/run-long.sh BUILD [TARGET...]      e.g. fuzz/run-long.sh build-sanitize tga bmp
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(tga bmp settings highscore recording)
runs="${ZIRP_FUZZ_RUNS:-10000000}"
cores="${ZIRP_FUZZ_CORES:-12-14}"
# The score fuzzer draws: on the calling thread, as in the tests.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 LP_NUM_THREADS=0

for target in "${targets[@]}"; do
  case "$target" in
    tga) seeds=("$root/fuzz/corpus/tga") data=(tga) ;;
    bmp) seeds=("$root/fuzz/corpus/bmp") data=(bmp) ;;
    settings) seeds=("$root/fuzz/corpus/settings") data=() ;;
    highscore) seeds=("$root/fuzz/corpus/highscores") data=() ;;
    recording) seeds=("$root/fuzz/corpus/recordings") data=() ;;
    *) echo "unknown target $target" >&2; exit 2 ;;
  esac
  out="$build/fuzz-findings/$target"
  mkdir -p "$out/corpus" "$out/seeds"
  # The generated pictures of that kind, as they ship.
  for kind in "${data[@]}"; do
    find "$build/bin/data" -name "*.$kind" -exec cp {} "$out/seeds/" \;
  done
  echo "== $target: $runs executions"
  nice -n 10 taskset -c "$cores" "$build/bin/${target}_fuzzer" -runs="$runs" -max_len=70000 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" "$out/seeds" "${seeds[@]}" 2>"$out/log" || true
  grep -E "^(#[0-9]+ +DONE|stat::|==[0-9]+==ERROR|SUMMARY)" "$out/log" || tail -n 5 "$out/log"
  ls "$out" | grep -E "^(crash|leak|timeout|oom)-" || echo "no findings"
done
