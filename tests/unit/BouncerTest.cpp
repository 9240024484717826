// BouncerTest.cpp -- steering, the chaser, the catch, the freeze and its noise,
// SPDX-License-Identifier: MIT
// and the two sprites.
#include <gtest/gtest.h>

#include <cstdlib>
#include <list>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/GameFactory.h"
#include "core/GameRandom.h"
#include "core/Keys.h"
#include "games/Bouncer.h"
#include "tests/unit/TestSupport.h"

namespace {

class BouncerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    GameFactory(kindBouncer, 512, 0, 1024, 384);
    game = static_cast<Bouncer*>(gameList[0]);
    takeSounds();  // the arrival sound
  }
  void TearDown() override { resetWorld(); }  // frees the games

  void expectStartPositions(int freeze) {
    EXPECT_EQ(game->playerX, 192);
    EXPECT_EQ(game->playerY, 144);
    EXPECT_EQ(game->chaserX, 64);
    EXPECT_EQ(game->chaserY, 48);
    EXPECT_EQ(game->freezeTimer, freeze);
  }

  void expectDeathSound() {
    const auto sounds = takeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].sampleId, sampleDeath);
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(sounds[0].pan, 0.25f);  // the middle of (512, 0, 1024, 384)
  }

  Bouncer* game = nullptr;
};


}  // namespace

TEST_F(BouncerTest, WithNoKeyTheChaserCatchesInThe123rdUpdateAfterTheFreeze) {
  for (int i = 0; i < 32; ++i) game->update(1);  // the opening freeze
  EXPECT_EQ(game->freezeTimer, 0);
  EXPECT_EQ(game->chaserX, 64);
  for (int i = 0; i < 122; ++i) game->update(1);
  EXPECT_EQ(game->chaserX, 186);  // level after 96 updates, then closing in along x
  EXPECT_EQ(game->chaserY, 144);
  EXPECT_TRUE(takeSounds().empty());
  game->update(1);
  expectStartPositions(48);
  expectDeathSound();
}

TEST_F(BouncerTest, PlayerMovesFourUnitsATickTheChaserOneUnitAnUpdate) {
  struct Case { std::list<int> keys; int ticks; int x, y; };
  const Case cases[] = {
      {{keyArrowLeft, keyArrowRight}, 1, 192, 144},  // opposite keys cancel
      {{keyArrowUp, keyArrowDown, keyA}, 1, 188, 144},
      {{keyD}, 3, 204, 144},
      {{keyS}, 8, 192, 112},
      {{keyArrowRight, keyD}, 32, 248, 144},  // clamped
      {{keyW}, 32, 192, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    SetUp();
    game->freezeTimer = 0;
    game->heldKeys = c.keys;
    game->update(c.ticks);
    EXPECT_EQ(game->playerX, c.x);
    EXPECT_EQ(game->playerY, c.y);
    EXPECT_EQ(game->chaserX, 65);
    EXPECT_EQ(game->chaserY, 49);
  }
}

TEST_F(BouncerTest, TheChaserStaysInsideItsLimits) {
  game->freezeTimer = 0;
  game->playerX = 4;
  game->playerY = 12;
  game->chaserX = 8;
  game->chaserY = 16;
  game->update(1);
  EXPECT_EQ(game->chaserX, 8);
  EXPECT_EQ(game->chaserY, 16);
}

TEST_F(BouncerTest, FreezeIgnoresKeysAndACatchCanComeInTheUpdateThatEndsIt) {
  game->heldKeys = {keyArrowLeft};
  game->freezeTimer = 1;
  game->chaserX = 190;
  game->chaserY = 148;
  game->update(5);  // overshoots the freeze to -4
  EXPECT_EQ(game->playerX, 192);
  EXPECT_EQ(game->chaserX, 190);
  game->draw();  // an overrun freeze shows no noise
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 48; ++y) {
      const int c = shownColour(*game, x, y);
      ASSERT_TRUE(c < 3 || c > 5) << x << "," << y;
    }
  EXPECT_TRUE(takeSounds().empty());
  // The freeze ends and play goes on: player 188, chaser (189, 147), 4 apart.
  game->update(1);
  expectStartPositions(48);
  expectDeathSound();
}

TEST_F(BouncerTest, FreezeNoiseThinsOutAsTheFreezeRunsDown) {
  // From one seed, the noise pixels of one draw (of 3 072) at each freeze
  // value, drawn in this order: nearly all at 48, a third at 2, none at 1,
  // where every count falls to 0.
  struct Case { int freeze, noisy; };
  const Case cases[] = {{48, 2849}, {32, 2724}, {16, 2498}, {8, 2109}, {4, 1608}, {2, 1009}, {1, 0}};
  seedGameRandom(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freeze);
    game->freezeTimer = c.freeze;
    game->draw();
    int noisy = 0;
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 48; ++y) {
        const int colour = shownColour(*game, x, y);
        noisy += colour >= 3 && colour <= 5;
      }
    EXPECT_EQ(noisy, c.noisy);
  }
}

TEST_F(BouncerTest, ChaserIsDrawnAsStoredAndAlternatesEveryEightTicks) {
  // 8 x 8 images: the stored lower half (v < 4) one colour, the upper another.
  auto halves = [](int columns, const int (*colours)[2]) {
    Tile t = solidTile(8, 1, columns, 0);
    for (int c = 0; c < columns; ++c)
      for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v)
          t.data[c * 64 + u * 8 + v] = static_cast<uint8_t>(colours[c][v < 4 ? 0 : 1]);
    return t;
  };
  const int playerColours[1][2] = {{6, 7}};
  const int chaserColours[2][2] = {{8, 9}, {10, 11}};
  Tileset[9] = halves(1, playerColours);
  Tileset[24] = halves(2, chaserColours);
  game->freezeTimer = 0;
  struct Case { int ticks; int chaserBottom, chaserTop; };
  const Case cases[] = {{0, 8, 9}, {8, 10, 11}, {16, 8, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    tickCount = c.ticks;
    game->draw();
    // Chaser centred at (16, 12): rows 8..15 as stored, lower half at the bottom.
    EXPECT_EQ(shownColour(*game, 16, 8), c.chaserBottom);
    EXPECT_EQ(shownColour(*game, 16, 15), c.chaserTop);
    // Player centred at (48, 36), upright: the stored lower half shows on top.
    EXPECT_EQ(shownColour(*game, 48, 32), 7);
    EXPECT_EQ(shownColour(*game, 48, 39), 6);
  }
}
