// Face.h -- stand-in until the game itself lands.
#pragma once

#include "core/Game.h"

class Face : public Game {
 public:
  Face();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 32; }
  int height() override { return 24; }
  int textureSize() override { return 32; }
};
