#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# --aspect=keep draws the title at the largest centred 4:3 size with black
# bars around it, on a 16:9, a 21:9 and a 4:3 screen; without the option the
# picture is stretched over the whole screen as before.
. "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=dummy

for screen in 1280x720 2560x1080 1024x768; do
  width=${screen%x*} height=${screen#*x}
  start_xvfb "$width" "$height"
  start_game_with --aspect=keep
  wait_window
  wait_first_frame
  screenshot "$WORK/kept.png"
  kept_area "$width" "$height"
  crop "$WORK/kept.png" "$AREA_X" "$AREA_Y" "$AREA_W" "$AREA_H" "$WORK/area.png"
  check_title "$WORK/area.png" || fail "$screen: the title is not where it belongs in the 4:3 area"
  check_bars "$WORK/kept.png" "$AREA_X" "$AREA_Y" "$AREA_W" "$AREA_H" || fail "$screen: a bar is not black"
  "$IMAGE_CHECK" colours "$WORK/kept.png" 1000 || fail "$screen: colours outside the palette's sums"
  escape_ends_with_0 "$screen"
  if [ "$screen" = 1280x720 ]; then
    # The same screen without options: the title covers the whole of it, and
    # the name reaches into the 160 columns the bars take when kept.
    start_game
    wait_window
    wait_first_frame
    screenshot "$WORK/stretched.png"
    check_title "$WORK/stretched.png" || fail "without options the title is not stretched over the screen"
    crop "$WORK/stretched.png" 0 0 160 720 "$WORK/left.png"
    if "$IMAGE_CHECK" regions "$WORK/left.png" dark:0,0,1024,768 >/dev/null; then
      fail "without options the left 160 columns are black"
    fi
    escape_ends_with_0 "without options"
  fi
  stop_xvfb
  echo "ok: $screen"
done
echo "ok"
