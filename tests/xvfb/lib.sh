# lib.sh -- shared by the real-window tests: a private Xvfb, the game started
# SPDX-License-Identifier: MIT
# from the build folder, screenshots, and waiting for the game to end.
# Every test gets: BUILD (the build folder), WORK (a fresh temporary folder).
set -euo pipefail

BUILD=${1:?build folder}
WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""

cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] && echo "kept $WORK" >&2 || rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start_xvfb WIDTH HEIGHT: a private X server with GLX; sets DISPLAY.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u "$WORK/displayfd.XXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp +extension GLX 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r number <"$fifo"
  export DISPLAY=":$number"
}

# start_game [DIR]: runs DIR/quorvel (the build's by default) in the background.
start_game() {
  local dir=${1:-$BUILD}
  (cd "$WORK" && exec "$dir/quorvel") &
  GAME_PID=$!
}

# wait_window: waits until the game's window exists.
wait_window() {
  for _ in $(seq 100); do
    if xdotool search --name '^quorvel$' >/dev/null 2>&1; then return 0; fi
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before it opened a window"
    sleep 0.1
  done
  fail "no window appeared"
}

# wait_game_status: waits (at most 20 s) for the game to end and sets
# GAME_STATUS to its exit status. (Not in a $(...) subshell: only this shell
# can wait for the game it started.)
wait_game_status() {
  for _ in $(seq 200); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      GAME_STATUS=0
      wait "$GAME_PID" || GAME_STATUS=$?
      GAME_PID=""
      return 0
    fi
    sleep 0.1
  done
  fail "the game did not end"
}

# screenshot FILE: the whole screen as PNG.
screenshot() {
  import -window root "png:$1"
}

# key KEY...: key presses to the focused window.
key() {
  xdotool key --delay 60 "$@"
}

IMAGE_CHECK="$BUILD/image-check"
