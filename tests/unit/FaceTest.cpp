// FaceTest.cpp -- which looks the face shows for the held keys, and its dissolve.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/Keys.h"
#include "games/Face.h"
#include "tests/unit/TestSupport.h"

namespace {

// A face tile whose looks cover different parts, so layering shows:
// look 0 (neutral) colour 5 on the stored rows v < 16, which the top-to-bottom
// mirror puts in the top half; look 3 (left) colour 8 everywhere; look 4
// (right) colour 9 on the left half; look 5 (down) colour 10 on column 31.
Tile layeredFaceTile() {
  Tile t = solidTile(32, 1, 6, 0);
  auto look = [&](int column) { return t.data.data() + column * 32 * 32; };
  for (int u = 0; u < 32; ++u)
    for (int v = 0; v < 32; ++v) {
      if (v < 16) look(0)[u * 32 + v] = 5;
      look(3)[u * 32 + v] = 8;
      if (u < 16) look(4)[u * 32 + v] = 9;
      if (u == 31) look(5)[u * 32 + v] = 10;
    }
  return t;
}

}  // namespace

TEST(Face, LooksAreLayeredWithTheEarliestPressedKeyOnTop) {
  struct Case {
    std::vector<int> pressed;  // oldest first
    int leftTop, rightTop, rightBottom, edge;  // at (2, 20), (20, 20), (20, 2), (31, 20)
  };
  const Case cases[] = {
      {{}, 5, 5, 0, 5},
      {{keyArrowUp}, 5, 5, 0, 5},
      {{keyW, keySpace}, 5, 5, 0, 5},
      {{keyArrowLeft}, 8, 8, 8, 8},
      {{keyA, keyArrowLeft}, 8, 8, 8, 8},
      {{keyArrowRight}, 9, 5, 0, 5},
      {{keyArrowLeft, keyArrowRight}, 8, 8, 8, 8},  // right drawn first, left over it
      {{keyArrowRight, keyArrowLeft}, 9, 8, 8, 8},  // left drawn first, right over it
      {{keyD, keyS}, 9, 5, 0, 10},
  };
  for (const Case& c : cases) {
    resetWorld();
    gameCount = 1;
    Tileset[19] = layeredFaceTile();
    Face face;
    for (int key : c.pressed) face.keyDown(key);
    face.update(1);
    face.draw();
    const int got[4] = {shownColour(face, 2, 20), shownColour(face, 20, 20),
                        shownColour(face, 20, 2), shownColour(face, 31, 20)};
    const int want[4] = {c.leftTop, c.rightTop, c.rightBottom, c.edge};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], want[i]) << "case " << (&c - cases) << " point " << i;
    if (c.pressed.empty()) {  // centred at (16, 12): the mirrored top half covers rows 12..27
      EXPECT_EQ(shownColour(face, 20, 11), 0);
      EXPECT_EQ(shownColour(face, 20, 12), 5);
    }
    EXPECT_TRUE(takeSounds().empty());
  }
  EXPECT_EQ(musicLevel, 14);
}

TEST(Face, EndDissolvesRowsInItsOwnScatteredOrder) {
  struct Case {
    int endPhase;
    std::set<int> blackRows;
  };
  std::set<int> allRows;
  for (int y = 0; y < 24; ++y) allRows.insert(y);
  const Case cases[] = {
      {0, {}},
      {1, {0}},
      {4, {0, 13}},
      {40, {0, 1, 3, 6, 8, 9, 11, 13, 14, 16, 19, 21}},
      {78, [&] { std::set<int> s = allRows; s.erase(18); return s; }()},
      {79, allRows},
  };
  for (const Case& c : cases) {
    resetWorld();
    Face face;  // the test tileset's neutral look covers the whole picture
    endPhase = c.endPhase;
    face.draw();
    for (int y = 0; y < 24; ++y) {
      const bool black = c.blackRows.count(y) > 0;
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(shownColour(face, x, y) == 0, black)
            << "endPhase " << c.endPhase << " at (" << x << ", " << y << ")";
    }
  }
}
