#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# --window opens a window of the size asked for, never larger than the screen
# (1024x768 when no size is given), which its close button ends with status
# 0; in it the title is stretched over the window, or kept at 4:3 with black
# bars. On a 16:9, a 21:9 and a 4:3 screen.
. "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=dummy

# run_window SCREEN_W SCREEN_H WANT_WxH ASPECT ARG...: starts the game with
# ARG..., checks the window's size and its picture, and leaves it running.
run_window() {
  local want=$3 aspect=$4 label="$1x$2 ${*:5}"
  shift 4
  start_game_with "$@"
  wait_window
  wait_first_frame
  window_place
  [ "${WIN_W}x${WIN_H}" = "$want" ] || fail "$label: the window is ${WIN_W}x${WIN_H}, not $want"
  screenshot "$WORK/screen.png"
  crop "$WORK/screen.png" "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H" "$WORK/window.png"
  if [ "$aspect" = keep ]; then
    kept_area "$WIN_W" "$WIN_H"
  else
    AREA_X=0 AREA_Y=0 AREA_W=$WIN_W AREA_H=$WIN_H
  fi
  crop "$WORK/window.png" "$AREA_X" "$AREA_Y" "$AREA_W" "$AREA_H" "$WORK/area.png"
  check_title "$WORK/area.png" || fail "$label: the title is not where it belongs"
  check_bars "$WORK/window.png" "$AREA_X" "$AREA_Y" "$AREA_W" "$AREA_H" || fail "$label: a bar is not black"
}

for screen in 1280x720 2560x1080 1024x768; do
  width=${screen%x*} height=${screen#*x}
  start_xvfb "$width" "$height"

  # The close button ends the run by returning from main, so a sanitizer
  # build checks for leaks at exit. SDL 2 keeps a few small blocks of its X11
  # modules after SDL_Quit, allocated in modules it has unloaded by then, which
  # the check can neither name nor be told to pass; the game's own part of
  # this end is checked by StartupTest (shutdown hands back the games).
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    run_window "$width" "$height" 800x600 stretch --window=800x600
  "$BUILD/close-window" "$(xdotool search --name '^quorvel$' | head -n1)"
  wait_game_status
  [ "$GAME_STATUS" = 0 ] || fail "$screen: the close button ended with status $GAME_STATUS"

  # Larger than the screen: as large as the screen.
  run_window "$width" "$height" "$screen" keep --window=9999x4000 --aspect=keep
  escape_ends_with_0 "$screen"

  if [ "$screen" = 1280x720 ]; then
    # No size: 1024x768, here no taller than the screen; kept, bars left and right.
    run_window "$width" "$height" 1024x720 keep --window --aspect=keep
    escape_ends_with_0 "--window"
  fi
  stop_xvfb
  echo "ok: $screen"
done
echo "ok"
