// Platform.cpp -- running, gravity, collisions, the button and the picture of
// SPDX-License-Identifier: MIT
// the platform level.
#include "games/Platform.h"

#include <cmath>
#include <cstdint>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/Keys.h"
#include "gfx/TileBlitter.h"
#include "gfx/TileIds.h"

const int32_t levelCells[levelColumns * levelRows] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // row 0
    1, 8, 0, 0, 0, 0, 0, 1, 1, 1,  // row 1
    1, 0, 0, 0, 0, 0, 0, 0, 1, 1,  // row 2
    1, 1, 2, 2, 1, 3, 3, 0, 0, 1,  // row 3
    1, 6, 0, 0, 0, 0, 0, 0, 0, 1,  // row 4
    1, 0, 0, 0, 0, 0, 0, 0, 0, 1,  // row 5
    1, 0, 0, 0, 0, 0, 0, 0, 0, 1,  // row 6
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // row 7
};

namespace {

constexpr int cellAir = 0, cellBridge1 = 2, cellBridge0 = 3, cellButton = 6, cellStart = 8;
constexpr float boxLeft = 4.0f, boxRight = 1.0f, boxHeight = 17.0f;

int rowOf(float y) { return static_cast<int>(y / levelCellSize); }
int colOf(float x) { return static_cast<int>(x / levelCellSize); }

bool insideLevel(int col, int row) {
  return col >= 0 && col < levelColumns && row >= 0 && row < levelRows;
}

// A cell outside the table is solid, so the space above row 7 is a ceiling.
bool cellSolid(int col, int row) {
  return !insideLevel(col, row) || Platform::isSolid(levelCells[row * levelColumns + col]);
}

bool probeSolid(float x, float y) { return cellSolid(colOf(x), rowOf(y)); }

int levelFrameRow(int cellType) {
  switch (cellType) {
    case cellAir: return 0;
    case cellBridge1: return button1Held ? 2 : 4;
    case cellBridge0: return button0Held ? 3 : 5;
    case cellButton: return button2Held ? 7 : 6;
    case cellStart: return 8;
    default: return 1;
  }
}

}  // namespace

Platform::Platform() { raiseMusicLevel(9); }

bool Platform::isSolid(int cellType) {
  switch (cellType) {
    case cellAir: case cellButton: case cellStart: return false;
    case cellBridge1: return button1Held;
    case cellBridge0: return button0Held;
    default: return true;
  }
}

void Platform::keyDown(int key) {
  if ((key == keyW || key == keyArrowUp) && velY == 0.0f) {
    const int below = rowOf(posY) - 1;
    const bool ground = cellSolid(colOf(posX - boxLeft), below) ||
                        cellSolid(colOf(posX + boxRight), below);
    if (ground) {
      velY += 6.0f;
      playGameSound(sampleJump, 0.4f, panAt(posX / 240.0));
    }
  }
  Game::keyDown(key);
}

void Platform::update(int ticks) {
  // Once per update, before the per-tick steps.
  const double push = static_cast<double>(0.56f) * ticks;
  for (auto it = heldKeys.rbegin(); it != heldKeys.rend(); ++it) {
    if (*it == keyA || *it == keyArrowLeft) velX = static_cast<float>(velX - push);
    if (*it == keyD || *it == keyArrowRight) velX = static_cast<float>(velX + push);
  }
  for (int i = 0; i < ticks; ++i) tick();
  if (posY >= 96.0f) raiseMusicLevel(10);
  followButton();
}

// Whether the figure's box, feet at y and reference point at x, meets a solid cell.
bool Platform::boxBlockedAt(float x, float y) const {
  const float head = y + boxHeight;
  return probeSolid(x - boxLeft, y) || probeSolid(x + boxRight, y) ||
         probeSolid(x - boxLeft, head) || probeSolid(x + boxRight, head);
}

void Platform::tick() {
  // A push from a long update can move the figure more than a cell in one
  // tick; the box is then also tested at points at most a cell apart on the
  // way, so that it never passes through a wall. Any shorter move is tested
  // at its end alone.
  const int pieces = static_cast<int>(std::ceil(std::fabs(velX) / levelCellSize));
  bool blocked = boxBlockedAt(posX + velX, posY);
  for (int i = 1; i < pieces && !blocked; ++i)
    blocked = boxBlockedAt(static_cast<float>(posX + static_cast<double>(velX) * i / pieces), posY);
  if (blocked)
    velX = 0.0f;
  else
    posX = posX + velX;

  velX = velX * 0.65f;
  if (std::fabs(velX) < 0.1f) velX = 0.0f;

  velY = velY - 0.45f;
  const float newY = posY + velY;
  const float left = posX - boxLeft, right = posX + boxRight;
  if (velY < 0.0f) {
    // A landing keeps the feet where they were; later ticks let them sink closer.
    if (probeSolid(left, newY) || probeSolid(right, newY)) velY = 0.0f;
    else posY = newY;
  } else if (velY > 0.0f) {
    const float newHead = newY + boxHeight;
    if (probeSolid(left, newHead) || probeSolid(right, newHead)) velY = 0.0f;
    else posY = newY;
  } else {
    posY = newY;
  }

  // A bridge that turned solid around the feet lifts the figure onto it.
  if (probeSolid(posX, posY)) {
    posY = static_cast<float>(levelCellSize * (rowOf(posY) + 1) + static_cast<double>(0.0001f));
    velY = 0.0f;
  }
}

void Platform::followButton() {
  const int col = colOf(posX), row = rowOf(posY);
  const bool onButton = insideLevel(col, row) && levelCells[row * levelColumns + col] == cellButton;
  if (onButton != button2Held) {
    if (onButton) playGameSound(sampleButton2, 0.25f, panAt(posX / 240.0));
    else playGameSound(sampleRelease2, 0.2f, panAt(posX / 240.0));
  }
  button2Held = onButton;
}

void Platform::draw() {
  for (int row = 0; row < levelRows; ++row)
    for (int col = 0; col < levelColumns; ++col)
      drawTile(tilePlatformLevel, this, levelFrameRow(levelCells[row * levelColumns + col]), 0,
               levelCellSize * col + 12, levelCellSize * row + 12, 4);
  drawTile(tilePlatformFigure, this, 0, 0, static_cast<int>(posX),
           static_cast<int>(posY + 12.0), 4);
  endDissolve();
  Game::draw();
}

GameProbe Platform::probe() {
  GameProbe p;
  p.numbers = {{"velX", velX}, {"velY", velY}};
  p.figures = {{"platform figure", posX, posY, 0}};
  p.map = {levelCells, levelColumns, levelRows, 1, double(levelCellSize)};
  return p;
}
