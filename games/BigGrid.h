// BigGrid.h -- stand-in until the game itself lands.
#pragma once

#include "core/Game.h"

class BigGrid : public Game {
 public:
  BigGrid();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 256; }
  int height() override { return 192; }
  int textureSize() override { return 256; }
};
