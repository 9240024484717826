// SmallGridTest.cpp -- the two small rooms: steps, nudges, the buttons and the pictures.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/Keys.h"
#include "games/SmallGrid.h"
#include "games/SmallGrid2.h"
#include "gfx/TileIds.h"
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
  bool sawOwnHeld = false;           // the room's own flag was seen up
  bool otherEverHeld = false;        // the other room's flag was ever seen up
  std::vector<PlayedSound> sounds;   // everything heard on the way
};

// Steps from the figure's cell onto the button with inKey, rests there, then
// steps off with outKey, one tick per update, watching the room's flag and
// the other room's flag.
ButtonRun walkOverButton(Game& game, const bool& flag, const bool& other, int inKey, int outKey) {
  ButtonRun run;
  auto watch = [&](int i, bool& wasHeld) {
    for (const PlayedSound& s : takeSounds()) run.sounds.push_back(s);
    if (flag != wasHeld) (flag ? run.onAt : run.offAt) = i;
    wasHeld = flag;
    run.sawOwnHeld = run.sawOwnHeld || flag;
    run.otherEverHeld = run.otherEverHeld || other;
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

// Both rooms, each in a viewport of its own so that pans tell them apart.
class GridRoomsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    big.viewport = Rect{424, 328, 1024, 768};
    small.viewport = Rect{0, 358, 514, 748};
  }
  CleanWorld world;
  SmallGrid big;
  SmallGrid2 small;
};

// The pan of column x of 8 in a viewport.
float columnPan(const Rect& v, int x) { return static_cast<float>((v.x0 + (v.x1 - v.x0) * (x / 8.0)) / 1024 - 0.5); }

}  // namespace

TEST_F(GridRoomsTest, EachStartsOnItsPadStepsAndOnlyNudgesIntoAWall) {
  // From the pad: the blocked key leans 2 pixels toward the wall on every
  // update, silently; the free key steps with the room's step sound, and the
  // sprite slides in over half a cell's pixels of ticks.
  struct Case {
    Game* game; GridFigure* figure; int padX, padY;
    int blockedKey, blockedDx; int freeKey, dx, dy; int cellSize, stepSound;
  };
  const Case cases[] = {
      {&big, &big.figure, 2, 3, keyArrowRight, 1, keyArrowUp, 0, 1, 16, sampleStep1},
      {&small, &small.figure, 6, 4, keyArrowRight, 1, keyArrowLeft, -1, 0, 8, sampleStep2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cellSize);
    GridFigure& f = *c.figure;
    EXPECT_EQ(f.cellX, c.padX);
    EXPECT_EQ(f.cellY, c.padY);

    c.game->keyDown(c.blockedKey);
    for (int i = 0; i < 3; ++i) {
      c.game->update(1);
      EXPECT_EQ(f.offsetX, 2 * c.blockedDx);
      EXPECT_EQ(f.cellX, c.padX);
      EXPECT_EQ(f.moveCooldown, 0);
    }
    c.game->keyUp(c.blockedKey);
    c.game->update(1);
    EXPECT_EQ(f.offsetX, 0);
    EXPECT_TRUE(takeSounds().empty());

    c.game->keyDown(c.freeKey);
    c.game->update(1);
    c.game->keyUp(c.freeKey);
    EXPECT_EQ(f.cellX, c.padX + c.dx);
    EXPECT_EQ(f.cellY, c.padY + c.dy);
    EXPECT_EQ(f.offsetX, -c.cellSize * c.dx);
    EXPECT_EQ(f.offsetY, -c.cellSize * c.dy);
    const auto sounds = takeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].sampleId, c.stepSound);
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.1f);
    EXPECT_FLOAT_EQ(sounds[0].pan, columnPan(c.game->viewport, f.cellX));
    // The sprite starts a cell back and slides 2 pixels a tick.
    runTicks(*c.game, c.cellSize / 2 - 1);
    EXPECT_EQ(std::abs(f.offsetX) + std::abs(f.offsetY), 2);
    runTicks(*c.game, 1);
    EXPECT_EQ(f.offsetX, 0);
    EXPECT_EQ(f.offsetY, 0);
  }
}

TEST_F(GridRoomsTest, ABlockedNewerKeyFallsBackToTheOlderOne) {
  struct Case { int older, newer; int cellY, offsetX, offsetY; };
  const Case cases[] = {
      {keyArrowUp, keyArrowRight, 4, 0, -16},  // Right is blocked, so Up steps
      {keyArrowDown, keyArrowRight, 3, 0, -2}, // both blocked: the older one leans
  };
  for (const Case& c : cases) {
    place(big.figure, 2, 3);
    big.keyDown(c.older);
    big.keyDown(c.newer);
    big.update(1);
    EXPECT_EQ(big.figure.cellX, 2);
    EXPECT_EQ(big.figure.cellY, c.cellY);
    EXPECT_EQ(big.figure.offsetX, c.offsetX);
    EXPECT_EQ(big.figure.offsetY, c.offsetY);
    big.keyUp(c.older);
    big.keyUp(c.newer);
  }
}

TEST_F(GridRoomsTest, AHeldKeyStepsEvery14TicksAndSlidesIn8) {
  place(big.figure, 1, 4);
  big.keyDown(keyD);
  std::vector<int> steppedAt;
  for (int i = 0; i <= 28; ++i) {
    const int before = big.figure.cellX;
    big.update(1);
    if (big.figure.cellX != before) steppedAt.push_back(i);
    if (i == 7) {
      EXPECT_EQ(big.figure.offsetX, -2);
    }
    if (i == 8) {
      EXPECT_EQ(big.figure.offsetX, 0);
    }
  }
  EXPECT_EQ(steppedAt, (std::vector<int>{0, 14, 28}));
  EXPECT_EQ(big.figure.cellX, 4);

  // A long update still takes one step at most.
  big.update(32);
  EXPECT_EQ(big.figure.cellX, 5);
}

TEST_F(GridRoomsTest, EachButtonReacts7TicksAfterTheStepAndHoldsOnlyItsOwnFlag) {
  struct Case {
    Game* game; GridFigure* figure; const bool* own; const bool* other;
    int x, y, inKey, outKey;  // next to the button: in and back out
    int press; float pressVolume, pressColumn;
    int release; float releaseVolume, releaseColumn;
  };
  const Case cases[] = {
      {&big, &big.figure, &button0Held, &button1Held, 4, 3, keyArrowDown, keyArrowUp,
       sampleButton0, 0.15f, 4, sampleRelease0, 0.12f, 4},  // off upward, still column 4
      {&small, &small.figure, &button1Held, &button0Held, 3, 3, keyArrowLeft, keyArrowRight,
       sampleButton1, 0.1f, 2, sampleRelease1, 0.08f, 3},  // off to the right, the new column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    place(*c.figure, c.x, c.y);
    const ButtonRun run = walkOverButton(*c.game, *c.own, *c.other, c.inKey, c.outKey);
    EXPECT_EQ(run.onAt, 7);
    EXPECT_EQ(run.offAt, 7);
    // The other room's flag stayed down all the while this figure stood on its button.
    EXPECT_TRUE(run.sawOwnHeld);
    EXPECT_FALSE(run.otherEverHeld);
    ASSERT_EQ(run.sounds.size(), 4u);  // step, press, step, release
    EXPECT_EQ(run.sounds[1].sampleId, c.press);
    EXPECT_FLOAT_EQ(run.sounds[1].volume, c.pressVolume);
    EXPECT_FLOAT_EQ(run.sounds[1].pan, columnPan(c.game->viewport, c.pressColumn));
    EXPECT_EQ(run.sounds[3].sampleId, c.release);
    EXPECT_FLOAT_EQ(run.sounds[3].volume, c.releaseVolume);
    EXPECT_FLOAT_EQ(run.sounds[3].pan, columnPan(c.game->viewport, c.releaseColumn));
  }
}

TEST_F(GridRoomsTest, CellsDrawAtTheirCentresAndTheFigureAtItsOffset) {
  struct Cell { int x, y, value; };
  struct Case {
    Game* game; GridFigure* figure; bool* flag; int size;
    int cellX, cellY, offsetX, offsetY;  // the figure
    std::vector<Cell> cells;
    int spriteX, spriteY, spriteValue;   // a pixel of the sprite
    int besideX, besideY, besideValue;   // the floor just past its edge
    Cell pressed;                        // the button while its flag is up
  };
  // The fill of a tile's image in the test tileset (every tile here has one column).
  auto fill = [](int tile, int frameRow) { return testTileValue(tile, frameRow, 0); };
  const Case cases[] = {
      {&big, &big.figure, &button0Held, 16, 5, 4, 4, 0,  // the sprite covers x 84..99
       {{0, 0, 0}, {3, 0, fill(tileSmallGridWall, 0)}, {4, 1, fill(tileSmallGridFloor, 0)},
        {4, 2, fill(tileSmallGridButton, 0)}, {2, 3, fill(tileSmallGridStartPad, 0)}},
       84, 72, fill(tileSmallGridFigure, 0), 83, 72, fill(tileSmallGridFloor, 0),
       {4, 2, fill(tileSmallGridButton, 1)}},
      {&small, &small.figure, &button1Held, 8, 4, 2, 0, -2,  // the sprite covers y 14..21
       {{7, 2, 0}, {0, 0, fill(tileSmallGrid2Wall, 0)}, {1, 1, fill(tileSmallGrid2Floor, 0)},
        {2, 3, fill(tileSmallGrid2Button, 0)}, {6, 4, fill(tileSmallGrid2StartPad, 0)}},
       36, 14, fill(tileSmallGrid2Figure, 0), 36, 22, fill(tileSmallGrid2Floor, 0),
       {2, 3, fill(tileSmallGrid2Button, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Each cell's image fills size x .. size x + size - 1 on both axes.
    auto expectCell = [&](const Cell& cell) {
      EXPECT_EQ(shownColour(*c.game, c.size * cell.x, c.size * cell.y), cell.value) << cell.x << "," << cell.y;
      EXPECT_EQ(shownColour(*c.game, c.size * cell.x + c.size - 1, c.size * cell.y + c.size - 1), cell.value)
          << cell.x << "," << cell.y;
    };
    place(*c.figure, c.cellX, c.cellY);
    c.figure->offsetX = c.offsetX;
    c.figure->offsetY = c.offsetY;
    c.game->draw();
    for (const Cell& cell : c.cells) expectCell(cell);
    EXPECT_EQ(shownColour(*c.game, c.spriteX, c.spriteY), c.spriteValue);
    EXPECT_EQ(shownColour(*c.game, c.besideX, c.besideY), c.besideValue);
    *c.flag = true;
    c.game->draw();
    expectCell(c.pressed);
  }
}

TEST_F(GridRoomsTest, ABlockedKeyLeansOnlyOnceTheStepHasCooledDown) {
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

TEST_F(GridRoomsTest, TilesAreDrawnMirroredTopToBottom) {
  // Both figures on their start pads; the walls beside them.
  struct Case { Game* game; int tile, size, cellX, cellY; };
  const Case cases[] = {
      {&big, tileSmallGridFigure, 16, 2, 3},
      {&big, tileSmallGridWall, 16, 3, 3},
      {&small, tileSmallGrid2Figure, 8, 6, 4},
      {&small, tileSmallGrid2Wall, 8, 7, 4},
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

TEST_F(GridRoomsTest, TheEndDissolvesThePictureToBlackBy64) {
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
