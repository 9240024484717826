#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up failures end the real binary with their own statuses.
. "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=dummy

run_status() {  # run_status DIR: the exit status of DIR/quorvel, run from WORK
  local status=0
  (cd "$WORK" && timeout 20 "$1/quorvel") >/dev/null 2>&1 || status=$?
  echo "$status"
}

# SDL video cannot start: the X11 driver with no display.
status=$(env -u DISPLAY SDL_VIDEODRIVER=x11 bash -c "cd '$WORK' && timeout 20 '$BUILD/quorvel'" >/dev/null 2>&1; echo $?) || true
[ "$status" = 4 ] || fail "no X display gave $status, not 4"

# No display a player could see: SDL falls back to a driver that shows nothing.
status=$(env -u DISPLAY -u SDL_VIDEODRIVER bash -c "cd '$WORK' && timeout 20 '$BUILD/quorvel'" >/dev/null 2>&1; echo $?) || true
[ "$status" = 5 ] || fail "no display gave $status, not 5"
status=$(SDL_VIDEODRIVER=dummy bash -c "cd '$WORK' && timeout 20 '$BUILD/quorvel'" >/dev/null 2>&1; echo $?) || true
[ "$status" = 5 ] || fail "the dummy video driver gave $status, not 5"

start_xvfb 640 480
# No "dat/tileset" beside the binary nor in the working directory.
mkdir -p "$WORK/bare"
cp "$BUILD/quorvel" "$WORK/bare/"
status=$(run_status "$WORK/bare")
[ "$status" = 44 ] || fail "a missing tileset gave $status, not 44"
# A tileset that opens but holds no tile (empty, random bytes) draws nothing.
mkdir -p "$WORK/bare/dat"
for content in "" "0" "random bytes $RANDOM"; do
  printf '%s' "$content" >"$WORK/bare/dat/tileset"
  status=$(run_status "$WORK/bare")
  [ "$status" = 44 ] || fail "a tileset of \"$content\" gave $status, not 44"
done
rm -rf "$WORK/bare/dat"

# The data folder is found beside the binary, from any working directory.
mkdir -p "$WORK/elsewhere"
(cd "$WORK/elsewhere" && "$BUILD/quorvel") &
GAME_PID=$!
wait_window
key Escape
wait_game_status
status=$GAME_STATUS
[ "$status" = 0 ] || fail "started from another folder, Escape gave $status"
echo "ok"
