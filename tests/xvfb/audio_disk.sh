#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's sound, through SDL's disk audio driver: the first seconds
# of its output hold the opening "start" chime.
. "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$WORK/output.raw"
start_xvfb 800 600
start_game
wait_window
sleep 3
key Escape
wait_game_status
status=$GAME_STATUS
[ "$status" = 0 ] || fail "Escape gave $status"
[ -s "$WORK/output.raw" ] || fail "no sound was written"
"$BUILD/sound-find" "$WORK/output.raw" "$BUILD/dat/samples/start.ogg" 2.5 ||
  fail "the start chime is not in the output"
echo "ok"
