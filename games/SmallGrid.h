// SmallGrid.h -- a room of 8 x 6 cells of 16 pixels whose button holds button0Held.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "core/Game.h"
#include "games/GridRoom.h"

// The room, cell (x, y) at x + 8 y, row 0 at the bottom (see GridRoom.h for the types).
extern const int32_t smallGridCells[gridRoomColumns * gridRoomRows];

class SmallGrid : public Game {
 public:
  SmallGrid();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 128; }
  int height() override { return 96; }
  int textureSize() override { return 128; }
  GameProbe probe() override;

  GridFigure figure;  // starts on the pad at (2, 3), at rest
};
