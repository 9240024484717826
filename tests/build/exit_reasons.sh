#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/run.sh has its own line for every exit status in the README's table,
# and says nothing for 0.
set -euo pipefail
root=$1
fail() { echo "FAILED: $*"; exit 1; }
statuses=$(sed -n '/^## Exit statuses/,/^## /p' "$root/README.md" | sed -n 's/^| \([0-9][0-9]*\) |.*/\1/p')
[ -n "$statuses" ] || fail "no statuses found in the README's table"
fallback=$("$root/scripts/run.sh" --explain 250 | sed 's/250/N/')
for s in $statuses; do
  line=$("$root/scripts/run.sh" --explain "$s")
  if [ "$s" = 0 ]; then
    [ -z "$line" ] || fail "status 0 gives a line: $line"
    continue
  fi
  [ "$(printf '%s\n' "$line" | wc -l)" = 1 ] || fail "status $s gives more than one line"
  [ "$(printf '%s' "$line" | sed "s/$s/N/")" != "$fallback" ] || fail "status $s has no line of its own"
  echo "$s: $line"
done
echo "every status of the README has its line"
