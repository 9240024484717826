// SmallGrid2.h -- stand-in until the game itself lands.
#pragma once

#include "core/Game.h"

class SmallGrid2 : public Game {
 public:
  SmallGrid2();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 64; }
  int height() override { return 48; }
  int textureSize() override { return 64; }
};
