#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The start of a run played with key presses in the real window: the walker
# reaches the first terminal and a second game arrives beside the first.
. "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=dummy
start_xvfb 1024 768
start_game
wait_window
sleep 0.5
step() {  # one short press (under the 14-tick step cooldown), then a pause until the walkers rest
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
  sleep 0.45
}
step Right   # (1,3) -> (2,3)
step Down    # -> (2,2)
step Right   # -> (3,2)
step Right   # -> (4,2)
step Up      # bumps the terminal at (4,3): the second game arrives
sleep 3      # the two viewports glide to their places
screenshot "$WORK/two-games.png"
# Two pictures: the grid bottom left, the new room top right, the other two corners dark.
"$IMAGE_CHECK" regions "$WORK/two-games.png" lit:40,40,400,300 lit:640,460,1000,740 \
  dark:0,460,410,768 dark:620,0,1024,320 || fail "the screen does not show two games"
"$IMAGE_CHECK" colours "$WORK/two-games.png" 1000 || fail "colours outside the palette's sums"
key Escape
wait_game_status
status=$GAME_STATUS
[ "$status" = 0 ] || fail "Escape gave $status"
echo "ok"
