#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tile-icon draws a tile upright, as the games show it, with its transparent
# pixels transparent and opaque black opaque, enlarged by whole pixels and
# reduced by averaging. The fixture is one 2 x 2 tile, red and green over
# transparent and black, written as the tileset stores it (turned by 180 degrees).
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "1  2 1 1  16 0 4 3" >"$work/tileset"

# pixel PNG X Y: "r,g,b,a" of one pixel.
pixel() { convert "$1" -format "%[fx:int(255*u.r+.5)],%[fx:int(255*u.g+.5)],%[fx:int(255*u.b+.5)],%[fx:int(255*u.a+.5)]" -crop "1x1+$2+$3" info:; }
expect() {  # expect PNG X Y RGBA
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || { echo "FAIL: $(basename "$1") at ($2,$3) is $got, not $4" >&2; exit 1; }
}

"$build/tile-icon" "$work/tileset" 0 4 "$work/4.png"
expect "$work/4.png" 1 1 255,32,0,255      # top left: red
expect "$work/4.png" 2 0 16,255,16,255     # top right: green
expect "$work/4.png" 0 3 0,0,0,0           # bottom left: transparent
expect "$work/4.png" 3 2 0,0,0,255         # bottom right: opaque black

# One pixel: the three opaque pixels' colours averaged, three quarters covered.
"$build/tile-icon" "$work/tileset" 0 1 "$work/1.png"
expect "$work/1.png" 0 0 90,95,5,191

# A square of the frame: its top-right pixel alone, enlarged.
"$build/tile-icon" "$work/tileset" 0 2 "$work/part.png" 1 0 1
expect "$work/part.png" 1 1 16,255,16,255
! "$build/tile-icon" "$work/tileset" 0 2 "$work/out.png" 1 1 2 2>/dev/null || { echo "FAIL: drew a square outside the tile" >&2; exit 1; }

! "$build/tile-icon" "$work/tileset" 1 32 "$work/none.png" 2>/dev/null || { echo "FAIL: drew a missing tile" >&2; exit 1; }
echo "ok"
