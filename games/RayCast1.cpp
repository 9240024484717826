// RayCast1.cpp -- turning, walking, footsteps, doors, terminals and the ray
// SPDX-License-Identifier: MIT
// caster of the first-person maze.
#include "games/RayCast1.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/GameFactory.h"
#include "core/Keys.h"
#include "gfx/TileIds.h"
#include "gfx/Tileset.h"

const int32_t mazeCells[mazeSide * mazeSide] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // y = 0
    1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  // y = 1
    1, 0, 0, 1, 0, 0, 3, 0, 0, 0, 0, 4,  // y = 2
    1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1,  // y = 3
    1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1,  // y = 4
    1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1,  // y = 5
    1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1,  // y = 6
    1, 1, 2, 1, 1, 0, 0, 0, 1, 0, 0, 1,  // y = 7
    1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1,  // y = 8
    1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1,  // y = 9
    1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1,  // y = 10
    1, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // y = 11
};

// Floor (0) is never cast against.
const int32_t wallTiles[5] = {0, tileMazeWall, tileMazeDoor1, tileMazeDoor2, tileMazeTerminal};

namespace {

constexpr int cellWall = 1, cellDoor1 = 2, cellDoor2 = 3, cellTerminal = 4;
constexpr int texels = 16;  // wall textures are 16 x 16

int cellType(int cellX, int cellY) {
  // Outside the table counts as wall; the outer ring keeps the player inside anyway.
  if (cellX < 0 || cellX >= mazeSide || cellY < 0 || cellY >= mazeSide) return cellWall;
  return mazeCells[cellY * mazeSide + cellX];
}

// Distance along the ray between two crossings of one grid axis; infinite when
// the ray runs parallel to that axis, so the walk never steps along it.
float crossingSpacing(float along, float across) {
  const float along2 = along * along;
  if (along2 == 0.0f) return std::numeric_limits<float>::infinity();
  return std::sqrt(1.0f + across * across / along2);
}

// The ray's length to its first crossing of an axis: fraction of a cell times
// spacing (an infinite spacing stays infinite even from a cell boundary).
float firstCrossing(float fraction, float spacing) {
  return std::isinf(spacing) ? spacing : fraction * spacing;
}

// Slice height H / |dist|, at least 1. A wall met at distance 0 or so close that
// the height would not fit an int32 gets the largest int32: the slice then
// covers the column with the middle of the texture, as a very close wall does.
int32_t sliceHeight(int H, float dist) {
  const float absDist = std::fabs(dist);
  constexpr int32_t tallest = std::numeric_limits<int32_t>::max();
  if (!(absDist > 0.0f)) return tallest;
  const float height = H / absDist;
  if (height >= 2147483648.0f) return tallest;
  const int32_t h = static_cast<int32_t>(height);
  return h < 1 ? 1 : h;
}

}  // namespace

void sliceTextureRows(int H, int32_t lineHeight, int32_t from, int32_t to, int64_t* rows) {
  // 64-bit so that a slice of any height maps to texture rows 0..15. The
  // numerator grows by 16 a row; once it is not negative, truncation is the
  // floor, so quotient and remainder step along with one comparison a row.
  const int64_t L = lineHeight;
  int64_t numerator = 8 * (2 * static_cast<int64_t>(from) - H + L);
  int32_t y = from;
  for (; y < to && numerator < 0; ++y, numerator += 16) *rows++ = numerator / L;
  if (y >= to) return;
  int64_t quotient = numerator / L, remainder = numerator % L;
  const int64_t quotientStep = 16 / L, remainderStep = 16 % L;
  for (; y < to; ++y) {
    *rows++ = quotient;
    quotient += quotientStep;
    remainder += remainderStep;
    const bool carry = remainder >= L;
    quotient += carry;
    remainder -= carry ? L : 0;
  }
}

void fillWallSlice(int H, int32_t lineHeight, int32_t from, int32_t to, const uint8_t* texels, int S,
                   uint8_t* column) {
  int64_t texRows[64];
  for (int32_t y = from; y < to; ++y) {
    const int32_t chunk = (y - from) % 64;
    if (chunk == 0) sliceTextureRows(H, lineHeight, y, to - y < 64 ? to : y + 64, texRows);
    int v = S - 1 - static_cast<int>(texRows[chunk]);
    if (v < 0) v = 0;
    const uint8_t value = texels[v];
    column[y] = value == 16 ? 0 : value;
  }
}

RayCast1::RayCast1() {}

void RayCast1::update(int ticks) {
  bool moved = false;
  // Every entry acts, so a key held together with its twin acts twice.
  for (auto it = heldKeys.rbegin(); it != heldKeys.rend(); ++it) {
    switch (*it) {
      case keyA: case keyArrowLeft:
        angle = static_cast<float>(angle - static_cast<double>(0.08f) * ticks);
        break;
      case keyD: case keyArrowRight:
        angle = static_cast<float>(angle + static_cast<double>(0.08f) * ticks);
        break;
      case keyW: case keyArrowUp:
        walk(static_cast<double>(0.12f), ticks);
        moved = true;
        break;
      case keyS: case keyArrowDown:
        walk(-static_cast<double>(0.08f), ticks);
        moved = true;
        break;
      default:
        break;
    }
  }
  // The footsteps count as they would at one tick an update.
  if (moved)
    for (int t = 0; t < ticks; ++t) footstep();
}

void RayCast1::walk(double stepPerTick, int ticks) {
  // A tick at a time: a long update (a slow frame) then cannot carry the
  // player over a wall or a closed door, as a single long step would.
  for (int t = 0; t < ticks; ++t) {
    // One axis at a time, so a blocked step slides along the wall.
    const float dx = static_cast<float>(std::sin(static_cast<double>(angle)) * stepPerTick);
    if (!isBlocked(static_cast<int>(posX + dx), static_cast<int>(posY))) posX += dx;
    const float dy = static_cast<float>(std::cos(static_cast<double>(angle)) * stepPerTick);
    if (!isBlocked(static_cast<int>(posX), static_cast<int>(posY + dy))) posY += dy;
  }
}

void RayCast1::footstep() {
  // One tick walked: the first step sounds at 12, the second at 24, which
  // starts the next cycle.
  const int32_t t = stepTimer;
  if (t < 12 && t + 1 >= 12) {
    playGameSound(sampleStep3a, 0.3f, panAt(0));
    stepTimer = t + 1;
    return;
  }
  // A timer set past 24 wraps here too, so the steps never fall silent.
  if (t + 1 >= 24) {
    playGameSound(sampleStep3b, 0.3f, panAt(0));
    stepTimer = t - 24 + 1;
    if (++stepCount == 4) raiseMusicLevel(8);
    return;
  }
  stepTimer = t + 1;
}

bool RayCast1::isBlocked(int cellX, int cellY) {
  const bool standingThere =
      static_cast<int>(posX) == cellX && static_cast<int>(posY) == cellY;
  switch (cellType(cellX, cellY)) {
    case 0:
      return false;
    // A closed door still lets out a player it closed around.
    case cellDoor1:
      return !button1Held && !standingThere;
    case cellDoor2:
      return !button2Held && !standingThere;
    case cellTerminal:
      if (cellX == 2 && cellY == 11 && !platformSpawned) {
        platformSpawned = true;
        spawnFromTerminal(kindPlatform);
      } else if (cellX == 11 && cellY == 2 && !bouncerSpawned) {
        bouncerSpawned = true;
        spawnFromTerminal(kindBouncer);
      }
      return true;
    default:
      return true;
  }
}

void RayCast1::spawnFromTerminal(int kind) {
  // The new game grows out of the middle half of the maze view.
  const double x0 = viewport.x0, y0 = viewport.y0;
  const double w = viewport.x1 - viewport.x0, h = viewport.y1 - viewport.y0;
  GameFactory(kind, static_cast<int32_t>(x0 + 0.25 * w), static_cast<int32_t>(y0 + 0.25 * h),
              static_cast<int32_t>(x0 + 0.75 * w), static_cast<int32_t>(y0 + 0.75 * h));
}

bool RayCast1::seenAsWall(int cellX, int cellY) const {
  switch (cellType(cellX, cellY)) {
    case 0: return false;
    case cellDoor1: return !button1Held;
    case cellDoor2: return !button2Held;
    default: return true;
  }
}

int RayCast1::wallFrameRow(int cellX, int cellY, int side) const {
  if (cellType(cellX, cellY) != cellTerminal) return side;
  if (cellX == 2 && cellY == 11) return platformSpawned ? 1 : 0;
  if (cellX == 11 && cellY == 2) return bouncerSpawned ? 1 : 0;
  return 0;
}

void RayCast1::draw() {
  const float sinA = static_cast<float>(std::sin(static_cast<double>(angle)));
  const float cosA = static_cast<float>(std::cos(static_cast<double>(angle)));
  const int frameBase = tickCount / 4;
  const int W = width();
  for (int x = 0; x < W; ++x) castColumn(x, sinA, cosA, frameBase);
  endDissolve();
  Game::draw();
}

void RayCast1::castColumn(int x, float sinA, float cosA, int frameBase) {
  const int W = width(), H = height(), T = textureSize();
  const float camX = 2.0f * x / W - 1.0f;
  const float rayDirX = sinA + camX * cosA;
  const float rayDirY = cosA - camX * sinA;
  int mapX = static_cast<int>(posX), mapY = static_cast<int>(posY);
  const float deltaX = crossingSpacing(rayDirX, rayDirY);
  const float deltaY = crossingSpacing(rayDirY, rayDirX);
  const int stepX = rayDirX < 0 ? -1 : 1;
  const int stepY = rayDirY < 0 ? -1 : 1;
  float sideX = firstCrossing(rayDirX < 0 ? posX - mapX : mapX + 1 - posX, deltaX);
  float sideY = firstCrossing(rayDirY < 0 ? posY - mapY : mapY + 1 - posY, deltaY);

  // Walk the grid to the first cell that stops the eye; ties step along y.
  int side = 0;
  do {
    if (sideX < sideY) {
      sideX += deltaX;
      mapX += stepX;
      side = 0;
    } else {
      sideY += deltaY;
      mapY += stepY;
      side = 1;
    }
  } while (!seenAsWall(mapX, mapY));

  // Perpendicular distance, so walls do not bulge toward the screen's edges.
  const float dist = side == 0 ? (mapX - posX + (1 - stepX) / 2) / rayDirX
                               : (mapY - posY + (1 - stepY) / 2) / rayDirY;
  const int32_t lineHeight = sliceHeight(H, dist);
  int32_t drawStart = H / 2 - lineHeight / 2;
  if (drawStart < 0) drawStart = 0;
  int32_t drawEnd = H / 2 + lineHeight / 2;
  if (drawEnd >= H) drawEnd = H - 1;  // the top row stays black

  // A tile that is missing or lacks the frame leaves the slice black.
  const Tile* tile = tileAt(wallTiles[cellType(mapX, mapY)]);
  if (!tile || tile->frameColumns < 1) return;
  const int frameRow = wallFrameRow(mapX, mapY, side);
  const uint8_t* image = tile->image(frameRow, frameBase % tile->frameColumns);
  if (!image) return;
  const int S = tile->size;

  const float wallX = side == 0 ? posY + dist * rayDirY : posX + dist * rayDirX;
  float fraction = wallX - std::floor(wallX);
  if (!(fraction >= 0.0f && fraction < 1.0f)) fraction = 0.0f;
  int texX = static_cast<int>(fraction * texels);
  if ((side == 0 && rayDirX > 0) || (side == 1 && rayDirY < 0)) texX = texels - 1 - texX;
  // A tile smaller than 16 x 16 has its texel coordinates clamped into it.
  const int u = texX < S ? texX : S - 1;

  fillWallSlice(H, lineHeight, drawStart, drawEnd, image + u * S, S, pixels + x * T);
}

GameProbe RayCast1::probe() {
  GameProbe p;
  p.numbers = {{"angle", angle}, {"stepCount", stepCount}};
  p.figures = {{"maze walker", posX, posY, 0}};
  p.map = {mazeCells, mazeSide, mazeSide, 1, 1.0};
  return p;
}
