#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop finds there:
# the program (it runs), its data, the desktop entry starting the installed program,
# the icons, the metainfo and the man page. Usage: check-install.sh BUILD_FOLDER
set -euo pipefail
build="$1"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/zirp-install-XXXXXX")"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "check-install: $*" >&2
  exit 1
}
for file in bin/zirp share/zirp/data/menu.tga share/zirp/data/help/index.html \
  share/zirp/resources/icon.bmp share/zirp/resources/dialogface.bmp \
  share/applications/zirp.desktop share/metainfo/org.example.zirp.metainfo.xml \
  share/man/man6/zirp.6.gz share/doc/zirp/copyright; do
  [ -f "$prefix/$file" ] || fail "missing $file"
done
for size in 16 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/zirp.png" ] || fail "missing the ${size} px icon"
done
# A game played from the build folder leaves its tables there; they are not installed.
if find "$prefix" -name s60 -o -name prefs.raw -o -name fullscreen.stt | grep -q .; then
  fail "a player's file was installed"
fi
desktop-file-validate "$prefix/share/applications/zirp.desktop"
grep -qx "Exec=$prefix/bin/zirp" "$prefix/share/applications/zirp.desktop" ||
  fail "the desktop entry does not start the installed program"
"$prefix/bin/zirp" --version | grep -q '^zirp ' || fail "the installed program does not run"
