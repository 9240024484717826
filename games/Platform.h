// Platform.h -- a side view of a one-screen platform level: run, jump, fall;
// SPDX-License-Identifier: MIT
// a button cell writes button2Held, bridges follow button0Held and button1Held.
#pragma once

#include <cstdint>

#include "core/Game.h"

class Platform : public Game {
 public:
  Platform();
  void draw() override;
  void update(int ticks) override;
  void keyDown(int key) override;  // a fresh Up or 'w' on the ground jumps
  int width() override { return 240; }  // the last 16 texture columns stay black
  GameProbe probe() override;

  // Whether a level cell stops the figure (bridges follow the button flags).
  static bool isSolid(int cellType);

  float posX = 36.0f;  // the figure's reference point, framebuffer pixels
  float posY = 24.1f;  // height of the feet
  float velX = 0.0f;   // pixels per tick
  float velY = 0.0f;   // pixels per tick, positive upward

 private:
  void tick();
  bool boxBlockedAt(float x, float y) const;
  void followButton();
};

// The level, cell (col, row) at row * 10 + col, row 0 at the bottom: 0 air,
// 1 wall, 2 bridge of button1Held, 3 bridge of button0Held, 6 button, 8 start.
constexpr int levelColumns = 10, levelRows = 8, levelCellSize = 24;
extern const int32_t levelCells[levelColumns * levelRows];
