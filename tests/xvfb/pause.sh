#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# P in the real window: the title stands still, dimmed under the paused card,
# past the time its first card would have ended; a second P lets it go on;
# Escape ends a paused run at once.
. "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=dummy
start_xvfb 1024 768
start_game
wait_window
sleep 0.5
screenshot "$WORK/title.png"
key p                            # paused on the first title card (it shows 3.2 s)
sleep 0.5
screenshot "$WORK/paused.png"
if "$IMAGE_CHECK" same-region "$WORK/title.png" "$WORK/paused.png" 0 0 1 1 >/dev/null; then
  fail "P changed nothing on the screen"
fi
sleep 4
screenshot "$WORK/still.png"
"$IMAGE_CHECK" compare "$WORK/paused.png" "$WORK/still.png" 0 || fail "the paused picture moved"
key p
sleep 1
screenshot "$WORK/resumed.png"
if "$IMAGE_CHECK" same-region "$WORK/paused.png" "$WORK/resumed.png" 0 0 1 1 >/dev/null; then
  fail "the run did not go on after the second P"
fi
key p
sleep 0.3
key Escape
wait_game_status
status=$GAME_STATUS
[ "$status" = 0 ] || fail "Escape gave $status"
echo "ok"
