#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package: a Release build of the game and its data in its own
# folder (build-package unless given), installed under /usr, packed by CPack,
# its runtime dependencies worked out by dpkg-shlibdeps. Prints the package's path.
# Usage: scripts/package.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}

# Debian's hardening flags, as a Debian build would use them.
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS) -Wl,-z,now" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
# Only what the package holds: no tests, tools or benchmarks beyond the data's.
ninja -C "$build" --quiet quorvel tileset_data sample_data install_files
rm -f "$build"/quorvel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/quorvel_*.deb
