// TileBlitter.h -- draws one image of a tile into a game's framebuffer.
// SPDX-License-Identifier: MIT
#pragma once

class Game;

// Draws image (frameRow, frameColumn) of tile tileIndex centred on (x, y) of
// game's framebuffer, turned or mirrored by orientation 0..7, clipped against
// textureSize() in both axes. Value 0 is transparent, 16 writes black (0).
// Draws nothing for a tile, frame or orientation that does not exist.
void drawTile(int tileIndex, Game* game, int frameRow, int frameColumn, int x, int y,
              int orientation);
