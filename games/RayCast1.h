// RayCast1.h -- a first-person walk through a 12 x 12 maze, ray cast into a
// SPDX-License-Identifier: MIT
// 64 x 48 picture; two doors follow other games' buttons, two terminals add games.
#pragma once

#include <cstdint>

#include "core/Game.h"

class RayCast1 : public Game {
 public:
  RayCast1();
  void draw() override;
  void update(int ticks) override;
  int width() override { return 64; }
  int height() override { return 48; }
  int textureSize() override { return 64; }
  GameProbe probe() override;

  // Whether the player's centre may not move into cell (cellX, cellY). Walking
  // into a terminal that has not fired yet adds its game.
  bool isBlocked(int cellX, int cellY);

  float posX = 9.5f;              // player position in maze units (cell x covers x .. x+1)
  float posY = 9.5f;
  float angle = 0.0f;             // heading in radians, 0 looks along +y; never wrapped
  bool platformSpawned = false;   // terminal (2, 11) has fired
  bool bouncerSpawned = false;    // terminal (11, 2) has fired
  int32_t stepTimer = 0;          // ticks walked toward the next footstep
  int32_t stepCount = 0;          // footstep cycles completed

 private:
  void walk(double stepPerTick, int ticks);
  void footstep();
  void spawnFromTerminal(int kind);
  bool seenAsWall(int cellX, int cellY) const;
  int wallFrameRow(int cellX, int cellY, int side) const;
  void castColumn(int x, float sinA, float cosA, int frameBase);
};

// The maze, cell (x, y) at y * 12 + x: 0 floor, 1 wall, 2 door of button1Held,
// 3 door of button2Held, 4 terminal.
constexpr int mazeSide = 12;
extern const int32_t mazeCells[mazeSide * mazeSide];
// The wall tile of each cell type.
extern const int32_t wallTiles[5];

// The texture row offsets 8 (2 y - H + lineHeight) / lineHeight (truncated)
// of slice rows y = from .. to - 1, into rows[0 ..]; lineHeight >= 1. Steps
// the quotient along instead of dividing for every row.
void sliceTextureRows(int H, int32_t lineHeight, int32_t from, int32_t to, int64_t* rows);

// Paints wall slice rows y = from .. to - 1 of a picture H rows high into
// column[y]: texel texels[S - 1 - texY] (index clamped at 0 for a tile
// smaller than 16), texY the row's texture row as sliceTextureRows gives
// it, a texel of 16 written as 0. texels is one column of an S x S image.
void fillWallSlice(int H, int32_t lineHeight, int32_t from, int32_t to, const uint8_t* texels, int S,
                   uint8_t* column);
