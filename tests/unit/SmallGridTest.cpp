// SmallGridTest.cpp -- the two small rooms: steps, nudges, the buttons and the pictures.
#include <gtest/gtest.h>

#include <vector>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/Keys.h"
#include "games/SmallGrid.h"
#include "games/SmallGrid2.h"
#include "tests/unit/TestSupport.h"

namespace {


// Declared before the games, so the world is clean when they are built.
struct CleanWorld {
  CleanWorld() {
    resetWorld();
    gameCount = 2;  // game sounds are heard
  }
};

void runTicks(Game& game, int n) {
  for (int i = 0; i < n; ++i) game.update(1);
}

void place(GridFigure& f, int x, int y) { f = GridFigure{x, y, 0, 0, 0}; }

struct ButtonRun {
  int onAt = -1, offAt = -1;         // update (from the step) at which the flag changed
  std::vector<PlayedSound> sounds;   // everything heard on the way
};

// Steps from the figure's cell onto the button with inKey, rests there, then
// steps off with outKey, one tick per update, watching the flag.
ButtonRun walkOverButton(Game& game, const bool& flag, int inKey, int outKey) {
  ButtonRun run;
  auto watch = [&](int i, bool& wasHeld) {
    for (const PlayedSound& s : takeSounds()) run.sounds.push_back(s);
    if (flag != wasHeld) (flag ? run.onAt : run.offAt) = i;
    wasHeld = flag;
  };
  bool held = flag;
  game.keyDown(inKey);
  game.update(1);
  game.keyUp(inKey);
  watch(0, held);
  for (int i = 1; i < 30; ++i) {
    game.update(1);
    watch(i, held);
  }
  game.keyDown(outKey);
  game.update(1);
  game.keyUp(outKey);
  watch(0, held);
  for (int i = 1; i < 14; ++i) {
    game.update(1);
    watch(i, held);
  }
  return run;
}

// A tile of one size x size image with one colour per quadrant of its stored
// elements (u, v), h = size / 2: 6 for u < h, v < h; 7 for u < h, v >= h;
// 8 for u >= h, v < h; 9 for u >= h, v >= h. Each of the eight ways of drawing
// it puts a different pair of colours in the picture's two lower corners.
Tile quadrantTile(int size) {
  Tile t = solidTile(size, 1, 1, 0);
  const int h = size / 2;
  for (int u = 0; u < size; ++u)
    for (int v = 0; v < size; ++v)
      t.data[u * size + v] = static_cast<uint8_t>(6 + (u >= h ? 2 : 0) + (v >= h ? 1 : 0));
  return t;
}

class SmallGridTest : public ::testing::Test {
 protected:
  void SetUp() override { grid.viewport = Rect{424, 328, 1024, 768}; }
  CleanWorld world;
  SmallGrid grid;
};

class SmallGrid2Test : public ::testing::Test {
 protected:
  void SetUp() override { grid.viewport = Rect{0, 358, 514, 748}; }
  CleanWorld world;
  SmallGrid2 grid;
};

}  // namespace

TEST_F(SmallGridTest, StartsOnThePadStepsUpAndOnlyNudgesIntoAWall) {
  EXPECT_EQ(grid.figure.cellX, 2);
  EXPECT_EQ(grid.figure.cellY, 3);

  grid.keyDown(keyArrowRight);  // (3, 3) is a wall
  for (int i = 0; i < 3; ++i) {
    grid.update(1);
    EXPECT_EQ(grid.figure.offsetX, 2);  // leans again on every update
    EXPECT_EQ(grid.figure.cellX, 2);
    EXPECT_EQ(grid.figure.moveCooldown, 0);
  }
  grid.keyUp(keyArrowRight);
  grid.update(1);
  EXPECT_EQ(grid.figure.offsetX, 0);
  EXPECT_TRUE(takeSounds().empty());

  grid.keyDown(keyArrowUp);
  grid.update(1);
  EXPECT_EQ(grid.figure.cellY, 4);
  EXPECT_EQ(grid.figure.offsetY, -16);
  const auto sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sampleId, sampleStep1);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.1f);
  EXPECT_FLOAT_EQ(sounds[0].pan, (424 + 600 * 0.25f) / 1024 - 0.5f);  // column 2 of 8
}

TEST_F(SmallGridTest, ABlockedNewerKeyFallsBackToTheOlderOne) {
  struct Case { int older, newer; int cellY, offsetX, offsetY; };
  const Case cases[] = {
      {keyArrowUp, keyArrowRight, 4, 0, -16},  // Right is blocked, so Up steps
      {keyArrowDown, keyArrowRight, 3, 0, -2}, // both blocked: the older one leans
  };
  for (const Case& c : cases) {
    place(grid.figure, 2, 3);
    grid.keyDown(c.older);
    grid.keyDown(c.newer);
    grid.update(1);
    EXPECT_EQ(grid.figure.cellX, 2);
    EXPECT_EQ(grid.figure.cellY, c.cellY);
    EXPECT_EQ(grid.figure.offsetX, c.offsetX);
    EXPECT_EQ(grid.figure.offsetY, c.offsetY);
    grid.keyUp(c.older);
    grid.keyUp(c.newer);
  }
}

TEST_F(SmallGridTest, AHeldKeyStepsEvery14TicksAndSlidesIn8) {
  place(grid.figure, 1, 4);
  grid.keyDown(keyD);
  std::vector<int> steppedAt;
  for (int i = 0; i <= 28; ++i) {
    const int before = grid.figure.cellX;
    grid.update(1);
    if (grid.figure.cellX != before) steppedAt.push_back(i);
    if (i == 7) {
      EXPECT_EQ(grid.figure.offsetX, -2);
    }
    if (i == 8) {
      EXPECT_EQ(grid.figure.offsetX, 0);
    }
  }
  EXPECT_EQ(steppedAt, (std::vector<int>{0, 14, 28}));
  EXPECT_EQ(grid.figure.cellX, 4);

  // A long update still takes one step at most.
  grid.update(32);
  EXPECT_EQ(grid.figure.cellX, 5);
}

TEST_F(SmallGridTest, TheButtonReacts7TicksAfterTheStepWithOneSoundEachWay) {
  place(grid.figure, 4, 3);  // the button (4, 2) is below
  const ButtonRun run = walkOverButton(grid, button0Held, keyArrowDown, keyArrowUp);
  EXPECT_EQ(run.onAt, 7);
  EXPECT_EQ(run.offAt, 7);
  ASSERT_EQ(run.sounds.size(), 4u);  // step, press, step, release
  EXPECT_EQ(run.sounds[1].sampleId, sampleButton0);
  EXPECT_FLOAT_EQ(run.sounds[1].volume, 0.15f);
  EXPECT_FLOAT_EQ(run.sounds[1].pan, (424 + 600 * 0.5f) / 1024 - 0.5f);
  EXPECT_EQ(run.sounds[3].sampleId, sampleRelease0);
  EXPECT_FLOAT_EQ(run.sounds[3].volume, 0.12f);
  EXPECT_FLOAT_EQ(run.sounds[3].pan, (424 + 600 * 0.5f) / 1024 - 0.5f);  // off upward, still column 4
  EXPECT_FALSE(button1Held);
}

TEST_F(SmallGrid2Test, StartsOnItsPadAndSlidesIn4Ticks) {
  EXPECT_EQ(grid.figure.cellX, 6);
  EXPECT_EQ(grid.figure.cellY, 4);

  grid.keyDown(keyArrowRight);  // (7, 4) is a wall
  grid.update(1);
  EXPECT_EQ(grid.figure.cellX, 6);
  EXPECT_EQ(grid.figure.offsetX, 2);
  grid.keyUp(keyArrowRight);

  grid.keyDown(keyArrowLeft);
  grid.update(1);
  grid.keyUp(keyArrowLeft);
  EXPECT_EQ(grid.figure.cellX, 5);
  EXPECT_EQ(grid.figure.offsetX, 8);
  const auto sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sampleId, sampleStep2);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.1f);
  EXPECT_FLOAT_EQ(sounds[0].pan, 514 * 0.625f / 1024 - 0.5f);  // column 5 of 8
  runTicks(grid, 3);
  EXPECT_EQ(grid.figure.offsetX, 2);
  runTicks(grid, 1);
  EXPECT_EQ(grid.figure.offsetX, 0);
}

TEST_F(SmallGrid2Test, ItsButtonHoldsButton1WithItsOwnSounds) {
  place(grid.figure, 3, 3);  // the button (2, 3) is to the left
  const ButtonRun run = walkOverButton(grid, button1Held, keyArrowLeft, keyArrowRight);
  EXPECT_EQ(run.onAt, 7);
  EXPECT_EQ(run.offAt, 7);
  ASSERT_EQ(run.sounds.size(), 4u);
  EXPECT_EQ(run.sounds[1].sampleId, sampleButton1);
  EXPECT_FLOAT_EQ(run.sounds[1].volume, 0.1f);
  EXPECT_FLOAT_EQ(run.sounds[1].pan, 514 * 0.25f / 1024 - 0.5f);
  EXPECT_EQ(run.sounds[3].sampleId, sampleRelease1);
  EXPECT_FLOAT_EQ(run.sounds[3].volume, 0.08f);
  EXPECT_FLOAT_EQ(run.sounds[3].pan, 514 * 0.375f / 1024 - 0.5f);  // the new column 3
  EXPECT_FALSE(button0Held);
}

TEST(GridRooms, CellsDrawAtTheirCentresAndTheFigureAtItsOffset) {
  struct Cell { int x, y, value; };
  // Each cell's image fills size x .. size x + size - 1 on both axes.
  auto expectCells = [](Game& game, int size, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
      EXPECT_EQ(shownColour(game, size * c.x, size * c.y), c.value) << c.x << "," << c.y;
      EXPECT_EQ(shownColour(game, size * c.x + size - 1, size * c.y + size - 1), c.value)
          << c.x << "," << c.y;
    }
  };
  {
    CleanWorld world;
    SmallGrid grid;
    place(grid.figure, 5, 4);
    grid.figure.offsetX = 4;  // the sprite covers x 84..99
    grid.draw();
    expectCells(grid, 16, {{0, 0, 0}, {3, 0, testTileValue(5, 0, 0)}, {4, 1, testTileValue(13, 0, 0)},
                           {4, 2, testTileValue(6, 0, 0)}, {2, 3, testTileValue(21, 0, 0)}});
    EXPECT_EQ(shownColour(grid, 84, 72), testTileValue(7, 0, 0));
    EXPECT_EQ(shownColour(grid, 83, 72), testTileValue(13, 0, 0));
    button0Held = true;
    grid.draw();
    expectCells(grid, 16, {{4, 2, testTileValue(6, 1, 0)}});
  }
  {
    CleanWorld world;
    SmallGrid2 grid;
    place(grid.figure, 4, 2);
    grid.figure.offsetY = -2;  // the sprite covers y 14..21
    grid.draw();
    expectCells(grid, 8, {{7, 2, 0}, {0, 0, testTileValue(8, 0, 0)}, {1, 1, testTileValue(14, 0, 0)},
                          {2, 3, testTileValue(10, 0, 0)}, {6, 4, testTileValue(22, 0, 0)}});
    EXPECT_EQ(shownColour(grid, 36, 14), testTileValue(9, 0, 0));
    EXPECT_EQ(shownColour(grid, 36, 22), testTileValue(14, 0, 0));
    button1Held = true;
    grid.draw();
    expectCells(grid, 8, {{2, 3, testTileValue(10, 1, 0)}});
  }
}

TEST(GridRooms, ABlockedKeyLeansOnlyOnceTheStepHasCooledDown) {
  CleanWorld world;
  SmallGrid big;
  SmallGrid2 small;
  // Up steps one cell from (x, y); the wall above then blocks the held key.
  struct Case { Game* game; GridFigure* figure; int x, y; std::vector<int> offsetY; };
  const Case cases[] = {
      {&big, &big.figure, 2, 3, {-14, -12, -10, -8, -6, -4, -2, 0, 0, 0, 0, 0, 0, 2}},
      {&small, &small.figure, 1, 3, {-6, -4, -2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game->width());
    place(*c.figure, c.x, c.y);
    c.game->keyDown(keyArrowUp);
    c.game->update(1);
    ASSERT_EQ(c.figure->cellY, c.y + 1);
    std::vector<int> seen;
    for (size_t i = 0; i < c.offsetY.size(); ++i) {
      c.game->update(1);
      seen.push_back(c.figure->offsetY);
    }
    EXPECT_EQ(seen, c.offsetY);
    EXPECT_EQ(c.figure->cellY, c.y + 1);
    c.game->keyUp(keyArrowUp);
  }
}

TEST(GridRooms, TilesAreDrawnMirroredTopToBottom) {
  CleanWorld world;
  SmallGrid big;
  SmallGrid2 small;
  // Both figures on their start pads; the walls beside them.
  struct Case { Game* game; int tile, size, cellX, cellY; };
  const Case cases[] = {
      {&big, 7, 16, 2, 3},    // the figure
      {&big, 5, 16, 3, 3},    // a wall
      {&small, 9, 8, 6, 4},   // the figure
      {&small, 8, 8, 7, 4},   // a wall
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    Tileset = testTileset();
    Tileset[c.tile] = quadrantTile(c.size);
    c.game->draw();
    // The stored upper half shows at the bottom; left stays left.
    const int x0 = c.size * c.cellX, y0 = c.size * c.cellY, last = c.size - 1;
    EXPECT_EQ(shownColour(*c.game, x0, y0), 7);
    EXPECT_EQ(shownColour(*c.game, x0 + last, y0), 9);
    EXPECT_EQ(shownColour(*c.game, x0, y0 + last), 6);
    EXPECT_EQ(shownColour(*c.game, x0 + last, y0 + last), 8);
  }
}

TEST(GridRooms, TheEndDissolvesThePictureToBlackBy64) {
  CleanWorld world;
  SmallGrid big;
  SmallGrid2 small;
  // (33 y) mod 64 is 63 only for y = 31 and y = 95: the last rows to go.
  struct Case { Game* game; int phase; bool lastRowsShow; };
  const Case cases[] = {{&big, 63, true}, {&big, 64, false}, {&small, 63, true},
                        {&small, 64, false}};
  for (const Case& c : cases) {
    endPhase = c.phase;
    c.game->draw();
    int lit = 0;
    for (int x = 0; x < c.game->width(); ++x)
      for (int y = 0; y < c.game->height(); ++y)
        if (shownColour(*c.game, x, y) != 0) {
          ++lit;
          EXPECT_EQ(y % 64, 31);
        }
    EXPECT_EQ(lit > 0, c.lastRowsShow) << c.game->width() << " at " << c.phase;
  }
}
