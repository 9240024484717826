// Tetris.cpp -- steering, falling, landing and the group search of the blocks.
// SPDX-License-Identifier: MIT
#include "games/Tetris.h"

#include <cstdlib>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/GameRandom.h"
#include "core/Keys.h"
#include "gfx/TileBlitter.h"
#include "gfx/TileIds.h"

int32_t tetrisBoard[boardCells];

namespace {

constexpr int cellPixels = 8;
constexpr int32_t fallTicks = 32;  // ticks per row without Down
constexpr int32_t moveTicks = 6;
constexpr int32_t colourTicks = 14;
constexpr int32_t downSpeedUp = 7; // extra ticks off the fall timer per tick with Down
constexpr int frameColour = 2;
constexpr int groupToMatch = 4;

int32_t& cell(int x, int y) { return tetrisBoard[x + boardColumns * y]; }

int32_t randomColour() { return gameRand() % 3 + 1; }

}  // namespace

Tetris::Tetris()
    : pieceX(4), pieceY(boardRows - 1), pieceColour(randomColour()), fallTimer(fallTicks),
      moveCooldown(0), colourCooldown(0) {
  for (int32_t& c : tetrisBoard) c = 0;
  raiseMusicLevel(13);
}

void Tetris::steer(int key, int ticks) {
  switch (key) {
    case keyW: case keyArrowUp:
      if (colourCooldown <= 0) {
        pieceColour = pieceColour % 3 + 1;
        colourCooldown = colourTicks;
      }
      break;
    case keyS: case keyArrowDown:
      fallTimer -= downSpeedUp * ticks;
      break;
    case keyD: case keyArrowRight:
      if (moveCooldown <= 0 && pieceX < boardColumns - 1 && cell(pieceX + 1, pieceY) == 0) {
        moveCooldown = moveTicks;
        pieceX += 1;
      }
      break;
    case keyA: case keyArrowLeft:
      if (moveCooldown <= 0 && pieceX > 0 && cell(pieceX - 1, pieceY) == 0) {
        moveCooldown = moveTicks;
        pieceX -= 1;
      }
      break;
    default:
      break;
  }
}

void Tetris::update(int ticks) {
  moveCooldown -= ticks;
  colourCooldown -= ticks;
  // The newest key is tried first, so it wins the shared cooldowns.
  for (auto it = heldKeys.rbegin(); it != heldKeys.rend(); ++it) steer(*it, ticks);

  fallTimer -= ticks;
  if (fallTimer > 0) return;
  fallTimer = fallTicks;  // the overshoot is dropped: at most one row per update
  if (pieceY > 0 && cell(pieceX, pieceY - 1) == 0) {
    pieceY -= 1;
    return;
  }
  land();
}

void Tetris::land() {
  playGameSound(sampleDrop, 0.3f, panAt(pieceX * 0.125));
  // A block spawned on an occupied top cell lands there and replaces it.
  cell(pieceX, pieceY) = pieceColour;
  markGroup(pieceX, pieceY);
  pieceColour = randomColour();
  pieceY = boardRows - 1;
  pieceX = gameRand() % boardColumns;
}

void Tetris::markGroup(int x0, int y0) {
  // Each cell is expanded at most once and queues at most four neighbours, so
  // the queue never holds more than the start plus four per cell.
  constexpr int queueSize = 1 + 4 * boardCells;
  int queue[queueSize];
  bool visited[boardCells] = {};
  if (x0 < 0 || x0 >= boardColumns || y0 < 0 || y0 >= boardRows) return;
  int head = 0, tail = 0, count = 0;
  const int32_t colour = cell(x0, y0);
  queue[tail++] = x0 + boardColumns * y0;
  while (head < tail) {
    const int at = queue[head++];
    if (visited[at]) continue;
    visited[at] = true;
    count += 1;
    const int x = at % boardColumns, y = at / boardColumns;
    if (x > 0 && cell(x - 1, y) == colour) queue[tail++] = at - 1;
    if (y > 0 && cell(x, y - 1) == colour) queue[tail++] = at - boardColumns;
    if (x < boardColumns - 1 && cell(x + 1, y) == colour) queue[tail++] = at + 1;
    if (y < boardRows - 1 && cell(x, y + 1) == colour) queue[tail++] = at + boardColumns;
  }
  if (count < groupToMatch) return;
  for (int i = 0; i < boardCells; ++i)
    if (visited[i]) tetrisBoard[i] = matchedCell;
  playGameSound(sampleTetris, 0.3f, panAt(0));
}

void Tetris::draw() {
  const int w = width(), h = height(), s = textureSize();
  // The frame: bottom row and both sides; the top stays open.
  for (int x = 0; x < w; ++x) pixels[x * s] = frameColour;
  for (int y = 0; y < h; ++y) {
    pixels[y] = frameColour;
    pixels[(w - 1) * s + y] = frameColour;
  }
  for (int y = 0; y < boardRows; ++y)
    for (int x = 0; x < boardColumns; ++x) {
      const int32_t v = cell(x, y);
      if (v > 0)
        drawTile(tileTetrisBlock, this, v - 1, 0, cellPixels * x + 4, cellPixels * y + 4, 4);
    }
  drawTile(tileTetrisBlock, this, pieceColour - 1, 0, cellPixels * pieceX + 4,
           cellPixels * pieceY + 4, 4);
  endDissolve();
  Game::draw();
}

GameProbe Tetris::probe() {
  GameProbe p;
  p.numbers = {{"pieceColour", pieceColour}, {"fallTimer", fallTimer}};
  p.figures = {{"falling block", double(pieceX), double(pieceY), 0}};
  p.map = {tetrisBoard, boardColumns, boardRows, 1, 1.0};
  return p;
}
