#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real binary opens full screen at the display's size, draws only palette
# colours and their saturating sums, and ends with status 0 on Escape.
. "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=dummy
start_xvfb 800 600
start_game
wait_window
geometry=$(xdotool search --name '^quorvel$' getwindowgeometry | grep Geometry | awk '{print $2}')
[ "$geometry" = "800x600" ] || fail "window is $geometry, not 800x600"
sleep 1.5
screenshot "$WORK/title.png"
"$IMAGE_CHECK" colours "$WORK/title.png" 1000 || fail "colours outside the palette's sums"
key Escape
wait_game_status
status=$GAME_STATUS
[ "$status" = 0 ] || fail "Escape ended with status $status"
echo "ok"
