#!/usr/bin/env bash
# Builds the Debian package of Zirp, zirp_<version>_amd64.deb, in build-deb/: the
# program in /usr/games, its data in /usr/share/games/zirp, dependencies from the
# program's own libraries. Runs lintian on it when lintian is installed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-deb"
"$root/scripts/check-build-folder.sh" "$build"
"$root/scripts/install-deps.sh" --package

# Debian's hardening flags, as its own packages are built with.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZIRP_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DZIRP_INSTALL_BINDIR=games -DZIRP_INSTALL_DATADIR=share/games/zirp >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)
package="$(ls "$build"/zirp_*_amd64.deb)"
echo "Package: $package"
if command -v lintian >/dev/null; then
  # What lintian says is reported, not a reason to stop.
  lintian --info "$package" || true
fi
