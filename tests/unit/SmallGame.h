// SmallGame.h -- a bare 64 x 48 game, the size of most small games, for the
// SPDX-License-Identifier: MIT
// tests and the fuzzer of the blitter.
#pragma once

#include "core/Game.h"

class SmallGame : public Game {
 public:
  int width() override { return 64; }
  int height() override { return 48; }
  int textureSize() override { return 64; }
};
