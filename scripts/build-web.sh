#!/usr/bin/env bash
# Builds Zirp for the browser into build-web/zirp-web/ (index.html, zirp.js,
# zirp.wasm, zirp.data and the help pages), to be served by any static server:
#   cd build-web/zirp-web && python3 -m http.server
# The art and sounds come from the desktop's generator, built first in build-web/host
# (or in the desktop build folder that ZIRP_WEB_HOST names, as the test command does).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" --web
jobs="${ZIRP_JOBS:-$(nproc)}"
out="$root/build-web"

host="${ZIRP_WEB_HOST:-$out/host}"
if [ -z "${ZIRP_WEB_HOST:-}" ]; then
  cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRP_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$host" --target zirp_data -j "$jobs"

# Debian's emscripten finds its JavaScript optimiser's modules only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# The page packs the generated data only: never the score tables (or a killed save's
# leftovers) that a game played from the build folder left beside it, which would
# become every visitor's starting tables.
stage="$out/data"
rm -rf "$stage"
mkdir -p "$stage"
cp -r "$host/bin/data" "$host/bin/resources" "$stage/"
rm -f "$stage/data/"{s60,s5mn,smil,srelx} "$stage/data/"*.new "$stage/data/"*.tmp
emcmake cmake -S "$root" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DZIRP_WEB_DATA="$stage" >/dev/null
cmake --build "$out/wasm" -j "$jobs"

page="$out/zirp-web"
rm -rf "$page"
mkdir -p "$page/data"
cp "$root/resources/web/index.html" "$out/wasm/bin/zirp.js" "$out/wasm/bin/zirp.wasm" "$out/wasm/bin/zirp.data" "$page/"
# The help opens in a tab of its own, so its pages are served as files too.
cp -r "$stage/data/help" "$page/data/"
echo "The page is in $page"
