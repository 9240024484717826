// GameBaseTest.cpp -- held keys, pan, presentation of the base Game.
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
