#!/usr/bin/env bash
# Installs the Debian packages Zirp needs, only those that are missing.
#   scripts/install-deps.sh            what building and playing need
#   scripts/install-deps.sh --test     and what the tests, benchmarks and fuzzers need
#   scripts/install-deps.sh --package  and what making the Debian package needs
#   scripts/install-deps.sh --web      and what the browser page and its tests need
#   scripts/install-deps.sh --windows  and what the Windows build and its tests need
#   scripts/install-deps.sh --measure  and what bench/desktop/compare.sh needs
# As root it installs them; otherwise with sudo where there is sudo, and where there
# is none it prints the one command to run as root and fails.
set -euo pipefail

usage() {
  echo "Usage: $0 [--test] [--package] [--web] [--windows] [--measure]" >&2
  exit 2
}

# Building and playing: the compiler, SDL2, Mesa's OpenGL, the art generator's image
# writer and fonts, xdg-open for the help page, and the X server's own fonts that
# SDL's message boxes are written in (without them no box can be shown).
packages=(
  g++ cmake make pkg-config
  libsdl2-dev
  libgl1-mesa-dri libgl-dev libegl-dev
  libstb-dev fonts-comfortaa fonts-dejavu-core
  xdg-utils xfonts-base
)
# The tests: GoogleTest and Benchmark, a virtual X server and what drives and
# photographs it, clang's sanitizers, and the desktop files' validators.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick openbox
  clang libclang-rt-14-dev
  desktop-file-utils appstream
  bc python3
)
# The Debian package: dpkg-shlibdeps finds its dependencies, lintian checks it.
package_packages=(dpkg-dev file lintian)
# The browser page: emscripten (with node), and headless Chromium for its tests.
web_packages=(emscripten nodejs chromium chromium-driver python3)
# The Windows build (scripts/package-windows.sh, and the test command, which also
# runs it under Wine): mingw-w64, GoogleTest's sources to cross-build, Wine, zip.
windows_packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  googletest wine wine64 zip
)
# The side-by-side measurement (bench/desktop/compare.sh): the two match-three games
# Debian ships, to compare with, a light window manager, a session bus for KDiamond,
# and what drives, photographs and times the virtual screens.
measure_packages=(
  gweled kdiamond openbox dbus-x11
  xvfb xauth xdotool x11-utils imagemagick bc python3
)

for option in "$@"; do
  case "$option" in
    --test) packages+=("${test_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    --web) packages+=("${web_packages[@]}") ;;
    --windows) packages+=("${windows_packages[@]}") ;;
    --measure) packages+=("${measure_packages[@]}") ;;
    *) usage ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

install_command="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  {
    echo "Zirp needs these Debian packages, which are not installed: ${missing[*]}"
    echo "There is no sudo here. Run this one command as root (for example after 'su -'):"
    echo
    echo "  $install_command"
    echo
    echo "or run $0${*:+ $*} as root; then run this again."
  } >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" sh -c "$install_command"
