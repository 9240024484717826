// MainLoopTest.cpp -- ticks from elapsed time, the nap rule, key dispatch and
// SPDX-License-Identifier: MIT
// games appended during the update pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "core/CoreState.h"
#include "core/GameFactory.h"
#include "core/Keys.h"
#include "core/MainLoop.h"
#include "core/PauseCard.h"
#include "games/BigGrid.h"
#include "platform/HeadlessPlatform.h"
#include "platform/PadKeys.h"
#include "platform/Seam.h"
#include "tests/unit/TestSupport.h"

namespace {

// A game that writes down every call it gets.
class RecordingGame : public Game {
 public:
  explicit RecordingGame(std::vector<std::string>* log, const char* name) : log_(log), name_(name) {}
  void update(int ticks) override {
    updates.push_back(ticks);
    log_->push_back(name_ + ".update");
    if (onUpdate) onUpdate();
  }
  void draw() override {
    ++draws;
    log_->push_back(name_ + ".draw");
    Game::draw();
  }
  void keyDown(int key) override {
    log_->push_back(name_ + ".down" + std::to_string(key));
    Game::keyDown(key);
  }
  void keyUp(int key) override {
    log_->push_back(name_ + ".up" + std::to_string(key));
    Game::keyUp(key);
  }
  std::vector<int> updates;
  int draws = 0;
  void (*onUpdate)() = nullptr;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

std::vector<std::string> callLog;

RecordingGame* addRecordingGame(const char* name) {
  auto* g = new RecordingGame(&callLog, name);
  g->viewport = Rect{0, 0, 100, 100};
  g->targetViewport = Rect{0, 0, 1000, 700};
  gameList.push_back(g);
  return g;
}

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    callLog.clear();
  }
};

}  // namespace

TEST_F(MainLoopTest, ElapsedTimeBecomesWholeTicksWithCarry) {
  struct Case { uint32_t elapsedMs; int ticks; uint32_t carried; };
  const Case cases[] = {
      {60, 2, 10},     // two ticks, 10 ms carried
      {2000, 32, 0},   // a long stall: at most 32 ticks, the rest is lost
      {2010, 32, 10},  // ... and only the part below 25 ms is kept
      {25, 1, 0},
  };
  for (const Case& c : cases) {
    resetWorld();
    callLog.clear();
    RecordingGame* g = addRecordingGame("g");
    LoopClock clock = startLoopClock();
    headless::advance(c.elapsedMs);
    ASSERT_TRUE(mainLoopPass(clock));
    EXPECT_EQ(g->updates, std::vector<int>{c.ticks}) << c.elapsedMs;
    EXPECT_EQ(clock.pendingMs, c.carried) << c.elapsedMs;
    // One glide step per pass, however many ticks: 100 + 900 x 0.07f -> 163.
    EXPECT_EQ(g->viewport, (Rect{0, 0, 163, 142})) << c.elapsedMs;
    EXPECT_EQ(tickCount, c.ticks);
    EXPECT_EQ(g->draws, 1);
    EXPECT_EQ(headless::swapCount(), 1);
  }
}

TEST_F(MainLoopTest, LessThanATickUpdatesAndDrawsNothing) {
  RecordingGame* g = addRecordingGame("g");
  LoopClock clock = startLoopClock();
  headless::advance(24);
  ASSERT_TRUE(mainLoopPass(clock));
  EXPECT_TRUE(g->updates.empty());
  EXPECT_EQ(g->draws, 0);
  EXPECT_EQ(g->viewport, (Rect{0, 0, 100, 100}));  // no glide either
  EXPECT_EQ(headless::swapCount(), 0);
  EXPECT_EQ(clock.pendingMs, 24u);
  EXPECT_EQ(tickCount, 0);
}

TEST_F(MainLoopTest, APassWithoutATickStillHandsOverTheAudio) {
  addRecordingGame("g");
  LoopClock clock = startLoopClock();
  playSample(3, 0.5f, 0.0f);
  ASSERT_TRUE(claimed[1]);
  mainLoopPass(clock);  // no tick has passed
  EXPECT_TRUE(granted[1]);
  EXPECT_TRUE(handOffSeen);
  // The 12 ms nap of that pass counts toward the next one.
  mainLoopPass(clock);
  EXPECT_EQ(clock.pendingMs, 12u);
}

TEST_F(MainLoopTest, NapRule) {
  addRecordingGame("g");
  LoopClock clock = startLoopClock();
  // No tick yet: the first idle pass naps 12 ms, the following ones 1 ms.
  uint32_t before = headless::now();
  mainLoopPass(clock);
  EXPECT_EQ(headless::now() - before, 12u);
  before = headless::now();
  mainLoopPass(clock);
  EXPECT_EQ(headless::now() - before, 1u);
  // A pass with ticks after a nap naps 1 ms and re-arms the 12 ms nap.
  headless::advance(50);
  before = headless::now();
  mainLoopPass(clock);
  EXPECT_EQ(headless::now() - before, 1u);
  EXPECT_FALSE(clock.napTaken);
  before = headless::now();
  mainLoopPass(clock);
  EXPECT_EQ(headless::now() - before, 12u);
}

TEST_F(MainLoopTest, KeysReachEveryGameInListOrderAndModifiersOnlyOnRelease) {
  addRecordingGame("a");
  addRecordingGame("b");
  headless::pushKey(0, true, keyArrowLeft);
  headless::pushKey(0, true, 304);  // left shift: not sent down
  headless::pushKey(0, true, 301);  // caps lock is a key like any other
  headless::pushKey(0, false, 304);
  headless::pushKey(0, false, keyArrowLeft);
  LoopClock clock = startLoopClock();
  mainLoopPass(clock);
  const std::vector<std::string> expected = {"a.down276", "b.down276", "a.down301", "b.down301",
                                             "a.up304",   "b.up304",   "a.up276",   "b.up276"};
  EXPECT_EQ(callLog, expected);
  EXPECT_EQ(gameList[0]->heldKeys, std::list<int>{301});
}

TEST_F(MainLoopTest, OnlyShiftCtrlAndAltAreHeldBackOnKeyDown) {
  struct Case { int key; bool reachesGames; };
  const Case cases[] = {{300, true},  {302, true},  {303, false}, {304, false}, {305, false},
                        {306, false}, {307, false}, {308, false}, {309, true},  {310, true}};
  for (const Case& c : cases) {
    resetWorld();
    callLog.clear();
    addRecordingGame("g");
    headless::pushKey(0, true, c.key);
    LoopClock clock = startLoopClock();
    mainLoopPass(clock);
    EXPECT_EQ(callLog.size() == 1, c.reachesGames) << c.key;
  }
}

TEST_F(MainLoopTest, EscapeEndsAtOnceBeforeQueuedEvents) {
  installProcessEndTrap();
  addRecordingGame("a");
  headless::pushKey(0, true, keyEscape);
  headless::pushKey(0, true, keyA);
  LoopClock clock = startLoopClock();
  try {
    mainLoopPass(clock);
    FAIL() << "Escape did not end the process";
  } catch (const ProcessEnded& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_TRUE(callLog.empty());
  EXPECT_EQ(headless::pendingEvents(), 1u);
}

TEST_F(MainLoopTest, QuitReturnsWithoutHandlingLaterEvents) {
  addRecordingGame("a");
  headless::pushQuit(0);
  headless::pushKey(0, true, keyA);
  LoopClock clock = startLoopClock();
  EXPECT_FALSE(mainLoopPass(clock));
  EXPECT_TRUE(callLog.empty());
}

TEST_F(MainLoopTest, GameAppendedDuringUpdatePassIsUpdatedGlidedAndDrawn) {
  RecordingGame* first = addRecordingGame("first");
  first->onUpdate = [] {
    if (gameList.size() == 1) addRecordingGame("late");
  };
  LoopClock clock = startLoopClock();
  headless::advance(50);
  mainLoopPass(clock);
  ASSERT_EQ(gameList.size(), 2u);
  auto* late = static_cast<RecordingGame*>(gameList[1]);
  EXPECT_EQ(late->updates, std::vector<int>{2});
  EXPECT_EQ(late->draws, 1);
  EXPECT_NE(late->viewport, (Rect{0, 0, 100, 100}));
  EXPECT_EQ(headless::finishedFrame().size(), 2u);
}

namespace {

// Runs passes until the simulated clock has moved on by ms.
void runFor(LoopClock& clock, uint32_t ms) {
  const uint32_t end = headless::now() + ms;
  while (headless::now() < end) mainLoopPass(clock);
}

void pressP(uint32_t atMs) {
  headless::pushKey(atMs, true, keyP);
  headless::pushKey(atMs, false, keyP);
}

}  // namespace

TEST_F(MainLoopTest, WhilePausedNothingMovesAndThePictureIsDrawnOnce) {
  RecordingGame* g = addRecordingGame("g");
  platformPauseAudio(0);
  LoopClock clock = startLoopClock();
  runFor(clock, 200);
  const int32_t ticks = tickCount;
  const size_t updates = g->updates.size();
  const int swaps = headless::swapCount();
  const Rect viewport = g->viewport;
  for (int k = 0; k < rgbBytes; ++k) g->rgbPixels[k] = static_cast<uint8_t>(k * 7);  // its last picture
  pressP(headless::now());
  runFor(clock, 5000);
  EXPECT_TRUE(clock.paused);
  EXPECT_TRUE(headless::audioPaused());
  EXPECT_EQ(tickCount, ticks);
  EXPECT_EQ(g->updates.size(), updates);  // no update, hence no glide either
  EXPECT_EQ(g->viewport, viewport);
  EXPECT_EQ(headless::swapCount(), swaps + 1);  // the paused picture, once
  // It shows the game as it stood, dimmed, and the card on top.
  const auto& frame = headless::finishedFrame();
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(frame[0].viewport, g->viewport);
  EXPECT_EQ(frame[0].size, g->textureSize());
  for (int k = 0; k < rgbBytes; ++k) ASSERT_EQ(frame[0].rgb[k], static_cast<uint8_t>(k * 7) / 4) << k;
  EXPECT_EQ(frame[1].viewport, pauseCardViewport);
  EXPECT_EQ(frame[1].size, 128);
  pressP(headless::now());
  runFor(clock, 100);
  EXPECT_FALSE(clock.paused);
  EXPECT_FALSE(headless::audioPaused());
  EXPECT_GT(tickCount, ticks);
}

TEST_F(MainLoopTest, PausedKeyDownsAreDroppedButKeyUpsAndEscapeStillCount) {
  installProcessEndTrap();
  addRecordingGame("g");
  LoopClock clock = startLoopClock();
  headless::pushKey(0, true, keyArrowLeft);
  headless::pushKey(0, true, keyP);   // P itself never reaches a game
  headless::pushKey(0, true, keyA);   // dropped
  headless::pushKey(0, false, keyArrowLeft);
  headless::pushKey(0, false, keyP);  // a key-up like any other
  headless::pushKey(0, true, keyP);   // resumes
  headless::pushKey(0, true, keyD);
  mainLoopPass(clock);
  const std::vector<std::string> expected = {"g.down276", "g.up276", "g.up112", "g.down100"};
  EXPECT_EQ(callLog, expected);
  EXPECT_EQ(gameList[0]->heldKeys, std::list<int>{keyD});

  headless::pushKey(headless::now(), true, keyP);
  headless::pushKey(headless::now(), true, keyEscape);
  try {
    mainLoopPass(clock);
    FAIL() << "Escape did not end the paused run";
  } catch (const ProcessEnded& e) {
    EXPECT_EQ(e.status, 0);
  }
}

TEST_F(MainLoopTest, APauseNeitherLosesNorCatchesUpTicks) {
  // The same passes with and without a pause of 3 s begun at the same pass:
  // after it, pass by pass, the paused run stands where the other stood, at
  // the same time from the pass that paused, with the same updates.
  struct Pass {
    uint32_t atMs;  // from the pass that paused (or would have)
    int32_t ticks;  // tickCount after the pass
    bool operator==(const Pass& o) const { return atMs == o.atMs && ticks == o.ticks; }
  };
  auto play = [](bool pause, std::vector<int>& updates) {
    resetWorld();
    callLog.clear();
    RecordingGame* g = addRecordingGame("g");
    LoopClock clock = startLoopClock();
    runFor(clock, 137);
    uint32_t origin = headless::now();
    if (pause) {
      pressP(headless::now());
      mainLoopPass(clock);  // the pass that pauses
      runFor(clock, 3000);
      pressP(headless::now());
      origin += headless::now() - origin;
    }
    const size_t before = g->updates.size();
    std::vector<Pass> passes;
    while (headless::now() < origin + 1000) {
      const uint32_t at = headless::now() - origin;
      mainLoopPass(clock);
      passes.push_back({at, tickCount});
    }
    updates.assign(g->updates.begin() + static_cast<long>(before), g->updates.end());
    return passes;
  };
  std::vector<int> plainUpdates, pausedUpdates;
  const std::vector<Pass> plain = play(false, plainUpdates);
  const std::vector<Pass> paused = play(true, pausedUpdates);
  EXPECT_TRUE(paused == plain);
  EXPECT_EQ(pausedUpdates, plainUpdates);
  ASSERT_FALSE(plain.empty());
  EXPECT_GE(plain.back().ticks, 39 + 5);  // a second of play after the first 137 ms
}

TEST_F(MainLoopTest, PDuringTheTitlePausesWithoutCuttingItShort) {
  // Any other key cuts the first card short (384 -> 385); P leaves it be.
  struct Case { int key; int32_t introTimer; bool paused; };
  const Case cases[] = {{keyA, 385, false}, {keyP, 384, true}};
  for (const Case& c : cases) {
    resetWorld();
    GameFactory(kindBigGrid, 0, 0, 1010, 754);
    auto* grid = static_cast<BigGrid*>(gameList[0]);
    headless::pushKey(0, true, c.key);
    headless::pushKey(0, false, c.key);
    LoopClock clock = startLoopClock();
    mainLoopPass(clock);
    EXPECT_EQ(grid->introTimer, c.introTimer) << c.key;
    EXPECT_EQ(clock.paused, c.paused) << c.key;
  }
  resetWorld();
}

TEST_F(MainLoopTest, ThePadSteersEveryGameAsTheArrowKeysAndItsStartButtonPauses) {
  addRecordingGame("a");
  addRecordingGame("b");
  headless::pushHat(0, padHatRight);
  headless::pushAxis(0, 1, -30000);  // the stick up
  headless::pushHat(0, 0);
  headless::pushButton(0, padDefaultStartButton, true);
  headless::pushButton(0, padDefaultStartButton, false);
  LoopClock clock = startLoopClock();
  mainLoopPass(clock);
  const std::vector<std::string> expected = {"a.down275", "b.down275", "a.down273", "b.down273",
                                             "a.up275",   "b.up275",   "a.up112",   "b.up112"};
  EXPECT_EQ(callLog, expected);
  EXPECT_TRUE(clock.paused);
}
