#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sanitizer runs check for leaks: a program that loses a block fails
# with LeakSanitizer's report, under the options the suite runs with.
set -uo pipefail
output=$("$1" 2>&1)
status=$?
if [ "$status" = 0 ] || ! printf '%s\n' "$output" | grep -q "detected memory leaks"; then
  echo "FAILED: a lost block went unreported (status $status; ASAN_OPTIONS=${ASAN_OPTIONS:-})"
  printf '%s\n' "$output"
  exit 1
fi
echo "leak check on: a lost block ends the program with status $status"
