// GameBaseTest.cpp -- held keys and the probe of the base Game.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/Game.h"
#include "tests/unit/TestSupport.h"

TEST(GameBase, KeyUpRemovesEveryEqualEntry) {
  resetWorld();
  Game g;
  g.keyDown(97);
  g.keyDown(97);
  g.keyDown(100);
  g.keyUp(97);
  EXPECT_EQ(g.heldKeys, (std::list<int>{100}));
  g.keyUp(5);  // not held: nothing changes
  EXPECT_EQ(g.heldKeys, (std::list<int>{100}));
}

// A map of two levels of 3 x 2 cells, 24 units a cell: cell (c, r) of level
// L holds 100 L + 10 r + c.
TEST(GameProbe, TheMapFindsCellsByPlaceAndSaysWhenOutside) {
  const int32_t cells[] = {0, 1, 2, 10, 11, 12, 100, 101, 102, 110, 111, 112};
  const ProbeMap map{cells, 3, 2, 2, 24.0};
  struct Case { double x, y; int level; int32_t cell; };
  const Case cases[] = {
      {0, 0, 0, 0},       {23.9, 0, 0, 0},     {24, 0, 0, 1},     {71.9, 47.9, 0, 12},
      {30, 30, 1, 111},   {-0.1, 0, 0, ProbeMap::outside},         {72, 0, 0, ProbeMap::outside},
      {0, 48, 0, ProbeMap::outside},           {0, 0, 2, ProbeMap::outside},
      {0, -30, 1, ProbeMap::outside},
  };
  for (const Case& c : cases) EXPECT_EQ(map.under(c.x, c.y, c.level), c.cell) << c.x << "," << c.y << " L" << c.level;
  EXPECT_EQ(map.at(2, 1, 1), 112);
  EXPECT_EQ(map.at(3, 0), ProbeMap::outside);
  EXPECT_EQ(ProbeMap{}.at(0, 0), ProbeMap::outside);  // no map at all
}

TEST(GameProbe, NumbersAreFoundByNameAndWriteBackToTheirFields) {
  int32_t timer = 384;
  float warp = 0.5f;
  GameProbe p;
  p.numbers = {{"timer", timer}, {"warp", warp}};
  p.figures = {{"walker", 1, 2, 0}};
  ASSERT_NE(p.number("timer"), nullptr);
  EXPECT_EQ(p.number("timer")->value, 384);
  p.number("timer")->set(-2.7);  // toward zero
  p.number("warp")->set(-1.25);
  EXPECT_EQ(timer, -2);
  EXPECT_EQ(warp, -1.25f);
  EXPECT_EQ(p.number("timer")->value, 384);  // the value as probed
  EXPECT_EQ(p.number("tim"), nullptr);
  ASSERT_NE(p.figure("walker"), nullptr);
  EXPECT_EQ(p.figure("walker")->y, 2);
  EXPECT_EQ(p.figure("chaser"), nullptr);
  resetWorld();
  Game plain;  // the base game has nothing to show
  const GameProbe none = plain.probe();
  EXPECT_TRUE(none.numbers.empty() && none.figures.empty() && none.map.cells == nullptr);
}
