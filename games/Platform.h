// Platform.h -- stand-in until the game itself lands.
#pragma once

#include "core/Game.h"

class Platform : public Game {
 public:
  Platform();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 240; }
  int height() override { return 192; }
  int textureSize() override { return 256; }
};
