#!/usr/bin/env bash
# The Wine prefix the Windows tests share, made once per test run (the first start
# of Wine takes most of a minute on a loaded machine; later ones a few seconds), or,
# with "end", the Wine server stopped before the X server goes away.
# Usage: wine-prefix.sh BUILD_FOLDER [end]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-driver.sh"
wine_environment "$1"
if [ "${2:-}" = end ]; then
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  exit 0
fi
require_display_and wine wineserver xwininfo
# A server left from an earlier run must not hold the old prefix.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
# Without a window manager of Wine's own, windows close at once instead of after a
# two-second wait for one.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# Sound through ALSA, so a test can send it to a file.
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
wineserver -w
echo "Wine prefix ready"
