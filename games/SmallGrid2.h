// SmallGrid2.h -- a room of 8 x 6 cells of 8 pixels whose button holds button1Held.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "core/Game.h"
#include "games/GridRoom.h"

// The room, cell (x, y) at x + 8 y, row 0 at the bottom (see GridRoom.h for the types).
extern const int32_t smallGrid2Cells[gridRoomColumns * gridRoomRows];

class SmallGrid2 : public Game {
 public:
  SmallGrid2();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 64; }
  int height() override { return 48; }
  int textureSize() override { return 64; }
  GameProbe probe() override;

  GridFigure figure;  // starts on the pad at (6, 4), at rest
};
