// BigGrid.h -- the first game of every run: a walker on three stacked levels of
// SPDX-License-Identifier: MIT
// 64-pixel cells whose terminals add games, with the opening title and the end picture.
#pragma once

#include <cstdint>

#include "core/Game.h"

constexpr int bigGridColumns = 6;
constexpr int bigGridRows = 5;
constexpr int bigGridLevels = 3;

// Cell types of the level map.
constexpr int32_t bigGridFloor = 0;
constexpr int32_t bigGridWall = 1;
constexpr int32_t bigGridTerminal = 2;
constexpr int32_t bigGridDoorA = 3;  // open while button0Held
constexpr int32_t bigGridDoorB = 4;  // open while button1Held
constexpr int32_t bigGridStartPad = 5;

// The level map: column x, row y (0 at the bottom) of level L is element
// x + 6 (y + 5 L). Columns 0 and 5 and rows 0 and 4 lie outside the picture.
extern const int32_t bigGridCells[bigGridLevels * bigGridRows * bigGridColumns];

class BigGrid : public Game {
 public:
  BigGrid();
  void draw() override;
  void update(int ticks) override;
  void keyDown(int key) override;
  int width() override { return 256; }
  int height() override { return 192; }
  int textureSize() override { return 256; }
  GameProbe probe() override;

  int32_t cellX = 1;              // column of the player's cell, 0..5
  int32_t cellY = 3;              // row of the player's cell, 0..4
  int32_t moveCooldown = 0;       // ticks until the next step may start
  int32_t offsetX = 0;            // sprite offset from the cell centre, pixels
  int32_t offsetY = 0;
  int32_t level = 0;              // 0..2
  int32_t nextTerminalLevel = 0;  // lowest level whose terminal may still add a game
  int32_t introTimer = 384;       // ticks left of the title sequence

 private:
  void tickStep();
  void tryStep(int dx, int dy);
  void drawCells();
  void drawTitle();
  void drawEnd();
};
