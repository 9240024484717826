#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With an audio driver that cannot open, the game ends with status 1 as
# before, unless asked otherwise: --audio=auto plays silently and --audio=off
# opens no device; both show the title and end with status 0 on Escape.
. "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=bogus
start_xvfb 1024 768

status=0
(cd "$WORK" && timeout 20 "$BUILD/quorvel") >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "no audio device, no option: status $status, not 1"

for mode in auto off; do
  start_game_with --audio=$mode
  wait_window
  wait_first_frame
  screenshot "$WORK/title.png"
  check_title "$WORK/title.png" || fail "--audio=$mode: the title does not show"
  escape_ends_with_0 "--audio=$mode"
  echo "ok: --audio=$mode"
done
echo "ok"
