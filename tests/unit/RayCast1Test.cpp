// RayCast1Test.cpp -- turning, walking, footsteps, doors, terminals and the
// SPDX-License-Identifier: MIT
// ray-cast picture of the maze.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/GameFactory.h"
#include "core/GameRandom.h"
#include "core/GameTable.h"
#include "core/Keys.h"
#include "core/Layout.h"
#include "games/RayCast1.h"
#include "gfx/TileIds.h"
#include "tests/unit/TestSupport.h"

namespace {

constexpr float halfTurn = 3.14159265f;
constexpr float quarterTurn = 1.57079633f;

class RayCast1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    GameFactory(kindRayCast1, 256, 0, 512, 384);
    game = static_cast<RayCast1*>(gameList[0]);
    takeSounds();  // the arrival sound
  }
  void TearDown() override { resetWorld(); }  // frees the games

  void place(float x, float y, float angle) {
    game->posX = x;
    game->posY = y;
    game->angle = angle;
  }

  void hold(std::list<int> keys) { game->heldKeys = std::move(keys); }

  RayCast1* game = nullptr;
};


// A 16 x 16 wall tile with 2 x 2 frames whose texel (u, v) of frame (1, 0) is
// texel(u, v) and whose other frames are 0, so the picture tells which texel of
// which frame landed where.
Tile codedWall(const std::function<int(int, int)>& texel) {
  Tile t = solidTile(16, 2, 2, 0);
  uint8_t* image = t.data.data() + 2 * 16 * 16;  // frame (1, 0)
  for (int u = 0; u < 16; ++u)
    for (int v = 0; v < 16; ++v) image[u * 16 + v] = static_cast<uint8_t>(texel(u, v));
  return t;
}

// Colours of the test tileset: tile t, frame (r, c) is filled with 1 + (t + 4r + c) mod 15.
int tileColour(int tile, int row, int column) { return 1 + (tile + 4 * row + column) % 15; }

}  // namespace

TEST_F(RayCast1Test, FirstPictureCentreColumnStretchesTheWallTexture) {
  // Texel (u, v) shows colour 1 + v mod 15: the rows tell which texture row landed where.
  Tileset[tileMazeWall] = codedWall([](int, int v) { return 1 + v % 15; });
  game->draw();
  // Column 32 looks straight along +y and meets wall (9, 11) across a line of
  // constant y at distance 1.5: 32 rows from 8 to 39, frame row 1, two picture
  // rows per texture row, texture row 0 (stored row 15) at the bottom.
  for (int y = 0; y < 48; ++y) {
    SCOPED_TRACE(y);
    if (y < 8 || y > 39) {
      EXPECT_EQ(shownColour(*game, 32, y), 0);
    } else {
      const int texY = (y - 8) / 2;
      EXPECT_EQ(shownColour(*game, 32, y), 1 + (15 - texY) % 15);
    }
  }
}

TEST_F(RayCast1Test, ColumnZeroLooksAlongDirectionMinusPlane) {
  // From (5.5, 9.5) facing +y, column 0 looks along (-1, 1) and meets wall
  // (4, 10) across constant x at distance 0.5; column 63 looks nearly along
  // (1, 1) and meets wall (6, 11) across constant y at distance 1.5. A view
  // mirrored left to right would swap the two.
  place(5.5f, 9.5f, 0.0f);
  game->draw();
  struct Case { int column, firstRow, lastRow, frameRow; };
  const Case cases[] = {{0, 0, 46, 0}, {63, 8, 39, 1}};
  for (const Case& c : cases) {
    for (int y = 0; y < 48; ++y) {
      const bool wall = y >= c.firstRow && y <= c.lastRow;
      ASSERT_EQ(shownColour(*game, c.column, y),
                wall ? tileColour(tileMazeWall, c.frameRow, 0) : 0)
          << "column " << c.column << ", row " << y;
    }
  }
}

TEST_F(RayCast1Test, CornerTiesStepAlongYAndDistanceIsPerpendicular) {
  // Column 0 of the first picture looks along (-1, 1) and passes exactly through
  // cell corners: stepping y at each tie it meets wall (8, 11) across constant y
  // (frame row 1); stepping x it would meet (7, 10) across constant x instead.
  // Its perpendicular distance is 1.5 like the centre column's, so the same rows.
  game->draw();
  EXPECT_EQ(shownColour(*game, 0, 7), 0);
  EXPECT_EQ(shownColour(*game, 0, 8), tileColour(tileMazeWall, 1, 0));
  EXPECT_EQ(shownColour(*game, 0, 39), tileColour(tileMazeWall, 1, 0));
  EXPECT_EQ(shownColour(*game, 0, 40), 0);
}

TEST_F(RayCast1Test, TextureColumnFollowsTheHitPointReadFromTheViewer) {
  // Texel (u, v) shows colour 1 + u mod 15, in every frame.
  Tile wall = solidTile(16, 2, 2, 0);
  for (size_t k = 0; k < wall.data.size(); ++k)
    wall.data[k] = static_cast<uint8_t>(1 + (k % 256) / 16 % 15);  // k mod 256 = u * 16 + v
  Tileset[tileMazeWall] = wall;
  struct Case { float x, y, angle; int texX; };
  const Case cases[] = {
      {9.5f, 9.5f, 0.0f, 8},            // the first picture
      {9.3f, 9.5f, 0.0f, 4},            // facing +y across constant y
      {9.3f, 9.5f, halfTurn, 11},       // facing -y: mirrored
      {9.5f, 9.3f, quarterTurn, 11},    // facing +x across constant x: mirrored
      {9.5f, 9.3f, -quarterTurn, 4},    // facing -x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texX);
    place(c.x, c.y, c.angle);
    game->draw();
    EXPECT_EQ(shownColour(*game, 32, 24), 1 + c.texX % 15);
  }
}

TEST_F(RayCast1Test, EveryHeldEntryActsSoTwinKeysActTwice) {
  struct Case { std::list<int> keys; float angle, y; };
  const Case cases[] = {
      {{keyArrowLeft, keyArrowRight}, 0.0f, 9.5f},
      {{keyArrowLeft, keyA}, -0.16f, 9.5f},
      {{keyArrowUp}, 0.0f, 9.62f},
      {{keyArrowUp, keyW}, 0.0f, 9.74f},
      {{keyS}, 0.0f, 9.42f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    place(9.5f, 9.5f, 0.0f);
    hold(c.keys);
    game->update(1);
    EXPECT_NEAR(game->angle, c.angle, 1e-6);
    EXPECT_NEAR(game->posY, c.y, 1e-5);
    EXPECT_FLOAT_EQ(game->posX, 9.5f);
  }
}

TEST_F(RayCast1Test, TurningAndWalkingScaleWithTheTicksOfAnUpdate) {
  struct Case { int key; float angle, y; };
  const Case cases[] = {
      {keyArrowUp, 0.0f, 9.86f},     // 0.12 x 3
      {keyS, 0.0f, 9.26f},           // -0.08 x 3
      {keyArrowLeft, -0.24f, 9.5f},  // -0.08 x 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    place(9.5f, 9.5f, 0.0f);
    hold({c.key});
    game->update(3);
    EXPECT_NEAR(game->angle, c.angle, 1e-6);
    EXPECT_NEAR(game->posY, c.y, 1e-5);
  }
}

TEST_F(RayCast1Test, BlockedAxisSlidesAlongTheWall) {
  // Heading up and to the right next to the wall row 11: y is blocked, x moves.
  place(9.5f, 10.95f, 0.5f);
  hold({keyArrowUp});
  game->update(1);
  EXPECT_NEAR(game->posX, 9.5f + std::sin(0.5) * 0.12, 1e-6);
  EXPECT_FLOAT_EQ(game->posY, 10.95f);
}

TEST_F(RayCast1Test, FootstepsAlternateAndTheFourthCycleRaisesTheMusic) {
  struct Case {
    const char* what;
    float y;           // start height, 10.95 faces the wall (9, 11)
    std::list<int> keys;
    int timer, count, ticks;
    int sound;         // -1 for none
    int timerAfter, countAfter, music;
  };
  const Case cases[] = {
      {"first step", 9.5f, {keyArrowUp}, 11, 0, 1, sampleStep3a, 12, 0, 0},
      {"second step wraps", 9.5f, {keyArrowUp}, 23, 0, 1, sampleStep3b, 0, 1, 0},
      {"into a wall still walks", 10.95f, {keyArrowUp}, 11, 0, 1, sampleStep3a, 12, 0, 0},
      {"between steps", 9.5f, {keyS}, 5, 0, 1, -1, 6, 0, 0},
      {"turning is no walk", 9.5f, {keyArrowLeft}, 11, 0, 1, -1, 11, 0, 0},
      {"fourth cycle", 9.5f, {keyArrowUp}, 23, 3, 2, sampleStep3b, 1, 4, 8},
      {"fifth cycle", 9.5f, {keyArrowUp}, 23, 4, 1, sampleStep3b, 0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    musicLevel = 0;
    place(9.5f, c.y, 0.0f);
    hold(c.keys);
    game->stepTimer = c.timer;
    game->stepCount = c.count;
    game->update(c.ticks);
    const auto sounds = takeSounds();
    if (c.sound < 0) {
      EXPECT_TRUE(sounds.empty());
    } else {
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_EQ(sounds[0].sampleId, c.sound);
      EXPECT_FLOAT_EQ(sounds[0].volume, 0.3f);
      EXPECT_FLOAT_EQ(sounds[0].pan, -0.25f);  // the left edge of (256, 0, 512, 384)
    }
    EXPECT_EQ(game->stepTimer, c.timerAfter);
    EXPECT_EQ(game->stepCount, c.countAfter);
    EXPECT_EQ(musicLevel, c.music);
  }
}

TEST_F(RayCast1Test, ALongUpdateStepsAsThatManyOneTickUpdates) {
  // From 11, a 32-tick update walks the ticks 12 (first step), 24 (second
  // step, the cycle wraps) and 36 (first step again) and ends at 19.
  hold({keyArrowUp});
  place(9.5f, 5.5f, halfTurn);  // a long way to walk down the open column 9 .. 10
  game->stepTimer = 11;
  game->update(32);
  std::vector<int> ids;
  for (const PlayedSound& s : takeSounds()) ids.push_back(s.sampleId);
  EXPECT_EQ(ids, (std::vector<int>{sampleStep3a, sampleStep3b, sampleStep3a}));
  EXPECT_EQ(game->stepTimer, 19);
  EXPECT_EQ(game->stepCount, 1);
  // Then one tick at a time: the second step 5 ticks on, the first 12 after that.
  for (int tick = 1; tick <= 17; ++tick) {
    game->update(1);
    const auto sounds = takeSounds();
    SCOPED_TRACE(tick);
    if (tick == 5 || tick == 17) {
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_EQ(sounds[0].sampleId, tick == 5 ? sampleStep3b : sampleStep3a);
    } else {
      EXPECT_TRUE(sounds.empty());
    }
  }
  EXPECT_EQ(game->stepCount, 2);
}

TEST_F(RayCast1Test, ASlowFrameNeverCarriesTheWalkerThroughAWallOrAClosedDoor) {
  // Backed against the wall (9, 6), against the closed door (2, 7) from above,
  // and facing it from below; stalls of 300, 500 and 800 ms are updates of 12,
  // 20 and 32 ticks.
  struct Case { const char* what; float x, y; int key; int row; };
  const Case cases[] = {
      {"wall behind", 9.5f, 7.02f, keyArrowDown, 7},
      {"door behind", 2.5f, 8.02f, keyArrowDown, 8},
      {"door ahead", 2.5f, 6.98f, keyArrowUp, 6},
  };
  for (const Case& c : cases)
    for (int ticks : {12, 20, 32}) {
      SCOPED_TRACE(std::string(c.what) + ", ticks " + std::to_string(ticks));
      place(c.x, c.y, 0.0f);
      hold({c.key});
      game->update(ticks);
      EXPECT_EQ(static_cast<int>(game->posY), c.row);
      EXPECT_FLOAT_EQ(game->posX, c.x);
    }
}

TEST_F(RayCast1Test, DoorFollowsItsButtonButNeverTrapsThePlayer) {
  hold({keyArrowUp});
  // Closed door (2, 7) seen from (2.5, 5.5): tile 16, faces across constant y use frame row 1.
  place(2.5f, 5.5f, 0.0f);
  game->draw();
  EXPECT_EQ(shownColour(*game, 32, 24), tileColour(tileMazeDoor1, 1, 0));
  // Open: seen through, down to the terminal (2, 11) that has not fired.
  button1Held = true;
  game->draw();
  EXPECT_EQ(shownColour(*game, 32, 24), tileColour(tileMazeTerminal, 0, 0));

  button1Held = false;
  place(2.5f, 6.95f, 0.0f);
  game->update(1);
  EXPECT_FLOAT_EQ(game->posY, 6.95f);  // closed: blocked
  button1Held = true;
  game->update(1);
  EXPECT_NEAR(game->posY, 7.07f, 1e-6);  // open: inside the doorway

  button1Held = false;  // the door closes around the player
  game->update(1);
  EXPECT_NEAR(game->posY, 7.19f, 1e-6);  // moving within it
  place(2.5f, 7.95f, 0.0f);
  game->update(1);
  EXPECT_NEAR(game->posY, 8.07f, 1e-6);  // and out of it
  place(2.5f, 8.05f, halfTurn);
  game->update(1);
  EXPECT_FLOAT_EQ(game->posY, 8.05f);  // but not back in
}

TEST_F(RayCast1Test, TheSecondDoorFollowsButton2Alone) {
  // The door (6, 2) seen and walked into from its west, facing +x.
  struct Case { bool button1, button2; int shown; float xAfter; };
  const Case cases[] = {
      {false, false, tileColour(tileMazeDoor2, 0, 0), 5.95f},    // closed, seen across constant x
      {true, false, tileColour(tileMazeDoor2, 0, 0), 5.95f},     // the other button leaves it shut
      {false, true, tileColour(tileMazeTerminal, 0, 0), 6.07f},  // open: terminal (11, 2) behind it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xAfter);
    button1Held = c.button1;
    button2Held = c.button2;
    place(5.5f, 2.5f, quarterTurn);
    game->draw();
    EXPECT_EQ(shownColour(*game, 32, 24), c.shown);
    place(5.95f, 2.5f, quarterTurn);
    hold({keyArrowUp});
    game->update(1);
    EXPECT_NEAR(game->posX, c.xAfter, 1e-5);
  }
}

TEST_F(RayCast1Test, EachTerminalAddsItsGameOnceFromTheMiddleOfTheView) {
  struct Case { float x, y, angle; int kind; };
  const Case cases[] = {
      {2.5f, 10.95f, 0.0f, kindPlatform},      // terminal (2, 11)
      {10.95f, 2.5f, quarterTurn, kindBouncer},  // terminal (11, 2)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUp();
    game->viewport = Rect{101, 203, 503, 509};
    place(c.x, c.y, c.angle);
    game->draw();
    EXPECT_EQ(shownColour(*game, 32, 24), tileColour(tileMazeTerminal, 0, 0));
    hold({keyArrowUp});
    game->update(1);
    ASSERT_EQ(gameList.size(), 2u);
    EXPECT_EQ(gameList[1]->kind, c.kind);
    // The middle half of (101, 203, 503, 509), each value truncated.
    EXPECT_EQ(gameList[1]->viewport, (Rect{201, 279, 402, 432}));
    EXPECT_EQ(gameList[0]->targetViewport, LayoutTable[1][0]);
    EXPECT_EQ(gameList[1]->targetViewport, LayoutTable[1][1]);
    auto sounds = takeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].sampleId, sampleTerminal);
    EXPECT_FLOAT_EQ(game->posX, c.x);  // the terminal still blocks
    EXPECT_FLOAT_EQ(game->posY, c.y);

    game->update(1);  // a second time it only blocks
    EXPECT_EQ(gameList.size(), 2u);
    sounds = takeSounds();
    for (const PlayedSound& s : sounds) EXPECT_NE(s.sampleId, sampleTerminal);
    game->draw();
    EXPECT_EQ(shownColour(*game, 32, 24), tileColour(tileMazeTerminal, 1, 0));  // the fired face
  }
}

TEST_F(RayCast1Test, WallFramesAnimateWithTheTickCount) {
  tickCount = 4 * 5;  // frame column 5 mod 2 = 1
  game->draw();
  EXPECT_EQ(shownColour(*game, 32, 24), tileColour(tileMazeWall, 1, 1));
  EXPECT_EQ(shownColour(*game, 32, 47), 0);  // the top row is never covered
}

TEST_F(RayCast1Test, AWallAtNoDistanceFillsTheColumnWithTheMiddleTextureRows) {
  Tileset[tileMazeWall] = codedWall([](int, int v) { return 1 + v % 15; });
  // Standing on the boundary of wall row 0 (and a hair above it), facing it:
  // slices far taller than an int32 can hold, or taller than 8 x height can.
  for (float y : {1.0f, std::nextafter(1.0f, 2.0f)}) {
    SCOPED_TRACE(y);
    place(9.5f, y, halfTurn);
    game->draw();
    for (int row = 0; row < 47; ++row) {
      const int v = row < 24 ? 15 - 7 : 15 - 8;  // texture rows 7 and 8
      ASSERT_EQ(shownColour(*game, 32, row), 1 + v) << row;
    }
    EXPECT_EQ(shownColour(*game, 32, 47), 0);
  }
}

TEST_F(RayCast1Test, DegenerateWallTilesAreNeverReadOutsideTheirImages) {
  struct Case { const char* what; bool present; Tile tile; int shown; };
  const Case cases[] = {
      {"missing", false, Tile(), 0},
      {"32 x 32", true, solidTile(32, 2, 2, 9), 9},
      {"one frame row, the face needs two", true, solidTile(16, 1, 2, 7), 0},
      {"no frame columns", true, solidTile(16, 2, 0, 7), 0},
      {"size 0", true, solidTile(0, 2, 2, 7), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.present) Tileset[tileMazeWall] = c.tile;
    else Tileset.resize(15);
    game->draw();
    EXPECT_EQ(shownColour(*game, 32, 24), c.shown);
    EXPECT_EQ(shownColour(*game, 32, 8), c.shown);
    EXPECT_EQ(shownColour(*game, 32, 39), c.shown);
  }
}

TEST_F(RayCast1Test, ATexelOf16IsWrittenAsBlack) {
  Tileset[tileMazeWall] = solidTile(16, 2, 2, 16);
  game->draw();
  EXPECT_EQ(shownColour(*game, 32, 24), 0);
  EXPECT_EQ(paletteMisses, 0);  // no byte outside the palette reached the picture
}

TEST_F(RayCast1Test, ASmallWallTileHasItsTexelsClampedIntoIt) {
  // 8 x 8 with the face's frame (1, 0) last: texel (u, v) shows 1 + v, and the
  // frame before it 15, so a read past either end of the image would show.
  Tile small = solidTile(8, 2, 1, 15);
  for (int k = 0; k < 64; ++k) small.data[64 + k] = static_cast<uint8_t>(1 + k % 8);
  Tileset[tileMazeWall] = small;
  game->draw();
  for (int y = 8; y < 40; ++y) {
    const int texY = (y - 8) / 2;
    const int v = texY <= 7 ? 7 - texY : 0;  // the upper half repeats the top row
    EXPECT_EQ(shownColour(*game, 32, y), 1 + v) << y;
  }
}

// The end dissolve of the games that share it: pixel (x, y) goes black once
// (33 y) mod 64 < endPhase, so phase 1 takes row 0 (and rows 64 and 128 of the
// taller picture) and 64 every row.
TEST(TheEndDissolve, TakesRowZeroFirstAndTheWholePictureBy64) {
  resetWorld();
  RayCast1 maze;
  maze.posY = 10.9f;  // close to the wall (9, 11): every column covered up to row 46
  const std::unique_ptr<Game> level(gameTable[kindPlatform].make()), bouncer(gameTable[kindBouncer].make());
  bouncer->probe().number("freezeTimer")->set(48);  // its noise is dissolved with the rest
  struct Case { const char* name; Game* game; };
  const Case cases[] = {{"RayCast1", &maze}, {"Platform", level.get()}, {"Bouncer", bouncer.get()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game& game = *c.game;
    const int w = game.width(), h = game.height();
    auto shownAt = [&](int phase) {
      endPhase = phase;
      seedGameRandom(5);  // the same noise every time
      game.draw();
      std::vector<std::vector<int>> shown(w, std::vector<int>(h));
      for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) shown[x][y] = shownColour(game, x, y);
      return shown;
    };
    const auto whole = shownAt(0);
    auto rowLit = [&](int y) {
      for (int x = 0; x < w; ++x)
        if (whole[x][y] != 0) return true;
      return false;
    };
    ASSERT_TRUE(rowLit(0));
    ASSERT_TRUE(rowLit(31));  // (33 * 31) mod 64 = 63: the last row to go

    const auto first = shownAt(1);
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y)
        ASSERT_EQ(first[x][y], y % 64 == 0 ? 0 : whole[x][y]) << x << "," << y;

    const auto last = shownAt(64);
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) ASSERT_EQ(last[x][y], 0) << x << "," << y;
  }
}

TEST(SliceTextureRows, StepsGiveTheDivisionsQuotients) {
  // Every slice height up to well past the picture and some huge ones, slices
  // clipped or not, an odd picture height so that numerators start negative.
  std::vector<int32_t> heights;
  for (int32_t l = 1; l <= 400; ++l) heights.push_back(l);
  for (int32_t l : {1000, 65536, 1 << 30, 2147483647}) heights.push_back(l);
  for (int H : {48, 47})
    for (int32_t l : heights)
      for (int32_t from : {0, H / 2 - l / 2, H / 2 - l / 2 + 1}) {
        if (from < 0) continue;
        const int32_t to = H - 1;
        std::vector<int64_t> rows(static_cast<size_t>(to - from > 0 ? to - from : 0) + 1, -99);
        sliceTextureRows(H, l, from, to, rows.data());
        for (int32_t y = from; y < to; ++y)
          ASSERT_EQ(rows[static_cast<size_t>(y - from)], 8 * (2 * static_cast<int64_t>(y) - H + l) / l)
              << "H " << H << " height " << l << " from " << from << " row " << y;
      }
}
