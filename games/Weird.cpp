// Weird.cpp -- every pixel's colour from its place, the two warp values and a
// SPDX-License-Identifier: MIT
// slow phase; single-precision steps throughout, the phase product and the
// final value in double.
#include "games/Weird.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__) && !defined(__EMSCRIPTEN__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__) && !defined(__EMSCRIPTEN__)

// Four pixels of a column at once, each operation the same IEEE operation
// in the same order as fieldPixel (square root and division are exact in
// vectors too), the double part two lanes at a time.
void fieldColumnSse2(float X, float Y, double phase, float fu, const float* fv, uint8_t* column,
                     int h) {
  const __m128 x = _mm_set1_ps(X), y = _mm_set1_ps(Y), u = _mm_set1_ps(fu);
  const __m128 xu = _mm_mul_ps(x, u), xPlusYu = _mm_add_ps(x, _mm_mul_ps(y, u));
  const __m128 yPlusU = _mm_add_ps(y, u), least = _mm_set1_ps(minLength);
  const __m128d hundred = _mm_set1_pd(100.0), ph = _mm_set1_pd(phase), fifty = _mm_set1_pd(50.0);
  int row = 0;
  for (; row + 4 <= h; row += 4) {
    const __m128 v = _mm_loadu_ps(fv + row);
    const __m128 d1 = _mm_add_ps(xPlusYu, v);
    const __m128 d2 = _mm_add_ps(yPlusU, _mm_mul_ps(x, v));
    const __m128 d3 = _mm_add_ps(xu, _mm_mul_ps(y, v));
    const __m128 len = _mm_sqrt_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(d1, d1), _mm_mul_ps(d2, d2)), _mm_mul_ps(d3, d3)));
    const __m128 longEnough = _mm_cmpge_ps(len, least);
    const __m128 ex = _mm_and_ps(longEnough, _mm_div_ps(d1, len));
    const __m128 ey = _mm_and_ps(longEnough, _mm_div_ps(d2, len));
    auto half = [&](__m128 exHalf, __m128 eyHalf) {
      const __m128d e = _mm_cvtps_pd(exHalf);
      return _mm_cvttpd_epi32(
          _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_add_pd(e, hundred), ph), fifty), _mm_cvtps_pd(eyHalf)));
    };
    const __m128i low = half(ex, ey), high = half(_mm_movehl_ps(ex, ex), _mm_movehl_ps(ey, ey));
    const __m128i values = _mm_and_si128(_mm_unpacklo_epi64(low, high), _mm_set1_epi32(15));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(values, values), values);
    const int four = _mm_cvtsi128_si32(bytes);
    std::memcpy(column + row, &four, sizeof four);
  }
  for (; row < h; ++row) column[row] = fieldPixel(X, Y, phase, fu, fv[row]);
}

#endif

}  // namespace

void drawWeirdField(float X, float Y, double phase, uint8_t* pixels, int s, bool vectors) {
  float fv[48];
  for (int y = 0; y < 48; ++y) fv[y] = warpCurve(y / 48.0f - 0.5f);
  for (int x = 0; x < 64; ++x) {
    const float fu = warpCurve(x / 64.0f - 0.5f);
    uint8_t* column = pixels + x * s;
#if defined(__SSE2__) && !defined(__EMSCRIPTEN__)
    if (vectors) {
      fieldColumnSse2(X, Y, phase, fu, fv, column, 48);
      continue;
    }
#else
    (void)vectors;
#endif
    for (int y = 0; y < 48; ++y) column[y] = fieldPixel(X, Y, phase, fu, fv[y]);
  }
}

void Weird::draw() {
  const float t = static_cast<float>(tickCount * static_cast<double>(phaseRate));
  const double phase = 40.0 * static_cast<double>(std::sin(t));
  drawWeirdField(warpX, warpY, phase, pixels, textureSize(), true);
  endDissolve();
  Game::draw();
}
