// LayoutTest.cpp -- the factory, the layout table, the glide and the Director.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/Director.h"
#include "core/GameFactory.h"
#include "core/GameRandom.h"
#include "core/Layout.h"
#include "tests/unit/TestSupport.h"

namespace {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { resetWorld(); }
};

void addGames(int n) {
  for (int i = 0; i < n; ++i) GameFactory(i == 0 ? kindBigGrid : kindSmallGrid, 0, 0, 0, 0);
  takeSounds();
}

}  // namespace

TEST_F(LayoutTest, FactoryPlacesRetargetsAndAnnouncesTheNewGame) {
  GameFactory(kindBigGrid, 32, 64, 992, 704);
  EXPECT_EQ(gameCount, 1);
  EXPECT_EQ(gameList[0]->viewport, (Rect{32, 64, 992, 704}));
  EXPECT_EQ(gameList[0]->targetViewport, (Rect{0, 0, 1024, 768}));
  // BigGrid's constructor plays "start" itself; the factory is silent for kind 0.
  for (const PlayedSound& s : takeSounds()) EXPECT_NE(s.sampleId, sampleTerminal);

  GameFactory(kindSmallGrid, 100, 100, 200, 200);
  EXPECT_EQ(gameCount, 2);
  EXPECT_EQ(gameList[1]->viewport, (Rect{100, 100, 200, 200}));
  EXPECT_EQ(gameList[0]->targetViewport, (Rect{0, 0, 600, 440}));
  EXPECT_EQ(gameList[1]->targetViewport, (Rect{424, 328, 1024, 768}));
  const auto sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sampleId, sampleTerminal);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.25f);
  EXPECT_NEAR(sounds[0].pan, -0.354, 0.001);
}

TEST_F(LayoutTest, FactoryMakesEachKindFromItsRowAndIgnoresOthers) {
  for (int kind = 0; kind < gameKindCount; ++kind) {
    resetWorld();
    GameFactory(kind, 0, 0, 0, 0);
    ASSERT_EQ(gameList.size(), 1u) << kind;
    EXPECT_EQ(gameList[0]->kind, kind);
    // The row's name is the class it makes (as the C++ ABI spells a class's type name).
    const std::string name = gameTable[kind].name;
    const Game& made = *gameList[0];
    EXPECT_EQ(typeid(made).name(), std::to_string(name.size()) + name) << kind;
  }
  resetWorld();
  GameFactory(-1, 0, 0, 0, 0);
  GameFactory(gameKindCount, 0, 0, 0, 0);
  EXPECT_TRUE(gameList.empty());
  EXPECT_EQ(gameCount, 0);
}

TEST_F(LayoutTest, ATenthGameIsIgnored) {
  addGames(9);
  ASSERT_EQ(gameList.size(), 9u);
  GameFactory(kindFace, 1, 2, 3, 4);
  EXPECT_EQ(gameList.size(), 9u);
  EXPECT_EQ(gameCount, 9);
  EXPECT_TRUE(takeSounds().empty());
}

// n games glide toward the places of n games, in list order: one game fills
// the screen, three share it in a tilted row, seven ring a middle one and
// nine make a 3 x 3 grid whose middle cell is the ninth game's.
TEST_F(LayoutTest, EachCountOfGamesTargetsItsOwnPlaces) {
  struct Case {
    int n;
    std::vector<Rect> targets;
  };
  const Case cases[] = {
      {1, {{0, 0, 1024, 768}}},
      {3, {{186, 0, 706, 388}, {504, 318, 1024, 706}, {0, 380, 520, 768}}},
      {7,
       {{320, 528, 704, 768}, {0, 0, 320, 320}, {320, 0, 704, 240}, {704, 0, 1024, 320},
        {0, 448, 320, 768}, {704, 448, 1024, 768}, {300, 230, 724, 538}}},
      {9,
       {{0, 254, 344, 514}, {340, 508, 684, 768}, {0, 508, 344, 768}, {680, 0, 1024, 260},
        {0, 0, 344, 260}, {680, 508, 1024, 768}, {340, 0, 684, 260}, {680, 254, 1024, 514},
        {340, 254, 684, 514}}},
  };
  for (const Case& c : cases) {
    resetWorld();
    addGames(c.n);
    ASSERT_EQ(gameList.size(), static_cast<size_t>(c.n));
    for (int i = 0; i < c.n; ++i) EXPECT_EQ(gameList[i]->targetViewport, c.targets[i]) << c.n << " games, game " << i;
  }
}

TEST_F(LayoutTest, GlideComesToRestShortOfGrowingTargets) {
  GameFactory(kindBigGrid, 32, 64, 992, 704);
  Game& g = *gameList[0];
  glide(g);
  // 32 + (0 - 32) * 0.07 = 29.76 -> 29; 992 + 32 * 0.07 = 994.24 -> 994.
  EXPECT_EQ(g.viewport, (Rect{29, 59, 994, 708}));
  for (int i = 0; i < 500; ++i) glide(g);
  EXPECT_EQ(g.viewport, (Rect{0, 0, 1010, 754}));
}

TEST_F(LayoutTest, WidenUsesSinglePrecisionFactors) {
  struct Case { Rect in; float f; Rect out; };
  const Case cases[] = {
      {{340, 254, 684, 514}, 0.925f, {314, 234, 709, 533}},
      {{340, 254, 684, 514}, 0.01f, {3, 2, 1020, 765}},
      {{40, 0, 984, 768}, 0.925f, {37, 0, 986, 768}},  // 986, not 987: 0.925f < 0.925
  };
  for (const Case& c : cases) EXPECT_EQ(widen(c.in, c.f), c.out);
}

TEST_F(LayoutTest, DirectorStepsEvery96TicksWithCarry) {
  addGames(6);
  stepTicks = 90;
  directorPass(32);
  EXPECT_EQ(stepTicks, 26);
  EXPECT_EQ(timelineStep, 1);
  directorPass(32);  // 58: no step yet
  EXPECT_EQ(timelineStep, 1);
  directorPass(38);  // 96: step 1 adds Weird at the bottom-left corner
  EXPECT_EQ(timelineStep, 2);
  EXPECT_EQ(stepTicks, 0);
  ASSERT_EQ(gameList.size(), 7u);
  EXPECT_EQ(gameList[6]->viewport, (Rect{0, 0, 0, 0}));
  const auto sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_FLOAT_EQ(sounds[0].pan, -0.5f);
}

TEST_F(LayoutTest, WholeTimelineRaisesMusicEndsTheRunAndSoundsStartOnce) {
  addGames(6);
  int startSounds = 0;
  int levelAfter[12] = {};
  int scrambles[12] = {};
  for (int step = 0; step <= 11; ++step) {
    for (int i = 0; i < 96; ++i) directorPass(1);
    levelAfter[step] = musicLevel;
    for (const PlayedSound& s : takeSounds()) {
      startSounds += s.sampleId == sampleStart;
      scrambles[step] += s.sampleId == sampleScramble;
    }
    if (step == 10) {
      // The end began before that step's shuffle: it is silent and pulls the
      // rects nearly to the screen's edges.
      for (int g = 1; g < 9; ++g) {
        const Rect& r = gameList[g]->targetViewport;
        EXPECT_TRUE(r.x0 <= 10 && r.y0 <= 8 && r.x1 >= 1014 && r.y1 >= 760) << "game " << g;
      }
    }
  }
  EXPECT_EQ(gameList.size(), 9u);
  EXPECT_EQ(levelAfter[6], 15);
  EXPECT_EQ(levelAfter[9], 18);
  EXPECT_EQ(levelAfter[10], 18);
  EXPECT_EQ(levelAfter[11], 19);
  const int expectedScrambles[12] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0};
  for (int step = 0; step <= 11; ++step) EXPECT_EQ(scrambles[step], expectedScrambles[step]) << step;
  // Step 10 began the end 96 ticks ago: endPhase counts every pass since.
  EXPECT_EQ(endPhase, 1 + 96);
  EXPECT_EQ(gameCount, endBegunGameCount);
  EXPECT_EQ(startSounds, 0);
  // endPhase 500 -> 520 in one pass: "start" once, the music stops.
  endPhase = 500;
  directorPass(20);
  auto sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sampleId, sampleStart);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(sounds[0].pan, 0.0f);
  EXPECT_EQ(gameCount, 0);
  EXPECT_EQ(endPhase, 520);
  directorPass(20);
  EXPECT_TRUE(takeSounds().empty());
}

TEST_F(LayoutTest, TheTimelineBringsTheLastThreeGamesFromCornerAndCentre) {
  struct Arrival { int step; int kind; Rect start; float pan; };
  const Arrival arrivals[] = {
      {1, kindWeird, {0, 0, 0, 0}, -0.5f},
      {3, kindTetris, {1024, 768, 1024, 768}, 0.5f},
      {5, kindFace, {512, 384, 512, 384}, 0.0f},
  };
  addGames(6);
  int step = 0;
  for (const Arrival& a : arrivals) {
    for (; step <= a.step; ++step)
      for (int i = 0; i < 96; ++i) directorPass(1);
    const Game* newest = gameList.back();
    EXPECT_EQ(gameList.size(), static_cast<size_t>(6 + (a.step + 1) / 2)) << a.step;
    EXPECT_EQ(newest->viewport, a.start) << a.step;
    EXPECT_EQ(gameCount, static_cast<int32_t>(gameList.size()));
    EXPECT_EQ(newest->kind, a.kind) << a.step;
    const auto sounds = takeSounds();
    ASSERT_EQ(sounds.size(), 1u) << a.step;
    EXPECT_EQ(sounds[0].sampleId, sampleTerminal);
    EXPECT_FLOAT_EQ(sounds[0].pan, a.pan);
  }
}

TEST_F(LayoutTest, ShuffleMovesTargetsAlongOneCycleThroughGameZero) {
  addGames(9);
  Rect before[9];
  for (int i = 0; i < 9; ++i) before[i] = gameList[i]->targetViewport;
  seedGameRandom(7);
  shuffleViewports();
  // Game 0 receives some other game's rect unwidened; every other game gets a
  // widened rect of another game; each old rect is used exactly once.
  bool used[9] = {};
  for (int i = 0; i < 9; ++i) {
    int source = -1;
    for (int j = 0; j < 9; ++j) {
      const Rect expected = i == 0 ? before[j] : widen(before[j], 0.925f);
      if (j != i && !used[j] && gameList[i]->targetViewport == expected) source = j;
    }
    ASSERT_NE(source, -1) << "game " << i;
    used[source] = true;
  }
  // Following where each rect came from, starting at game 0, visits all nine
  // games before it comes back: one cycle, not several.
  int sourceOf[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      if (j != i && gameList[i]->targetViewport == (i == 0 ? before[j] : widen(before[j], 0.925f)))
        sourceOf[i] = j;
  int at = 0, length = 0;
  do {
    at = sourceOf[at];
    ++length;
  } while (at > 0 && length < 10);
  EXPECT_EQ(length, 9);
  const auto sounds = takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sampleId, sampleScramble);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.2f);
  EXPECT_FLOAT_EQ(sounds[0].pan, 0.0f);

  gameCount = endBegunGameCount;  // silent, and nearly full-screen rects
  endPhase = 1;
  shuffleViewports();
  EXPECT_TRUE(takeSounds().empty());
  int nearlyFull = 0;
  for (int i = 1; i < 9; ++i) {
    const Rect& r = gameList[i]->targetViewport;
    nearlyFull += r.x0 <= 10 && r.y0 <= 8 && r.x1 >= 1014 && r.y1 >= 760;
  }
  EXPECT_EQ(nearlyFull, 8);
}
