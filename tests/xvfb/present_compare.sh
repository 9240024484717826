#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The software compositor shows a frame of overlapping viewports exactly as the
# real GL presentation does (allowing for a few pixels on rasterisation ties).
. "$(dirname "$0")/lib.sh"
for size in 640x480 1024x768 1280x720; do
  w=${size%x*}
  h=${size#*x}
  start_xvfb "$w" "$h"
  "$BUILD/present-gl" &
  GAME_PID=$!
  sleep 1.5
  screenshot "$WORK/gl-$size.png"
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
  "$BUILD/present-soft" "$w" "$h" "$WORK/soft-$size.png"
  "$IMAGE_CHECK" compare "$WORK/gl-$size.png" "$WORK/soft-$size.png" 64 || fail "$size differs"
done
echo "ok"
