// Bouncer.h -- a dodging game: the player steers a sprite while a chaser creeps
// SPDX-License-Identifier: MIT
// toward it; a catch resets both and freezes the game under coloured noise.
#pragma once

#include <cstdint>

#include "core/Game.h"

class Bouncer : public Game {
 public:
  Bouncer();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 64; }
  int height() override { return 48; }
  int textureSize() override { return 64; }
  GameProbe probe() override;

  // Positions in quarter pixels of the picture, y upward.
  int32_t playerX = 192;
  int32_t playerY = 144;
  int32_t chaserX = 64;
  int32_t chaserY = 48;
  int32_t freezeTimer = 32;  // ticks left of the freeze

 private:
  void moveChaser();
  void drawNoise();
};
