// Bouncer.cpp -- the player, the chaser, the catch and the freeze noise.
// SPDX-License-Identifier: MIT
#include "games/Bouncer.h"

#include <cstdint>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/GameRandom.h"
#include "core/Keys.h"
#include "core/Remainder.h"
#include "gfx/TileBlitter.h"
#include "gfx/TileIds.h"

namespace {

constexpr int32_t playerStartX = 192, playerStartY = 144;
constexpr int32_t chaserStartX = 64, chaserStartY = 48;
constexpr int32_t freezeAfterCatch = 48;
constexpr int32_t catchDistance = 6;
constexpr int playerTile = tileSmallGrid2Figure, chaserTile = tileBouncerChaser;

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// One unit from from toward to.
int32_t towards(int32_t from, int32_t to) {
  return from < to ? from + 1 : (from > to ? from - 1 : from);
}

int32_t distance(int32_t a, int32_t b) { return a > b ? a - b : b - a; }


}  // namespace

Bouncer::Bouncer() { raiseMusicLevel(11); }

void Bouncer::update(int ticks) {
  // Frozen: keys and chaser wait. The freeze ends in the first update after it ran out.
  if (freezeTimer > 0) {
    freezeTimer -= ticks;
    return;
  }
  freezeTimer = 0;

  // Every entry counts, so opposite keys cancel out.
  for (auto it = heldKeys.rbegin(); it != heldKeys.rend(); ++it) {
    int dx = 0, dy = 0;
    if (!keyDirection(*it, dx, dy)) continue;
    playerX += 4 * ticks * dx;
    playerY += 4 * ticks * dy;
  }
  playerX = clamp(playerX, 4, 248);
  playerY = clamp(playerY, 12, 180);
  moveChaser();

  if (distance(chaserX, playerX) + distance(chaserY, playerY) < catchDistance) {
    freezeTimer = freezeAfterCatch;
    playerX = playerStartX;
    playerY = playerStartY;
    chaserX = chaserStartX;
    chaserY = chaserStartY;
    playGameSound(sampleDeath, 0.3f, panAt(0.5));
  }
}

void Bouncer::moveChaser() {
  // One unit per axis per update, however many ticks it covers.
  chaserX = clamp(towards(chaserX, playerX), 8, 244);
  chaserY = clamp(towards(chaserY, playerY), 16, 176);
}

void Bouncer::draw() {
  drawTile(playerTile, this, 0, 0, playerX / 4, playerY / 4, 4);
  // The chaser alternates between two images every 8 ticks.
  drawTile(chaserTile, this, 0, (tickCount / 8) % 2, chaserX / 4, chaserY / 4, 0);
  if (freezeTimer > 0) drawNoise();
  endDissolve();
  Game::draw();
}

void Bouncer::drawNoise() {
  // Each pixel survives eight draws against the timer, so the noise thins out
  // as the freeze runs down: a draw r with v >= r makes v the draw after it,
  // and a pixel left with v > 0 draws its colour.
  const uint32_t n = static_cast<uint32_t>(freezeTimer);
  const RemainderBy byN(n);
  const int W = width(), H = height(), T = textureSize();
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) {
      uint32_t v = n;
      for (int k = 0; k < 8; ++k)
        if (v >= byN(static_cast<uint32_t>(gameRand()))) v = byN(static_cast<uint32_t>(gameRand()));
      if (v > 0) pixels[x * T + y] = static_cast<uint8_t>(3 + gameRand() % 3);
    }
}

GameProbe Bouncer::probe() {
  GameProbe p;
  p.numbers = {{"freezeTimer", freezeTimer}};
  p.figures = {{"bouncer player", double(playerX), double(playerY), 0},
               {"chaser", double(chaserX), double(chaserY), 0}};
  return p;
}
