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
  # The number comes as the server starts listening; wait until it answers.
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "Xvfb on $DISPLAY does not answer"
}

# start_game [DIR]: runs DIR/quorvel (the build's by default) in the background.
start_game() {
  local dir=${1:-$BUILD}
  (cd "$WORK" && exec "$dir/quorvel") &
  GAME_PID=$!
}

# wait_window [WHAT]: waits until the game's window exists; fails, with the
# game's status, if it ends first. WHAT names the run in the messages.
wait_window() {
  local what=${1:+$1: }
  for _ in $(seq 100); do
    if xdotool search --name '^quorvel$' >/dev/null 2>&1; then return 0; fi
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      wait_game_status
      fail "${what}the game ended with status $GAME_STATUS before it opened a window"
    fi
    sleep 0.1
  done
  fail "${what}no window appeared"
}

# wait_first_frame: waits (at most 5 s) until the screen shows anything but
# black, then a little more: on a loaded machine the window can stand black a
# while before the first frame, and a fixed wait would catch it empty.
wait_first_frame() {
  for _ in $(seq 50); do
    import -window root "png:$WORK/first-frame.png"
    if [ "$(convert "$WORK/first-frame.png" -format '%[fx:maxima]' info:)" != 0 ]; then
      sleep 0.3
      return 0
    fi
    sleep 0.1
  done
  fail "nothing was drawn"
}

# title_then_escape [WHAT]: the game started last shows its window and the
# title's colours, and Escape ends it with status 0.
title_then_escape() {
  local what=${1:+$1: }
  wait_window "${1:-}"
  wait_first_frame
  screenshot "$WORK/title.png"
  "$IMAGE_CHECK" colours "$WORK/title.png" 1000 || fail "${what}the title does not show"
  escape_ends_with_0 "${1:-}"
}

# escape_ends_with_0 [WHAT]: Escape ends the game started last with status 0.
escape_ends_with_0() {
  key Escape
  wait_game_status
  [ "$GAME_STATUS" = 0 ] || fail "${1:+$1: }Escape ended the game with status $GAME_STATUS"
}

# stop_xvfb: ends the private X server, for a test that starts another.
stop_xvfb() {
  kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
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

# start_game_with ARG...: runs the build's quorvel with these options in the background.
start_game_with() {
  (cd "$WORK" && exec "$BUILD/quorvel" "$@") &
  GAME_PID=$!
}

# crop SHOT X Y W H OUT: the part of a screenshot at (X, Y) from the top left.
crop() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "png:$6"
}

# kept_area W H: the centred 4:3 area of a W x H screen as --aspect=keep draws
# it; sets AREA_X AREA_Y (from the top left) AREA_W AREA_H.
kept_area() {
  if [ $(($1 * 3)) -gt $(($2 * 4)) ]; then
    AREA_W=$(($2 * 4 / 3)) AREA_H=$2
  else
    AREA_W=$1 AREA_H=$(($1 * 3 / 4))
  fi
  AREA_X=$((($1 - AREA_W) / 2))
  AREA_Y=$(($2 - ($2 - AREA_H) / 2 - AREA_H))
}

# check_title SHOT: SHOT is the whole virtual screen showing the title card:
# the nine boxes, the Q of the name and the line under it lit where they
# belong, the margins left and right of the name dark.
check_title() {
  "$IMAGE_CHECK" regions "$1" lit:355,470,660,690 lit:110,290,200,410 lit:225,150,790,195 \
    dark:0,0,95,768 dark:930,0,1024,768
}

# check_bars SHOT X Y W H: around the part of SHOT at (X, Y) of W x H, black.
check_bars() {
  local width height
  read -r width height < <(identify -format '%w %h' "$1")
  local boxes=("0 0 $2 $height" "$(($2 + $4)) 0 $((width - $2 - $4)) $height"
               "0 0 $width $3" "0 $(($3 + $5)) $width $((height - $3 - $5))")
  local box x y w h n=0
  for box in "${boxes[@]}"; do
    read -r x y w h <<<"$box"
    [ "$w" -gt 0 ] && [ "$h" -gt 0 ] || continue
    crop "$1" "$x" "$y" "$w" "$h" "$WORK/bar.png"
    "$IMAGE_CHECK" regions "$WORK/bar.png" dark:0,0,1024,768 >/dev/null || return 1
    n=$((n + 1))
  done
  echo "$n black bars"
}

# window_place: the game window's place and size; sets WIN_X WIN_Y WIN_W WIN_H.
window_place() {
  local id
  id=$(xdotool search --name '^quorvel$' | head -n1)
  read -r WIN_X WIN_Y WIN_W WIN_H < <(xwininfo -id "$id" | awk '
    /Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
}
