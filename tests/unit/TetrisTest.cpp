// TetrisTest.cpp -- steering, falling, landing, the group search and the picture.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/GameRandom.h"
#include "core/Keys.h"
#include "games/Tetris.h"
#include "tests/unit/TestSupport.h"

namespace {

// Declared before the game, so the world is clean when the game is built.
struct CleanWorld {
  CleanWorld() { resetWorld(); }
};

class TetrisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gameCount = 1;  // game sounds are heard
    game.viewport = Rect{0, 0, 512, 384};
  }

  // A block of colour about to land or fall on its next update.
  void dropNext(int x, int y, int colour) {
    game.pieceX = x;
    game.pieceY = y;
    game.pieceColour = colour;
    game.fallTimer = 1;
  }

  CleanWorld world;
  Tetris game;
};

// The board as six rows of eight characters, top row first; '.' is empty.
void setBoard(const std::vector<std::string>& rows) {
  for (int y = 0; y < boardRows; ++y)
    for (int x = 0; x < boardColumns; ++x) {
      const char c = rows[boardRows - 1 - y][x];
      tetrisBoard[x + boardColumns * y] = c == '.' ? 0 : c - '0';
    }
}

std::vector<std::string> board() {
  std::vector<std::string> rows;
  for (int y = boardRows - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < boardColumns; ++x) {
      const int v = tetrisBoard[x + boardColumns * y];
      row += v == 0 ? '.' : static_cast<char>('0' + v);
    }
    rows.push_back(row);
  }
  return rows;
}

int32_t cellAt(int x, int y) { return tetrisBoard[x + boardColumns * y]; }


}  // namespace

TEST_F(TetrisTest, ConstructionClearsTheBoardAndPicksAColour) {
  EXPECT_EQ(musicLevel, 13);
  tetrisBoard[17] = 3;
  seedGameRandom(5);
  const int colour = gameRand() % 3 + 1;
  seedGameRandom(5);
  Tetris fresh;
  for (int32_t c : tetrisBoard) EXPECT_EQ(c, 0);
  EXPECT_EQ(fresh.pieceColour, colour);
  EXPECT_EQ(fresh.pieceX, 4);
  EXPECT_EQ(fresh.pieceY, 5);
  EXPECT_EQ(fresh.fallTimer, 32);
}

TEST_F(TetrisTest, GroupsOfFourOrMoreAreMatched) {
  struct Case {
    const char* name;
    int x, y;  // where the search starts
    std::vector<std::string> before, after;
  };
  const std::vector<std::string> empty4 = {"........", "........", "........", "........"};
  auto rows = [&](std::string r1, std::string r0) {
    std::vector<std::string> b = empty4;
    b.push_back(r1);
    b.push_back(r0);
    return b;
  };
  const Case cases[] = {
      {"line, other colour untouched", 0, 0, rows("........", "11112..."),
       rows("........", "44442...")},
      {"L", 0, 1, rows("2.......", "222....."), rows("4.......", "444.....")},
      {"square", 3, 0, rows("..33....", "..33...."), rows("..44....", "..44....")},
      {"three are not enough", 0, 0, rows("1.......", "11......"),
       rows("1.......", "11......")},
      {"corners do not connect", 0, 0, rows("...1....", "111....."),
       rows("...1....", "111.....")},
      {"matched blocks stay out", 1, 0, rows(".4......", "4114...."),
       rows(".4......", "4114....")},
  };
  for (const Case& c : cases) {
    setBoard(c.before);
    game.markGroup(c.x, c.y);
    EXPECT_EQ(board(), c.after) << c.name;
    const std::vector<PlayedSound> sounds = takeSounds();
    const bool matched = c.before != c.after;
    ASSERT_EQ(sounds.size(), matched ? 1u : 0u) << c.name;
    if (matched) {
      EXPECT_EQ(sounds[0].sampleId, sampleTetris);
      EXPECT_FLOAT_EQ(sounds[0].volume, 0.3f);
      EXPECT_FLOAT_EQ(sounds[0].pan, -0.5f);  // the left edge of the viewport
    }
  }
}

TEST_F(TetrisTest, ALandingThatJoinsTwoGroupsMatchesBoth) {
  setBoard({"........", "........", "........", "........", "1.......", "111.11.2"});
  dropNext(3, 0, 1);
  seedGameRandom(99);
  const int nextColour = gameRand() % 3 + 1;
  const int nextX = gameRand() % 8;
  seedGameRandom(99);
  game.update(1);
  EXPECT_EQ(board(), (std::vector<std::string>{"........", "........", "........", "........",
                                               "4.......", "444444.2"}));
  const std::vector<PlayedSound> sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].sampleId, sampleDrop);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.3f);
  EXPECT_FLOAT_EQ(sounds[0].pan, game.panAt(3 * 0.125));
  EXPECT_EQ(sounds[1].sampleId, sampleTetris);
  // The next block: colour first, then column.
  EXPECT_EQ(game.pieceColour, nextColour);
  EXPECT_EQ(game.pieceX, nextX);
  EXPECT_EQ(game.pieceY, 5);
  EXPECT_EQ(game.fallTimer, 32);
}

TEST_F(TetrisTest, TheNewerSideKeyIsTriedFirstAndTheCooldownHoldsTheOther) {
  game.heldKeys = {keyArrowLeft, keyArrowRight};
  game.update(1);
  EXPECT_EQ(game.pieceX, 5);
  for (int i = 0; i < 5; ++i) game.update(1);  // cooldown 6 -> 1
  EXPECT_EQ(game.pieceX, 5);
  game.update(1);
  EXPECT_EQ(game.pieceX, 6);

  // When the newer key cannot move the block, the older one does.
  game.pieceX = 7;
  game.moveCooldown = 0;
  game.update(1);
  EXPECT_EQ(game.pieceX, 6);
  tetrisBoard[7 + 8 * 5] = 2;  // a block to the right
  game.moveCooldown = 0;
  game.update(1);
  EXPECT_EQ(game.pieceX, 5);
  game.moveCooldown = 0;
  game.update(1);
  EXPECT_EQ(game.pieceX, 6);  // right is free again
}

TEST_F(TetrisTest, UpCyclesTheColourEveryFourteenTicks) {
  game.pieceColour = 1;
  game.heldKeys = {keyArrowUp};
  game.update(1);
  EXPECT_EQ(game.pieceColour, 2);
  for (int i = 0; i < 13; ++i) game.update(1);
  EXPECT_EQ(game.pieceColour, 2);
  game.update(1);
  EXPECT_EQ(game.pieceColour, 3);
  game.update(14);
  EXPECT_EQ(game.pieceColour, 1);

  // A change in the landing update is what lands.
  dropNext(2, 0, 3);
  game.colourCooldown = 0;
  game.update(1);
  EXPECT_EQ(cellAt(2, 0), 1);
}

TEST_F(TetrisTest, ABlockFallsOneRowPerTimerRunOutFasterWithDown) {
  game.heldKeys = {keyArrowDown};
  for (int i = 0; i < 3; ++i) game.update(1);  // 32 - 3 * 8 = 8
  EXPECT_EQ(game.pieceY, 5);
  game.update(1);
  EXPECT_EQ(game.pieceY, 4);
  EXPECT_EQ(game.fallTimer, 32);
  game.update(4);  // Down counts per tick: 32 - 4 * 7 - 4 = 0
  EXPECT_EQ(game.pieceY, 3);

  // A long update still moves one row: the overshoot is not carried.
  game.heldKeys.clear();
  game.fallTimer = 1;
  game.update(32);
  EXPECT_EQ(game.pieceY, 2);
  EXPECT_EQ(game.fallTimer, 32);
  for (int32_t c : tetrisBoard) EXPECT_EQ(c, 0);
  EXPECT_TRUE(takeSounds().empty());
}

TEST_F(TetrisTest, ABlockSpawnedOnAnOccupiedTopCell) {
  // Cell below also occupied: the block lands in the top cell and replaces it.
  setBoard({"....3...", "....2...", "....1...", "....2...", "....1...", "....2..."});
  dropNext(4, 5, 1);
  game.update(1);
  EXPECT_EQ(cellAt(4, 5), 1);
  EXPECT_EQ(game.pieceY, 5);  // the next block

  // Cell below empty: it falls and the top cell keeps its value.
  setBoard({"....3...", "........", "........", "........", "........", "........"});
  dropNext(4, 5, 1);
  game.update(1);
  EXPECT_EQ(game.pieceY, 4);
  EXPECT_EQ(cellAt(4, 5), 3);

  // It may also move sideways out of the occupied cell.
  dropNext(4, 5, 1);
  game.fallTimer = 32;
  game.heldKeys = {keyA};
  game.update(1);
  EXPECT_EQ(game.pieceX, 3);
  EXPECT_EQ(cellAt(4, 5), 3);
}

TEST_F(TetrisTest, PictureShowsFrameBlocksAndTheFallingBlockOnTop) {
  // Test tileset, tile 25: frame rows 0..3 fill with 11, 15, 4 and 8.
  setBoard({"....3...", "........", "........", ".......2", "........", ".4......"});
  dropNext(4, 5, 1);
  game.draw();
  EXPECT_EQ(shownColour(game, 20, 0), 2);   // bottom of the frame
  EXPECT_EQ(shownColour(game, 0, 30), 2);   // left side
  EXPECT_EQ(shownColour(game, 63, 30), 2);  // right side
  EXPECT_EQ(shownColour(game, 20, 47), 0);  // the top is open
  EXPECT_EQ(shownColour(game, 20, 20), 0);
  EXPECT_EQ(shownColour(game, 8, 0), 8);    // matched block over the frame
  EXPECT_EQ(shownColour(game, 15, 7), 8);
  EXPECT_EQ(shownColour(game, 16, 0), 2);
  EXPECT_EQ(shownColour(game, 63, 16), 15); // colour 2 over the right side
  EXPECT_EQ(shownColour(game, 36, 44), 11); // the falling block over a colour 3

  endPhase = 1;  // the shared dissolve: row 0 goes first
  game.draw();
  EXPECT_EQ(shownColour(game, 20, 0), 0);
  EXPECT_EQ(shownColour(game, 8, 0), 0);
  EXPECT_EQ(shownColour(game, 8, 1), 8);
}
