#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian packages quorvel and quorvel-data with dpkg-buildpackage
# (debian/ holds the rules), from a copy of this tree's files taken into the
# build folder (build-package unless given), so that nothing is written beside
# the tree and no earlier build folder is packed. The packages, with their
# .buildinfo and .changes, land in the build folder; prints the .deb paths,
# the game's last.
# DEB_BUILD_OPTIONS passes on (nocheck: without the offline test suite).
# Usage: scripts/package.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p "${1:-build-package}"
build=$(cd "${1:-build-package}" && pwd)
version=$(dpkg-parsechangelog -S Version)
src=$build/src/quorvel-$version

rm -rf "$build/src"
mkdir -p "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The files git knows, and new ones it does not ignore (the build folders are ignored).
  git ls-files -z --cached --others --exclude-standard \
    | tar --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C "$src"
else
  tar --exclude=./.git --exclude='./build*' --exclude=./dat -cf - . | tar -xf - -C "$src"
fi

log=$build/dpkg-buildpackage.log
if ! (cd "$src" && dpkg-buildpackage -us -uc -b) >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "dpkg-buildpackage failed; its whole output is in $log" >&2
  exit 1
fi
rm -f "$build"/quorvel*_"$version"_*
mv "$build"/src/quorvel*_"$version"_* "$build"/
rm -rf "$build/src"
for deb in "$build"/quorvel-*_"$version"_*.deb "$build"/quorvel_"$version"_*.deb; do
  echo "$deb"
done
