// Face.h -- a small face that looks toward the direction keys being held.
// SPDX-License-Identifier: MIT
#pragma once

#include "core/Game.h"

class Face : public Game {
 public:
  Face();
  void draw() override;
  int width() override { return 32; }
  int height() override { return 24; }
  int textureSize() override { return 32; }
};
