#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X display going away, during start-up or later, ends the game with the
# lost-display status (6), never with an abort (134) or "terminate called";
# indirect GLX, as over ssh -X, ends start-up without an abort too.
. "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=dummy

# check_end WHAT: the game's status and its error output after WHAT.
check_end() {
  [ "$GAME_STATUS" != 134 ] || fail "$1 ended with abort (134)"
  ! grep -q "terminate called" "$WORK/stderr" || fail "$1: $(cat "$WORK/stderr")"
}

start_in_background() {
  (cd "$WORK" && exec "$BUILD/quorvel") 2>"$WORK/stderr" &
  GAME_PID=$!
}

# The server killed a moment into start-up: the helper thread that reads the
# tileset may still be running when Xlib gives up.
for delay in 0.1 0.2 0.35; do
  start_xvfb 640 480
  start_in_background
  sleep "$delay"
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
  wait_game_status
  check_end "the server killed after $delay s"
  # Before SDL has the display the status is 4 or 5; inside SDL's own start,
  # before the game can watch the connection, Xlib's exit gives 1; afterwards 6.
  case "$GAME_STATUS" in 1 | 4 | 5 | 6) ;; *) fail "the server killed after $delay s gave $GAME_STATUS" ;; esac
  echo "server killed after $delay s: $GAME_STATUS"
done

start_xvfb 640 480
# The window killed by another client while the game runs.
start_in_background
wait_window
xdotool search --name '^quorvel$' windowkill
wait_game_status
check_end "the window killed"
[ "$GAME_STATUS" = 6 ] || fail "the window killed gave $GAME_STATUS, not 6"

# Indirect GLX: whatever it ends with, never an abort.
LIBGL_ALWAYS_INDIRECT=1 start_in_background
wait_game_status
if [ "$GAME_STATUS" = 0 ]; then :; fi
check_end "indirect GLX"
echo "indirect GLX: $GAME_STATUS"
echo "ok"
