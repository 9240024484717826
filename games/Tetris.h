// Tetris.h -- stand-in until the game itself lands.
#pragma once

#include "core/Game.h"

class Tetris : public Game {
 public:
  Tetris();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 64; }
  int height() override { return 48; }
  int textureSize() override { return 64; }
};
