// PlatformTest.cpp -- jumping, running, walls, bridges, the button and the
// SPDX-License-Identifier: MIT
// picture of the platform level.
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/GameFactory.h"
#include "core/Keys.h"
#include "games/Platform.h"
#include "tests/unit/TestSupport.h"

namespace {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    GameFactory(kindPlatform, 0, 0, 480, 384);
    game = static_cast<Platform*>(gameList[0]);
    takeSounds();  // the arrival sound
  }
  void TearDown() override { resetWorld(); }  // frees the games

  void run(int updates, int ticks = 1) {
    for (int i = 0; i < updates; ++i) game->update(ticks);
  }

  Platform* game = nullptr;
};



}  // namespace

TEST_F(PlatformTest, AJumpInTheOpenRisesTheSameWhetherTicksComeOneByOneOrTogether) {
  for (int ticksPerUpdate : {1, 13}) {
    SCOPED_TRACE(ticksPerUpdate);
    SetUp();
    game->posX = 84.0f;  // column 3: nothing above but the unheld bridge
    game->keyDown(keyArrowUp);
    EXPECT_FLOAT_EQ(game->velY, 6.0f);
    const auto sounds = takeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].sampleId, sampleJump);
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(sounds[0].pan, game->panAt(84.0 / 240));

    game->keyDown(keyW);  // in the air: no second jump
    EXPECT_FLOAT_EQ(game->velY, 6.0f);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(game->heldKeys, (std::list<int>{keyArrowUp, keyW}));

    run(13 / ticksPerUpdate, ticksPerUpdate);
    EXPECT_NEAR(game->posY, 24.1f + 37.05f, 1e-3);
    EXPECT_NEAR(game->velY, 0.15f, 1e-5);
    game->update(1);
    EXPECT_LT(game->posY, 24.1f + 37.05f);
  }
}

TEST_F(PlatformTest, FromTheStartCellTheHeadMeetsTheWallAbove) {
  game->keyDown(keyW);
  run(7);
  EXPECT_NEAR(game->posY, 53.5f, 1e-3);
  game->update(1);  // the head would enter cell (1, 3)
  EXPECT_NEAR(game->posY, 53.5f, 1e-3);
  EXPECT_EQ(game->velY, 0.0f);
  takeSounds();
  game->keyDown(keyW);  // standing still in the air is no ground
  EXPECT_EQ(game->velY, 0.0f);
  EXPECT_TRUE(takeSounds().empty());
  run(40);
  EXPECT_GE(game->posY, 24.0f);  // back on the floor, resting less than 0.45 above it
  EXPECT_LT(game->posY, 24.45f);
  EXPECT_EQ(game->velY, 0.0f);
}

TEST_F(PlatformTest, RunningSettlesNearOnePointSixAndDecaysToRest) {
  game->heldKeys = {keyArrowRight};
  run(15);
  const float before = game->posX;
  game->update(1);
  EXPECT_NEAR(game->posX - before, 1.6f, 0.01f);

  game->heldKeys.clear();
  // 1.04 decays by 0.65 a tick and snaps to 0 on the sixth tick (0.078 < 0.1).
  float v = game->velX;
  for (int i = 0; i < 6; ++i) {
    game->update(1);
    const float expected = v * 0.65f;
    ASSERT_EQ(game->velX, expected < 0.1f ? 0.0f : expected) << i;
    v = game->velX;
  }
  EXPECT_EQ(v, 0.0f);
  EXPECT_LT(game->posX + 1, 168.0f);
}

TEST_F(PlatformTest, TheRunningPushScalesWithTheTicksAndFrictionActsOnEach) {
  struct Case { int key, ticks; float x, velX; };
  const Case cases[] = {
      {keyArrowLeft, 2, 98.152f, -0.4732f},   // -1.12, then 98.88 and -0.728
      {keyArrowRight, 3, 103.4818f, 0.46137f}, // 1.68, then 101.68, 102.772
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    SetUp();
    game->posX = 100.0f;  // in open air, from rest
    game->posY = 120.0f;
    game->heldKeys = {c.key};
    game->update(c.ticks);
    EXPECT_NEAR(game->posX, c.x, 1e-4);
    EXPECT_NEAR(game->velX, c.velX, 1e-5);
  }
}

TEST_F(PlatformTest, RunningIntoAWallStopsAtOnce) {
  struct Case { int key; float lo, hi; };
  const Case cases[] = {
      {keyArrowRight, 168.0f - 1 - 1.7f, 168.0f - 1},  // the wall of cell (7, 1)
      {keyA, 24.0f + 4, 24.0f + 4 + 1.7f},        // the side wall
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SetUp();
    game->heldKeys = {c.key};
    run(120);
    EXPECT_EQ(game->velX, 0.0f);
    EXPECT_GE(game->posX, c.lo);
    EXPECT_LT(game->posX, c.hi);
  }
}

TEST_F(PlatformTest, ASlowFrameNeverCarriesTheFigureThroughAWall) {
  // Near the top of a jump under the upper floor, the head in row 3 just left
  // of the wall (4, 3); Right and 'd' together push 36 pixels at once in an
  // update of 32 ticks, more than a cell and the figure's width together.
  for (int ticks : {12, 20, 32}) {
    SCOPED_TRACE(ticks);
    SetUp();
    game->posX = 93.0f;
    game->posY = 58.0f;
    game->heldKeys = {keyArrowRight, keyD};
    game->update(ticks);
    EXPECT_LT(game->posX + 1, 96.0f);
  }
}

TEST_F(PlatformTest, BridgesFollowTheirButtonsAndLiftTheFeetWhenTheyTurnSolid) {
  struct Case { bool* flag; int column; int openFrame, solidFrame; };
  const Case cases[] = {
      {&button1Held, 2, 4, 2},
      {&button0Held, 5, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    SetUp();
    const int bridgeCentre = 24 * c.column + 12;
    game->posX = bridgeCentre;
    game->posY = 80.0f;  // feet inside the bridge cell, row 3
    game->draw();
    EXPECT_EQ(shownColour(*game, bridgeCentre, 72), testTileValue(27, c.openFrame, 0));
    game->update(1);
    EXPECT_LT(game->posY, 80.0f);  // falls through

    game->posY = 80.0f;
    game->velY = 0.0f;
    *c.flag = true;
    game->update(1);
    EXPECT_FLOAT_EQ(game->posY, 96.0001f);
    EXPECT_EQ(game->velY, 0.0f);
    EXPECT_EQ(musicLevel, 10);
    game->draw();
    EXPECT_EQ(shownColour(*game, bridgeCentre, 72), testTileValue(27, c.solidFrame, 0));
  }
}

TEST_F(PlatformTest, OnlyTheReferencePointLiftsTheFeetOutOfABridge) {
  // The bridge (6, 3) turns solid with the feet at height 80 in row 3; the
  // column right of it, (7, 3), is air. Only the cell under (posX, posY) counts,
  // not the box's edges at posX - 4 and posX + 1.
  struct Case { float x, yAfter; };
  const Case cases[] = {
      {170.0f, 80.0f},    // the left edge in the bridge, the point in the air: stays
      {167.0f, 96.0001f}, // the point in the bridge, the right edge in the air: lifted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SetUp();
    button0Held = true;
    game->posX = c.x;
    game->posY = 80.0f;
    game->update(1);
    EXPECT_FLOAT_EQ(game->posX, c.x);
    EXPECT_FLOAT_EQ(game->posY, c.yAfter);
    EXPECT_EQ(game->velY, 0.0f);
  }
}

TEST_F(PlatformTest, TheButtonCellSetsTheFlagWithOneSoundPerChange) {
  game->posY = 96.0001f;  // on the upper floor
  game->posX = 44.0f;     // in the button cell (1, 4), its left edge left uncovered
  game->update(1);
  game->update(1);
  EXPECT_TRUE(button2Held);
  std::vector<PlayedSound> sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sampleId, sampleButton2);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(sounds[0].pan, game->panAt(44.0 / 240));
  game->draw();
  EXPECT_EQ(shownColour(*game, 26, 110), testTileValue(27, 7, 0));

  game->posX = 64.0f;  // cell (2, 4)
  game->update(1);
  game->update(1);
  EXPECT_FALSE(button2Held);
  sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sampleId, sampleRelease2);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.2f);
  EXPECT_FLOAT_EQ(sounds[0].pan, 480 * (64.0f / 240) / 1024 - 0.5f);  // where it is now: -0.375
  game->draw();
  EXPECT_EQ(shownColour(*game, 26, 110), testTileValue(27, 6, 0));
}

TEST_F(PlatformTest, PictureShowsTheLevelTheFigureAndABlackStrip) {
  // Bytes in the last 16 framebuffer columns are never shown.
  for (int x = 240; x < 256; ++x)
    for (int y = 0; y < 192; ++y) game->pixels[x * 256 + y] = 6;
  game->draw();
  EXPECT_EQ(shownColour(*game, 12, 12), testTileValue(27, 1, 0));   // wall (0, 0)
  EXPECT_EQ(shownColour(*game, 60, 36), testTileValue(27, 0, 0));   // air is drawn too
  EXPECT_EQ(shownColour(*game, 36, 36), testTileValue(26, 0, 0));   // the figure, 12 above its feet
  EXPECT_EQ(shownColour(*game, 239, 100), testTileValue(27, 1, 0)); // the right wall
  for (int x = 240; x < 256; ++x)
    for (int y = 0; y < 192; ++y) ASSERT_EQ(shownColour(*game, x, y), 0) << x << "," << y;
}
