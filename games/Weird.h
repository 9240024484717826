// Weird.h -- a key-warped field of colour bands that drifts with the clock.
// SPDX-License-Identifier: MIT
#pragma once

#include "core/Game.h"

class Weird : public Game {
 public:
  Weird();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 64; }
  int height() override { return 48; }
  int textureSize() override { return 64; }
  GameProbe probe() override;

  float warpX;  // moved by Left/Right, once per update
  float warpY;  // moved by Down/Up, once per update
};

// The odd curve that bends the field: 1.5 v (1 - |v|) + 4 v |v|, in single
// precision; warpCurve(0) = 0 and warpCurve(+-0.5) = +-1.375.
float warpCurve(float v);

// Paints the 64 x 48 field for warp (X, Y) and phase into pixels (stride s).
void drawWeirdField(float X, float Y, double phase, uint8_t* pixels, int s);
