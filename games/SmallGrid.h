// SmallGrid.h -- stand-in until the game itself lands.
#pragma once

#include "core/Game.h"

class SmallGrid : public Game {
 public:
  SmallGrid();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 128; }
  int height() override { return 96; }
  int textureSize() override { return 128; }
};
