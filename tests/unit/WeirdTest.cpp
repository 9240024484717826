// WeirdTest.cpp -- the warp curve, the colour of a pixel and the warp keys.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/Keys.h"
#include "games/Weird.h"
#include "tests/unit/TestSupport.h"

namespace {

}  // namespace

TEST(Weird, WarpCurveIsOddWithItsEndValues) {
  EXPECT_EQ(warpCurve(0.0f), 0.0f);
  EXPECT_EQ(warpCurve(0.5f), 1.375f);
  EXPECT_EQ(warpCurve(-0.5f), -1.375f);
  EXPECT_EQ(warpCurve(0.25f), 0.53125f);  // 1.5 * 0.25 * 0.75 + 4 * 0.25 * 0.25
  EXPECT_EQ(warpCurve(-0.25f), -0.53125f);
}

TEST(Weird, CentrePixelTakesThePhaseAlone) {
  // At (32, 24) both curve values are 0; with both warps 0 that makes d = 0,
  // so ex = ey = 0: colour = trunc((100 + phase) * 50) mod 16.
  struct Case { int ticks; int colour; };
  const Case cases[] = {
      {0, 8},      // 5000
      {5000, 6},   // t = 0.5, phase 19.17702: 5958.85
      {40000, 14}, // t = 4, phase -30.27210: 3486.39
      // t = 66.1386948 in single precision (66.1387 exactly would give 4670.997,
      // colour 14): 4671.004
      {661387, 15},
  };
  for (const Case& c : cases) {
    resetWorld();
    Weird weird;
    tickCount = c.ticks;
    weird.draw();
    EXPECT_EQ(shownColour(weird, 32, 24), c.colour) << "tickCount " << c.ticks;
  }
}

TEST(Weird, OffCentrePixelFollowsTheWarps) {
  resetWorld();
  Weird weird;
  EXPECT_EQ(musicLevel, 12);
  // Without warps d = (fv, fu, 0). At (0, 0) fu = fv = -1.375, so ex = ey = -0.70711:
  // (99.29289 * 50) - 0.70711 = 4963.94, colour 3.
  weird.draw();
  EXPECT_EQ(shownColour(weird, 0, 0), 3);

  // At (48, 12) fu = 0.53125, fv = -0.53125; with X = 0.5, Y = -0.25:
  // d = (-0.1640625, 0.015625, 0.3984375), len = 0.4311764,
  // ex = -0.3804997, ey = 0.0362381: 4980.975 + 0.036 = 4981.011, colour 5.
  weird.warpX = 0.5f;
  weird.warpY = -0.25f;
  weird.draw();
  EXPECT_EQ(shownColour(weird, 48, 12), 5);
  // At (48, 0) fu = 0.53125, fv = -1.375, so d3 = X fu + Y fv = 0.609375 (with
  // the curve values swapped it would be -0.8203125): d = (-1.0078125,
  // -0.40625, 0.609375), len = 1.2458183, ex = -0.8089563, ey = -0.3260909:
  // 4959.552 - 0.326 = 4959.226, colour 15.
  EXPECT_EQ(shownColour(weird, 48, 0), 15);
}

TEST(Weird, TheEndDissolvesWholeRows) {
  resetWorld();
  Weird weird;
  tickCount = 777;
  weird.draw();
  const int before = shownColour(weird, 20, 0);
  ASSERT_NE(before, 0);
  endPhase = 1;  // row 0 only
  weird.draw();
  for (int x = 0; x < 64; ++x) EXPECT_EQ(shownColour(weird, x, 0), 0);
  EXPECT_NE(shownColour(weird, 20, 1), 0);
}

TEST(Weird, KeysMoveTheWarpsOncePerUpdate) {
  resetWorld();
  Weird weird;
  weird.heldKeys = {keyArrowRight};
  for (int i = 0; i < 40; ++i) weird.update(1 + i % 32);  // the tick count does not matter
  EXPECT_NEAR(weird.warpX, 3.0f, 1e-4f);
  EXPECT_EQ(weird.warpY, 0.0f);

  resetWorld();
  Weird other;
  other.heldKeys = {keyA, keyW, keyS, keySpace, keyArrowUp};
  for (int i = 0; i < 4; ++i) other.update(32);
  EXPECT_NEAR(other.warpX, -0.3f, 1e-5f);
  EXPECT_NEAR(other.warpY, 0.3f, 1e-5f);  // two ups, one down
}
