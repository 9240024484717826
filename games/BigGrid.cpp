// BigGrid.cpp -- walking the levels, bumping terminals open, the doors of the
// SPDX-License-Identifier: MIT
// two small rooms, the title sequence and the end picture.
#include "games/BigGrid.h"

#include <cstdlib>
#include <cstring>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/GameFactory.h"
#include "core/GameRandom.h"
#include "core/Keys.h"
#include "core/ProcessEnd.h"
#include "games/Slide.h"
#include "gfx/TileBlitter.h"
#include "gfx/TileIds.h"

// Each level from its bottom row (y = 0) up, each row from x = 0 to 5.
const int32_t bigGridCells[bigGridLevels * bigGridRows * bigGridColumns] = {
    // level 0
    1, 1, 1, 0, 1, 1,  // y = 0, stairs down at (3, 0)
    1, 0, 1, 3, 1, 1,  // y = 1, door A at (3, 1)
    1, 0, 0, 0, 0, 1,  // y = 2
    1, 5, 0, 1, 2, 1,  // y = 3, start pad (1, 3), terminal (4, 3)
    1, 1, 1, 1, 1, 1,  // y = 4
    // level 1
    1, 1, 1, 1, 0, 1,  // y = 0, stairs down at (4, 0)
    1, 2, 3, 1, 3, 1,  // y = 1, terminal (1, 1), doors A at (2, 1) and (4, 1)
    1, 1, 0, 0, 4, 1,  // y = 2, door B at (4, 2)
    1, 1, 1, 0, 1, 1,  // y = 3
    1, 1, 1, 0, 1, 1,  // y = 4, stairs up at (3, 4)
    // level 2
    1, 1, 1, 1, 1, 1,  // y = 0
    1, 1, 1, 1, 1, 1,  // y = 1
    1, 2, 3, 4, 0, 1,  // y = 2, terminal (1, 2), door A (2, 2), door B (3, 2)
    1, 1, 1, 1, 0, 1,  // y = 3
    1, 1, 1, 1, 0, 1,  // y = 4, stairs up at (4, 4)
};

namespace {

constexpr int cellSize = 64;
constexpr int32_t stepCooldown = 14;     // ticks from one step or bump to the next
constexpr int32_t arrivalCooldown = 8;   // after walking onto another level
constexpr int32_t slidePerTick = 6;
constexpr int32_t bumpOffset = 6;
constexpr int32_t stairReach = 32;       // the level changes once the sprite is this close
constexpr int32_t endPictureAt = 512;

// The game each level's terminal brings in.
constexpr GameKind terminalGame[bigGridLevels] = {kindSmallGrid, kindSmallGrid2, kindRayCast1};

// The cell type, with anything off the map taken as wall so that no lookup
// can leave the table.
int32_t cellAt(int level, int x, int y) {
  if (level < 0 || level >= bigGridLevels || x < 0 || x >= bigGridColumns || y < 0 ||
      y >= bigGridRows)
    return bigGridWall;
  return bigGridCells[x + bigGridColumns * (y + bigGridRows * level)];
}

}  // namespace

BigGrid::BigGrid() {
  // A new run: no button is held and the end has not begun.
  button0Held = false;
  button1Held = false;
  button2Held = false;
  endPhase = 0;
  playSample(sampleStart, 0.4f, 0.0f);
}

void BigGrid::update(int ticks) {
  if (introTimer > 0) {
    if (introTimer > 256 && introTimer - ticks <= 256) playSample(sampleStart, 0.4f, 0.0f);
    if (introTimer > 128 && introTimer - ticks <= 128) raiseMusicLevel(1);
    introTimer -= ticks;
  } else {
    introTimer = 0;
  }

  for (int t = 0; t < ticks; ++t) tickStep();

  // The newest direction key decides; it is read once per update, so a held
  // key steps again as soon as the cooldown has run out.
  for (auto key = heldKeys.rbegin(); key != heldKeys.rend(); ++key) {
    int dx, dy;
    if (!keyDirection(*key, dx, dy)) continue;
    if (moveCooldown == 0) tryStep(dx, dy);
    return;
  }
}

void BigGrid::tickStep() {
  if (moveCooldown > 0) --moveCooldown;
  // Walking off the bottom row leads one level down, off the top one level up;
  // the sprite then slides in from the opposite edge.
  if ((cellY == 0 || cellY == bigGridRows - 1) && std::abs(offsetY) <= stairReach) {
    if (cellY == 0) {
      ++level;
      cellY = 3;
      offsetY = stairReach;
      raiseMusicLevel(2 * level + 2);
    } else {
      --level;
      cellY = 1;
      offsetY = -stairReach;
    }
    moveCooldown = arrivalCooldown;
  }
  offsetX = towardZero(offsetX, slidePerTick);
  offsetY = towardZero(offsetY, slidePerTick);
}

void BigGrid::tryStep(int dx, int dy) {
  const int nx = cellX + dx;
  const int ny = cellY + dy;
  const int32_t t = cellAt(level, nx, ny);
  const bool blocked = t == bigGridWall || t == bigGridTerminal ||
                       (t == bigGridDoorA && !button0Held) || (t == bigGridDoorB && !button1Held);
  if (blocked) {
    offsetX = bumpOffset * dx;
    offsetY = bumpOffset * dy;
    moveCooldown = stepCooldown;
    if (t == bigGridTerminal && nextTerminalLevel <= level) {
      // The new game grows out of the terminal's cell, one cell up and to the
      // right of where the terminal is drawn.
      const Rect& v = viewport;
      const int w = v.x1 - v.x0;
      const int h = v.y1 - v.y0;
      GameFactory(terminalGame[level], v.x0 + (nx * w) / 4, v.y0 + (ny * h) / 3,
                  v.x0 + ((nx + 1) * w) / 4, v.y0 + ((ny + 1) * h) / 3);
      nextTerminalLevel = level + 1;
      raiseMusicLevel(2 * level + 3);
    }
    return;
  }
  // The sprite starts where it was and slides into the new cell.
  offsetX = -cellSize * dx;
  offsetY = -cellSize * dy;
  cellX = nx;
  cellY = ny;
  moveCooldown = stepCooldown;
  playGameSound(sampleStep0, 0.03f, panAt(nx * 0.25));
  raiseMusicLevel(2);
}

void BigGrid::keyDown(int key) {
  if (endPhase > endPictureAt) endProcess(0);
  // A key cuts the current title phase short.
  if (introTimer > 128) introTimer = introTimer / 128 * 128 + 1;
  Game::keyDown(key);
}

void BigGrid::draw() {
  drawCells();
  drawTile(tileBigGridPlayer, this, 0, 0, cellSize * cellX + offsetX - 32,
           cellSize * cellY + offsetY - 32, 4);
  if (introTimer != 0) drawTitle();
  if (endPhase != 0) drawEnd();
  Game::draw();
}

void BigGrid::drawCells() {
  for (int x = 1; x <= 4; ++x) {
    for (int y = 1; y <= 3; ++y) {
      const int cx = cellSize * x - 32;
      const int cy = cellSize * y - 32;
      const int32_t t = cellAt(level, x, y);
      if (t == bigGridWall) {
        drawTile(tileBigGridWall, this, 0, 0, cx, cy, 4);
      } else {
        // One edge picture per combination of neighbouring walls.
        const int mask = (cellAt(level, x - 1, y) == bigGridWall ? 1 : 0) +
                         (cellAt(level, x, y - 1) == bigGridWall ? 2 : 0) +
                         (cellAt(level, x + 1, y) == bigGridWall ? 4 : 0) +
                         (cellAt(level, x, y + 1) == bigGridWall ? 8 : 0);
        if (mask > 0) drawTile(tileBigGridWallEdges, this, mask - 1, 0, cx, cy, 4);
      }
      // A door stays drawn open while the player stands in it.
      const bool playerHere = cellX == x && cellY == y;
      switch (t) {
        case bigGridTerminal:
          drawTile(tileBigGridTerminal, this, nextTerminalLevel > level ? 1 : 0,
                   (tickCount / 2) % 6, cx, cy, 4);
          break;
        case bigGridDoorA:
          drawTile(tileBigGridDoorA, this, button0Held || playerHere ? 0 : 1, 0, cx, cy, 4);
          break;
        case bigGridDoorB:
          drawTile(tileBigGridDoorB, this, button1Held || playerHere ? 0 : 1, 0, cx, cy, 4);
          break;
        case bigGridStartPad:
          drawTile(tileBigGridStartPad, this, 0, 0, cx, cy, 4);
          break;
        default:
          break;
      }
    }
  }
}

void BigGrid::drawTitle() {
  const int w = width();
  const int h = height();
  const int s = textureSize();
  // Black while a title shows; in the last phase the grid shows through a
  // pattern that thins out as the timer runs down.
  // Whole columns while a title shows; else a mask per pixel, without a
  // branch, so the compiler can do a column in vectors.
  for (int x = 0; x < w; ++x) {
    uint8_t* column = pixels + x * s;
    if (introTimer >= 128) {
      std::memset(column, 0, static_cast<size_t>(h));
      continue;
    }
    for (int y = 0; y < h; ++y)
      column[y] &= (11 * x + 73 * y) % 64 < introTimer ? 0 : 0xff;
  }
  if (introTimer > 256)
    drawTile(tileTitle, this, 0, 0, w / 2, h / 2, 4);
  else if (introTimer > 128)
    drawTile(tileTitle, this, 1, 0, w / 2, h / 2, 4);
  else if (introTimer > 64)
    drawTile(tileTitleBreakup, this, gameRand() % 8, 0, w / 2, h / 2, 4);
}

void BigGrid::drawEnd() {
  // The picture closes like a blind, then shows the flickering end tile.
  endDissolve();
  if (endPhase >= endPictureAt)
    drawTile(tileEndPicture, this, 0, gameRand() % 8, width() / 2, height() / 2, 4);
}

GameProbe BigGrid::probe() {
  GameProbe p;
  p.numbers = {{"level", level},
               {"introTimer", introTimer},
               {"nextTerminalLevel", nextTerminalLevel},
               {"moveCooldown", moveCooldown}};
  p.figures = {{"big grid walker", double(cellX), double(cellY), level}};
  p.map = {bigGridCells, bigGridColumns, bigGridRows, bigGridLevels, 1.0};
  return p;
}
