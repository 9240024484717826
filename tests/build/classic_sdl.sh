#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The platform seam also compiles against classic SDL 1.2 (libsdl1.2-dev), not
# only against the compatibility library the build links: its headers are
# fetched from Debian's archive and unpacked here, without installing them.
set -euo pipefail
source_dir=${1:?source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get download libsdl1.2-dev >/dev/null 2>&1 || { echo "cannot fetch libsdl1.2-dev" >&2; exit 1; }
dpkg-deb -x libsdl1.2-dev_*.deb root
for compiler in g++ clang++; do
  "$compiler" -std=c++17 -Wall -Wextra -Werror -fsyntax-only -D_GNU_SOURCE=1 -D_REENTRANT \
    -I"$work/root/usr/include/SDL" -I"$source_dir" \
    "$source_dir/platform/SdlPlatform.cpp" "$source_dir/platform/SdlMain.cpp"
  echo "$compiler: the seam compiles against classic SDL 1.2"
done
