// Tetris.h -- single falling blocks of three colours on an 8 x 6 board; a
// SPDX-License-Identifier: MIT
// landed block's group of four or more same-coloured blocks turns solid grey.
#pragma once

#include <cstdint>

#include "core/Game.h"

constexpr int boardColumns = 8;
constexpr int boardRows = 6;
constexpr int boardCells = boardColumns * boardRows;
constexpr int32_t matchedCell = 4;  // a block that was part of a match

// The board, once for the program: cell (x, y) is tetrisBoard[x + 8 * y], row 0
// at the bottom; 0 empty, 1..3 a landed block of that colour, 4 matched.
extern int32_t tetrisBoard[boardCells];

class Tetris : public Game {
 public:
  Tetris();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 64; }
  int height() override { return 48; }
  int textureSize() override { return 64; }
  GameProbe probe() override;

  // Flood-fills from (x0, y0) through the cells of its colour; a group of four
  // or more becomes matched, with the match sound.
  void markGroup(int x0, int y0);

  int32_t pieceX;          // column of the falling block, 0..7
  int32_t pieceY;          // row of the falling block, 0..5, 0 = bottom
  int32_t pieceColour;     // 1..3
  int32_t fallTimer;       // ticks until the block falls one row
  int32_t moveCooldown;    // ticks until the block may move sideways again
  int32_t colourCooldown;  // ticks until the colour may change again

 private:
  void steer(int key, int ticks);
  void land();
};
