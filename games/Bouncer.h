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

// The freeze noise of count pixels in drawing order at n (1 .. 256), from
// the generator's words ahead (at least 17 * count of them): colours[i] is 0
// where pixel i keeps its colour, else its colour, 3 to 5. Returns how many
// words the pixels drew. remainders is room for 17 * count bytes. spacing is
// how many words apart the side walks start (0: the expected draws of one
// walk's share); any spacing gives the same pixels, only slower when poor.
int freezeNoise(const uint32_t* words, uint8_t* remainders, uint32_t n, int count, uint8_t* colours,
                double spacing = 0);
