// BigGridTest.cpp -- walking, bumping, terminals, doors, stairs, the title and the end.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <vector>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/GameFactory.h"
#include "core/GameRandom.h"
#include "core/Keys.h"
#include "core/ProcessEnd.h"
#include "games/BigGrid.h"
#include "gfx/TileIds.h"
#include "tests/unit/TestSupport.h"

namespace {


// Pixels the tests look at, and what the level 0 grid shows there with the
// player on its start pad: (4, 0) lies in cell (1, 1), a floor with walls to
// its left, below and right (edge frame 6); the centre lies in cell (3, 2), a
// floor with a wall above (edge frame 7).
constexpr int cornerX = 4, cornerY = 0;
constexpr int centreX = 128, centreY = 96;
const int cornerGrid = testTileValue(tileBigGridWallEdges, 6, 0);
const int centreGrid = testTileValue(tileBigGridWallEdges, 7, 0);

// A 64 x 64 tile of one image with one colour per quadrant of its stored
// elements (u, v): 6 for u < 32, v < 32; 7 for u < 32, v >= 32; 8 for u >= 32,
// v < 32; 9 for u >= 32, v >= 32. Each of the eight ways of drawing it puts a
// different pair of colours in the picture's two lower corners.
Tile quadrantTile() {
  Tile t = solidTile(64, 1, 1, 0);
  for (size_t k = 0; k < t.data.size(); ++k) {
    const int u = static_cast<int>(k / 64), v = static_cast<int>(k % 64);
    t.data[k] = static_cast<uint8_t>(6 + (u >= 32 ? 2 : 0) + (v >= 32 ? 1 : 0));
  }
  return t;
}

class BigGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    installProcessEndTrap();
    GameFactory(kindBigGrid, 0, 0, 1010, 754);  // where it rests while it runs alone
    grid = static_cast<BigGrid*>(gameList[0]);
    grid->introTimer = 0;  // past the title unless a test wants it
    takeSounds();
  }
  void TearDown() override { onProcessEnd = nullptr; }

  void runTicks(int n) {
    for (int i = 0; i < n; ++i) grid->update(1);
  }
  void placeAt(int level, int x, int y) {
    grid->level = level;
    grid->cellX = x;
    grid->cellY = y;
    grid->moveCooldown = grid->offsetX = grid->offsetY = 0;
  }
  // One update with key held, then the key released.
  void tap(int key) {
    grid->keyDown(key);
    grid->update(1);
    grid->keyUp(key);
  }

  BigGrid* grid = nullptr;
};

}  // namespace

TEST_F(BigGridTest, ConstructionStartsARun) {
  button0Held = button1Held = button2Held = true;
  endPhase = 700;
  gameCount = 0;  // the start sound is not a game sound
  BigGrid fresh;
  EXPECT_EQ(fresh.cellX, 1);
  EXPECT_EQ(fresh.cellY, 3);
  EXPECT_EQ(fresh.level, 0);
  EXPECT_EQ(fresh.nextTerminalLevel, 0);
  EXPECT_EQ(fresh.introTimer, 384);
  EXPECT_FALSE(button0Held || button1Held || button2Held);
  EXPECT_EQ(endPhase, 0);
  const auto sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sampleId, sampleStart);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.4f);
  EXPECT_EQ(sounds[0].pan, 0.0f);
}

TEST_F(BigGridTest, NewestDirectionKeyWinsAndReleasingItHandsBack) {
  grid->keyDown(keyArrowDown);
  grid->keyDown(keyArrowRight);
  grid->keyDown(keySpace);  // not a direction: skipped
  grid->update(1);
  EXPECT_EQ(grid->cellX, 2);
  EXPECT_EQ(grid->cellY, 3);

  grid->keyUp(keyArrowRight);
  runTicks(13);  // the next step may start 14 ticks after the last
  EXPECT_EQ(grid->cellY, 3);
  runTicks(1);
  EXPECT_EQ(grid->cellX, 2);
  EXPECT_EQ(grid->cellY, 2);
}

TEST_F(BigGridTest, HoldingIntoAWallBumpsEvery14TicksAndSnapsBack) {
  grid->keyDown(keyArrowUp);  // (1, 4) is a wall
  std::vector<int> bumpedAt;
  for (int i = 0; i <= 42; ++i) {
    grid->update(1);
    if (grid->offsetY == 6) {
      bumpedAt.push_back(i);
    } else {
      EXPECT_EQ(grid->offsetY, 0) << "update " << i;
    }
  }
  EXPECT_EQ(bumpedAt, (std::vector<int>{0, 14, 28, 42}));
  EXPECT_EQ(grid->cellY, 3);
  EXPECT_TRUE(takeSounds().empty());
  EXPECT_EQ(musicLevel, 0);
}

TEST_F(BigGridTest, AStepSlidesInOver11TicksAndSoundsOnlyDuringARun) {
  struct Case { int gameCount; bool heard; };
  const Case cases[] = {{1, true}, {0, false}, {endBegunGameCount, false}};
  for (const Case& c : cases) {
    gameCount = c.gameCount;
    musicLevel = 0;
    placeAt(0, 1, 3);
    tap(keyArrowRight);
    EXPECT_EQ(grid->cellX, 2);
    EXPECT_EQ(grid->offsetX, -64);
    EXPECT_EQ(musicLevel, 2);
    const auto sounds = takeSounds();
    if (c.heard) {
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_EQ(sounds[0].sampleId, sampleStep0);
      EXPECT_FLOAT_EQ(sounds[0].volume, 0.03f);
      EXPECT_FLOAT_EQ(sounds[0].pan, 1010 * 0.5f / 1024 - 0.5f);  // panAt(2 * 0.25)
    } else {
      EXPECT_TRUE(sounds.empty()) << "gameCount " << c.gameCount;
    }
    runTicks(10);
    EXPECT_EQ(grid->offsetX, -4);
    runTicks(1);
    EXPECT_EQ(grid->offsetX, 0);
  }
}

TEST_F(BigGridTest, EachTerminalAddsItsGameOnceAndNeverAfterADeeperOne) {
  // Level 0's terminal at (4, 3), bumped from below.
  placeAt(0, 4, 2);
  tap(keyArrowUp);
  ASSERT_EQ(gameList.size(), 2u);
  EXPECT_EQ(gameList[1]->kind, kindSmallGrid);
  EXPECT_EQ(gameList[1]->viewport, (Rect{1010, 754, 1262, 1005}));
  EXPECT_EQ(grid->nextTerminalLevel, 1);
  EXPECT_EQ(musicLevel, 3);
  EXPECT_EQ(grid->cellY, 2);
  EXPECT_EQ(grid->offsetY, 6);  // a terminal bumps like a wall
  const auto sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sampleId, sampleTerminal);

  runTicks(14);
  tap(keyArrowUp);
  EXPECT_EQ(grid->offsetY, 6);
  EXPECT_EQ(gameList.size(), 2u);

  // Level 1's terminal at (1, 1), from inside door A; every division truncates.
  grid->viewport = Rect{10, 20, 610, 460};
  placeAt(1, 2, 1);
  tap(keyArrowLeft);
  ASSERT_EQ(gameList.size(), 3u);
  EXPECT_EQ(gameList[2]->kind, kindSmallGrid2);
  EXPECT_EQ(gameList[2]->viewport, (Rect{160, 166, 310, 313}));
  EXPECT_EQ(grid->nextTerminalLevel, 2);
  EXPECT_EQ(musicLevel, 5);

  // Level 0's terminal is spent for good.
  placeAt(0, 4, 2);
  tap(keyArrowUp);
  EXPECT_EQ(gameList.size(), 3u);
  EXPECT_EQ(musicLevel, 5);

  // Level 2's terminal at (1, 2), from inside door A.
  placeAt(2, 2, 2);
  tap(keyArrowLeft);
  ASSERT_EQ(gameList.size(), 4u);
  EXPECT_EQ(gameList[3]->kind, kindRayCast1);
  EXPECT_EQ(grid->nextTerminalLevel, 3);
  EXPECT_EQ(musicLevel, 7);
}

TEST_F(BigGridTest, DoorsOpenWithTheirOwnButtonAndStayOpenUnderThePlayer) {
  struct Case { int level, doorX, doorY, inKey, outKey; bool* own; bool* other; int tile; };
  const Case cases[] = {
      // door A, entered from above; door B, entered from the left
      {0, 3, 1, keyArrowDown, keyArrowUp, &button0Held, &button1Held, tileBigGridDoorA},
      {1, 4, 2, keyArrowRight, keyArrowLeft, &button1Held, &button0Held, tileBigGridDoorB},
  };
  for (const Case& c : cases) {
    const int fromX = 3, fromY = 2;
    const int doorPixelX = 64 * c.doorX - 32, doorPixelY = 64 * c.doorY - 32;
    placeAt(c.level, fromX, fromY);
    *c.own = false;
    *c.other = true;
    tap(c.inKey);
    EXPECT_EQ(grid->cellX, fromX);  // the other room's button does not open it
    EXPECT_EQ(grid->cellY, fromY);

    *c.other = false;
    *c.own = true;
    grid->moveCooldown = 0;
    tap(c.inKey);
    ASSERT_EQ(grid->cellX, c.doorX);
    ASSERT_EQ(grid->cellY, c.doorY);
    // The sprite still starts on the cell it came from, so the door shows.
    grid->draw();
    EXPECT_EQ(shownColour(*grid, doorPixelX, doorPixelY), testTileValue(c.tile, 0, 0));
    *c.own = false;  // the button is let go while the player stands in the door
    grid->draw();
    EXPECT_EQ(shownColour(*grid, doorPixelX, doorPixelY), testTileValue(c.tile, 0, 0));

    runTicks(14);
    tap(c.outKey);
    EXPECT_EQ(grid->cellX, fromX);
    EXPECT_EQ(grid->cellY, fromY);
    runTicks(11);
    grid->draw();
    EXPECT_EQ(shownColour(*grid, doorPixelX, doorPixelY), testTileValue(c.tile, 1, 0));  // closed
  }
}

TEST_F(BigGridTest, StairsChangeLevelOnTheSeventhTickAfterTheStep) {
  struct Case { int level, x, y, key; int newLevel, newY, offsetY, music; };
  const Case cases[] = {
      {0, 3, 1, keyArrowDown, 1, 3, 26, 4},  // down from door A at (3, 1) to the stairs (3, 0)
      {1, 4, 1, keyArrowDown, 2, 3, 26, 6},  // down through (4, 0)
      {1, 3, 3, keyArrowUp, 0, 1, -26, 2},   // up through (3, 4): no raise beyond the step's
  };
  for (const Case& c : cases) {
    musicLevel = 0;
    placeAt(c.level, c.x, c.y);
    tap(c.key);
    runTicks(6);
    EXPECT_EQ(grid->level, c.level);
    runTicks(1);
    EXPECT_EQ(grid->level, c.newLevel);
    EXPECT_EQ(grid->cellX, c.x);
    EXPECT_EQ(grid->cellY, c.newY);
    EXPECT_EQ(grid->offsetY, c.offsetY);  // 32 in from the far edge, one tick slid
    EXPECT_EQ(grid->moveCooldown, 8);
    EXPECT_EQ(musicLevel, c.music);
  }
}

TEST_F(BigGridTest, ALongUpdateRunsItsTicksFirstAndReadsTheKeysOnce) {
  grid->keyDown(keyArrowRight);
  grid->update(32);  // one step, taken after the ticks: it has not slid at all
  EXPECT_EQ(grid->cellX, 2);
  EXPECT_EQ(grid->offsetX, -64);
  EXPECT_EQ(grid->moveCooldown, 14);
  grid->update(14);  // slid in and rested: the held key bumps the wall (3, 3)
  EXPECT_EQ(grid->cellX, 2);
  EXPECT_EQ(grid->offsetX, 6);
  grid->keyUp(keyArrowRight);

  // Onto the stairs (3, 0), then one long update: the level changes on its
  // 7th tick and the sprite slides all the way in within the same update.
  placeAt(0, 3, 1);
  tap(keyArrowDown);
  grid->update(32);
  EXPECT_EQ(grid->level, 1);
  EXPECT_EQ(grid->cellY, 3);
  EXPECT_EQ(grid->offsetY, 0);
}

TEST_F(BigGridTest, SpritesAreDrawnMirroredTopToBottom) {
  struct Case { int tile, cellX, cellY; };
  const Case cases[] = {
      {tileBigGridPlayer, 1, 3},  // on its start pad
      {tileBigGridWall, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    Tileset = testTileset();
    Tileset[c.tile] = quadrantTile();
    grid->draw();
    // The stored upper half shows at the bottom; left stays left.
    const int x0 = 64 * c.cellX - 64, y0 = 64 * c.cellY - 64;
    EXPECT_EQ(shownColour(*grid, x0, y0), 7);
    EXPECT_EQ(shownColour(*grid, x0 + 63, y0), 9);
    EXPECT_EQ(shownColour(*grid, x0, y0 + 63), 6);
    EXPECT_EQ(shownColour(*grid, x0 + 63, y0 + 63), 8);
  }
}

TEST_F(BigGridTest, TitleSoundsStartAndRaisesTheMusicOnEnteringItsPhases) {
  grid->introTimer = 384;
  std::vector<int> startAt;
  int musicAt = -1;
  for (int i = 0; i < 390; ++i) {
    grid->update(1);
    for (const PlayedSound& s : takeSounds())
      if (s.sampleId == sampleStart) startAt.push_back(i);
    if (musicAt < 0 && musicLevel == 1) musicAt = i;
  }
  EXPECT_EQ(startAt, std::vector<int>{127});  // 257 -> 256
  EXPECT_EQ(musicAt, 255);                    // 129 -> 128
  EXPECT_EQ(grid->introTimer, 0);

  // A long update crosses a threshold once and may leave the timer below 0
  // until the next update.
  grid->introTimer = 270;
  grid->update(32);
  EXPECT_EQ(takeSounds().size(), 1u);
  grid->introTimer = 3;
  grid->update(5);
  EXPECT_EQ(grid->introTimer, -2);
  grid->update(1);
  EXPECT_EQ(grid->introTimer, 0);
}

TEST_F(BigGridTest, AKeyCutsTheCurrentTitlePhaseShort) {
  struct Case { int before, after; };
  // The timer goes down to a multiple of 128, plus one: exact multiples, as at
  // the very start, gain a tick.
  const Case cases[] = {{384, 385}, {300, 257}, {257, 257}, {256, 257},
                        {200, 129}, {129, 129}, {128, 128}, {40, 40}};
  for (const Case& c : cases) {
    grid->introTimer = c.before;
    grid->keyDown(keyW);
    EXPECT_EQ(grid->introTimer, c.after) << c.before;
    EXPECT_EQ(grid->heldKeys.back(), keyW);
    grid->keyUp(keyW);
  }

  grid->introTimer = 300;
  grid->keyDown(keySpace);
  grid->update(1);
  const auto sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sampleId, sampleStart);
  grid->draw();
  EXPECT_EQ(shownColour(*grid, centreX, centreY), testTileValue(tileTitle, 1, 0));  // second title
}

TEST_F(BigGridTest, TitleOverlayFollowsTheTimer) {
  struct Case { int timer, corner, centre; };
  const int flicker = 11;
  // Every flicker frame alike, whichever rand picks.
  Tileset[tileTitleBreakup] = solidTile(64, 8, 1, flicker);
  const Case cases[] = {
      {300, 0, testTileValue(tileTitle, 0, 0)},  // black, first title
      {257, 0, testTileValue(tileTitle, 0, 0)},
      {256, 0, testTileValue(tileTitle, 1, 0)},
      {200, 0, testTileValue(tileTitle, 1, 0)},  // black, second title
      {129, 0, testTileValue(tileTitle, 1, 0)},
      {128, 0, flicker},              // still black all over, the flicker on top
      {65, 0, flicker},
      {64, 0, 0},                     // no tile: the centre's 32 and the corner's 44 are below 64
      {45, 0, 0},                     // (11 * 4 + 73 * 0) mod 64 = 44 < 45
      {44, cornerGrid, 0},            // 44 is not below 44; the centre's 32 is
      {-3, cornerGrid, centreGrid},   // overshot: nothing is covered
      {0, cornerGrid, centreGrid},
  };
  for (const Case& c : cases) {
    grid->introTimer = c.timer;
    grid->draw();
    EXPECT_EQ(shownColour(*grid, cornerX, cornerY), c.corner) << c.timer;
    EXPECT_EQ(shownColour(*grid, centreX, centreY), c.centre) << c.timer;
  }
  Tileset[tileTitleBreakup] = testTileset()[tileTitleBreakup];

  // The third phase flickers through a random frame on every draw.
  grid->introTimer = 100;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    seedGameRandom(seed);
    const int frame = gameRand() % 8;
    seedGameRandom(seed);
    grid->draw();
    EXPECT_EQ(shownColour(*grid, centreX, centreY), testTileValue(tileTitleBreakup, frame, 0))
        << seed;
    EXPECT_EQ(shownColour(*grid, cornerX, cornerY), 0);
  }
}

TEST_F(BigGridTest, TheEndClosesLikeABlindThenShowsTheEndTile) {
  endPhase = 1;  // row 0 only
  grid->draw();
  EXPECT_EQ(shownColour(*grid, cornerX, 0), 0);
  EXPECT_EQ(shownColour(*grid, cornerX, 1), cornerGrid);

  endPhase = 511;
  grid->draw();
  EXPECT_EQ(shownColour(*grid, cornerX, 1), 0);
  EXPECT_EQ(shownColour(*grid, centreX, centreY), 0);

  endPhase = 512;
  seedGameRandom(9);
  const int frame = gameRand() % 8;
  seedGameRandom(9);
  grid->draw();
  EXPECT_EQ(shownColour(*grid, centreX, centreY), testTileValue(tileEndPicture, 0, frame));
  EXPECT_EQ(shownColour(*grid, cornerX, 1), 0);
}

TEST_F(BigGridTest, AKeyEndsTheProgramOnlyOnceTheEndHasPassed512) {
  endPhase = 512;
  grid->keyDown(keySpace);
  EXPECT_EQ(grid->heldKeys.back(), keySpace);

  endPhase = 513;
  int status = -1;
  try {
    grid->keyDown(keyA);
  } catch (const ProcessEnded& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 0);
}

TEST_F(BigGridTest, CellsDrawAtTheirCentresWithEdgeFramesAndTerminalState) {
  placeAt(0, 2, 2);
  grid->offsetX = -10;  // sprite centred at x = 86: columns 54..117
  tickCount = 10;       // terminal animation column (10 / 2) mod 6 = 5
  struct Cell { int x, y, value; };
  const Cell level0[] = {
      {3, 3, testTileValue(tileBigGridWall, 0, 0)},
      {2, 1, testTileValue(tileBigGridWall, 0, 0)},
      {1, 3, testTileValue(tileBigGridStartPad, 0, 0)},   // over its edges
      {4, 3, testTileValue(tileBigGridTerminal, 0, 5)},   // not fired
      {4, 2, testTileValue(tileBigGridWallEdges, 5, 0)},  // walls below and right: mask 6
      {1, 1, testTileValue(tileBigGridWallEdges, 6, 0)},  // walls left, below, right: mask 7
      {3, 1, testTileValue(tileBigGridDoorA, 1, 0)},      // closed
  };
  // Each cell's image fills 64x-64 .. 64x-1 and 64y-64 .. 64y-1.
  auto expectCells = [&](const Cell* cells, size_t n) {
    grid->draw();
    for (size_t i = 0; i < n; ++i) {
      const Cell& c = cells[i];
      EXPECT_EQ(shownColour(*grid, 64 * c.x - 64, 64 * c.y - 64), c.value) << c.x << "," << c.y;
      EXPECT_EQ(shownColour(*grid, 64 * c.x - 1, 64 * c.y - 1), c.value) << c.x << "," << c.y;
    }
  };
  expectCells(level0, std::size(level0));
  EXPECT_EQ(shownColour(*grid, 54, 96), testTileValue(tileBigGridPlayer, 0, 0));
  // Its cell: a wall below, mask 2.
  EXPECT_EQ(shownColour(*grid, 118, 96), testTileValue(tileBigGridWallEdges, 1, 0));

  grid->nextTerminalLevel = 1;
  const Cell fired[] = {{4, 3, testTileValue(tileBigGridTerminal, 1, 5)}};
  expectCells(fired, std::size(fired));

  // Level 1's own map, and its terminal still unfired.
  placeAt(1, 3, 3);
  const Cell level1[] = {
      {1, 1, testTileValue(tileBigGridTerminal, 0, 5)},
      {1, 2, testTileValue(tileBigGridWall, 0, 0)},
      {3, 2, testTileValue(tileBigGridWallEdges, 1, 0)},  // a wall below: mask 2
  };
  expectCells(level1, std::size(level1));
}
