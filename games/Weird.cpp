// Weird.cpp -- every pixel's colour from its place, the two warp values and a
// SPDX-License-Identifier: MIT
// slow phase; single-precision steps throughout, the phase product and the
// final value in double.
#include "games/Weird.h"

#include <cmath>

// Every product and sum is rounded to float on its own; a fused multiply-add
// would change colours on band edges. (GCC in ISO mode never fuses.)
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/Keys.h"

namespace {

constexpr float warpStep = 0.075f;
constexpr float phaseRate = 0.0001f;  // radians per tick
constexpr float minLength = 0.0001f;  // below this the direction counts as none

}  // namespace

float warpCurve(float v) {
  const float a = std::fabs(v);
  const float soft = 1.5f * v * (1.0f - a);
  const float steep = 4.0f * v * a;
  return soft + steep;
}

Weird::Weird() : warpX(0.0f), warpY(0.0f) { raiseMusicLevel(12); }

void Weird::update(int) {
  // Once per call, whatever the tick count: the warp follows the update rate.
  for (auto it = heldKeys.rbegin(); it != heldKeys.rend(); ++it) {
    int dx, dy;
    if (!keyDirection(*it, dx, dy)) continue;
    if (dx != 0) warpX += dx * warpStep;
    if (dy != 0) warpY += dy * warpStep;
  }
}

namespace {

// The colour index of one pixel from its two curve values.
uint8_t fieldPixel(float X, float Y, double phase, float fu, float fv) {
  const float d1 = X + Y * fu + fv;
  const float d2 = Y + fu + X * fv;
  const float d3 = X * fu + Y * fv;
  const float len = std::sqrt(d1 * d1 + d2 * d2 + d3 * d3);
  float ex = 0.0f, ey = 0.0f;
  if (len >= minLength) {
    ex = d1 / len;
    ey = d2 / len;
  }
  // Always positive: |ex|, |ey| <= 1 and |phase| <= 40.
  const int value = static_cast<int>((ex + 100.0 + phase) * 50.0 + ey);
  return static_cast<uint8_t>(value % 16);
}

}  // namespace

void drawWeirdField(float X, float Y, double phase, uint8_t* pixels, int s) {
  float fv[48];
  for (int y = 0; y < 48; ++y) fv[y] = warpCurve(y / 48.0f - 0.5f);
  for (int x = 0; x < 64; ++x) {
    const float fu = warpCurve(x / 64.0f - 0.5f);
    uint8_t* column = pixels + x * s;
    for (int y = 0; y < 48; ++y) column[y] = fieldPixel(X, Y, phase, fu, fv[y]);
  }
}

void Weird::draw() {
  const float t = static_cast<float>(tickCount * static_cast<double>(phaseRate));
  const double phase = 40.0 * static_cast<double>(std::sin(t));
  drawWeirdField(warpX, warpY, phase, pixels, textureSize());
  endDissolve();
  Game::draw();
}

GameProbe Weird::probe() {
  GameProbe p;
  p.numbers = {{"warpX", warpX}, {"warpY", warpY}};
  return p;
}
