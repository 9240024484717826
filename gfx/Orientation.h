// Orientation.h -- the eight ways drawTile turns or mirrors an image, shared by
// SPDX-License-Identifier: MIT
// the blitter and the tile generator (which works them backwards).
#pragma once

// The element (u, v) of an S x S image (byte u * S + v) that orientation 0..7
// shows at destination offset (i, j) from the lower-left corner, j upward.
struct ImageElement {
  int u, v;
};

constexpr ImageElement sourceElement(int orientation, int S, int i, int j) {
  switch (orientation) {
    case 0: return {i, j};                  // as stored
    case 1: return {j, S - 1 - i};          // a quarter turn anticlockwise
    case 2: return {S - 1 - i, S - 1 - j};  // a half turn
    case 3: return {S - 1 - j, i};          // a quarter turn clockwise
    case 4: return {i, S - 1 - j};          // mirrored top to bottom
    case 5: return {j, i};                  // mirrored across the rising diagonal
    case 6: return {S - 1 - i, j};          // mirrored left to right
    default: return {S - 1 - j, S - 1 - i}; // mirrored across the falling diagonal
  }
}
