#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The packages built twice (scripts/test.sh builds them in two folders, under
# different umasks, locales and time zones) are the same byte for byte; where
# they differ, what differs is shown (diffoscope if there is one, else the two
# listings of modes, owners, sizes and times).
# Usage: reproducible.sh FIRST_FOLDER SECOND_FOLDER
set -euo pipefail
first=${1:?first build folder}
second=${2:?second build folder}
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$first"
debs=(quorvel*.deb)
[ -e "${debs[0]}" ] || fail "no packages in $first"
[ "$(cd "$second" && ls quorvel*.deb)" = "$(printf '%s\n' "${debs[@]}")" ] \
  || fail "the two builds made different packages: $(cd "$second" && ls quorvel*.deb)"
status=0
for deb in "${debs[@]}"; do
  if cmp -s "$deb" "$second/$deb"; then
    echo "same: $deb"
    continue
  fi
  status=1
  echo "DIFFERENT: $deb" >&2
  if command -v diffoscope >/dev/null; then
    diffoscope "$deb" "$second/$deb" >&2 || true
  else
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$second/$deb") >&2 || true
  fi
done
[ "$status" = 0 ] || fail "the packages are not reproducible"
echo "ok"
