#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs every Debian package that building, playing and testing quorvel needs.
# Safe to run again: apt-get only installs what is missing.
# With --if-missing it does nothing at all (no apt-get update either) when
# every package is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev
  libsdl1.2-compat-dev libgl-dev libstb-dev libvorbis-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick mesa-utils libgl1-mesa-dri libx11-dev
  python3 libebur128-dev libfftw3-dev
  dpkg-dev debhelper lintian desktop-file-utils appstream appstream-util man-db
  debootstrap piuparts g++-aarch64-linux-gnu
  emscripten binaryen chromium nodejs zip brotli
)

# npm drives the browser test's puppeteer-core; a Node.js from elsewhere
# brings its own npm, which Debian's package would clash with.
command -v npm >/dev/null 2>&1 || packages+=(npm)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ "${1:-}" = "--if-missing" ]; then
  missing=0
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing=1
  done
  [ "$missing" = 1 ] || exit 0
fi

export DEBIAN_FRONTEND=noninteractive
# Another apt run (an unattended upgrade, a second checkout's script) may hold
# the package locks for a while: wait for it rather than fail.
wait_for_locks=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${wait_for_locks[@]}" update -qq
"${sudo_cmd[@]}" apt-get "${wait_for_locks[@]}" install -y -qq --no-install-recommends "${packages[@]}"
