// PauseRunTest.cpp -- the key script's "pause", and a whole run paused in the
// SPDX-License-Identifier: MIT
// middle: it stands still while paused and then goes on frame for frame as
// the run without the pause, only later.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/CoreState.h"
#include "core/Keys.h"
#include "core/PauseCard.h"
#include "platform/HeadlessPlatform.h"
#include "tools/capture/FrameHash.h"
#include "tools/rundriver/KeyScript.h"
#include "tools/rundriver/Replay.h"

namespace {

KeyScript walkthrough() {
  std::ifstream file(std::string(QUORVEL_RUN_SCRIPTS) + "/walkthrough.keys");
  std::stringstream text;
  text << file.rdbuf();
  KeyScript script;
  std::string error;
  EXPECT_TRUE(parseKeyScript(text.str(), script, error)) << error;
  return script;
}

// The script with P pressed at atMs and again pauseMs later, every later step
// moved on by pauseMs, as a "pause" line there would.
KeyScript withPause(const KeyScript& plain, uint32_t atMs, uint32_t pauseMs) {
  KeyScript paused;
  size_t i = 0;
  while (i < plain.steps.size() && plain.steps[i].atMs < atMs) paused.steps.push_back(plain.steps[i++]);
  for (uint32_t at : {atMs, atMs + pauseMs})
    for (ScriptStep::Kind kind : {ScriptStep::KeyDown, ScriptStep::KeyUp}) {
      ScriptStep p;
      p.kind = kind;
      p.atMs = at;
      p.key = keyP;
      paused.steps.push_back(p);
    }
  for (; i < plain.steps.size(); ++i) {
    paused.steps.push_back(plain.steps[i]);
    paused.steps.back().atMs += pauseMs;
  }
  paused.endMs = plain.endMs + pauseMs;
  return paused;
}

bool showsPauseCard() {
  const auto& frame = headless::finishedFrame();
  return !frame.empty() && frame.back().viewport == pauseCardViewport;
}

// A replay, with the hash of every frame but the paused pictures, and where
// each pass started and what tickCount it left.
struct Pass {
  uint32_t startMs;
  int32_t ticks;
};
struct Replayed {
  ReplayResult result;
  uint64_t playHash = capture::fnvOffset;
  int pausedPictures = 0;
  std::vector<Pass> passes;
};

Replayed play(const KeyScript& script, const std::function<void()>& alsoAfterPass = nullptr) {
  Replayed run;
  ReplayOptions options;
  options.hashFrames = false;
  int swaps = 0;
  uint32_t start = 0;  // the replay's clock starts at 0
  options.afterPass = [&] {
    run.passes.push_back({start, tickCount});
    start = headless::now();
    if (headless::swapCount() != swaps) {
      swaps = headless::swapCount();
      if (showsPauseCard())
        ++run.pausedPictures;
      else
        run.playHash = capture::foldFrame(run.playHash);
    }
    if (alsoAfterPass) alsoAfterPass();
  };
  run.result = replay(script, options);
  return run;
}

}  // namespace

TEST(KeyScriptPause, PressesPTwiceAndMovesTheCursorOn) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(parseKeyScript("wait 100\npause 3000\ntap Up\n", script, error)) << error;
  ASSERT_EQ(script.steps.size(), 6u);
  const uint32_t at[] = {100, 100, 3100, 3100};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(script.steps[k].key, keyP);
    EXPECT_EQ(script.steps[k].kind, k % 2 ? ScriptStep::KeyUp : ScriptStep::KeyDown);
    EXPECT_EQ(script.steps[k].atMs, at[k]);
  }
  EXPECT_EQ(script.steps[4].atMs, 3100u);  // the key after the pause
  EXPECT_EQ(script.endMs, 3150u);
  for (const char* bad : {"pause\n", "pause 0\n", "pause later\n", "pause 5 6\n"})
    EXPECT_FALSE(parseKeyScript(bad, script, error)) << bad;
}

TEST(PausedRun, StandsStillAndThenGoesOnAsIfNotPaused) {
  const KeyScript plain = walkthrough();
  uint32_t endPictureMs = 0;  // the first pass with the end picture showing
  uint32_t start = 0;
  const Replayed a = play(plain, [&] {
    if (endPhase >= 600 && endPictureMs == 0) endPictureMs = start;
    start = headless::now();
  });
  ASSERT_TRUE(a.result.started);
  ASSERT_EQ(a.result.exitStatus, 0);
  EXPECT_EQ(a.pausedPictures, 0);
  ASSERT_GT(endPictureMs, 0u);

  // P at the start of a pass, once with several games running and once on
  // the end picture (drawn with a random column each time); the paused loop
  // naps 10 ms at a time, so 3 s later it resumes at that same time.
  uint32_t midRunMs = 0;
  for (const Pass& p : a.passes)
    if (p.startMs >= 40000) {
      midRunMs = p.startMs;
      break;
    }
  const uint32_t pauseMs = 3000;
  const uint32_t pauses[2] = {midRunMs, endPictureMs + pauseMs};  // in the paused run's time
  const KeyScript twicePaused = withPause(withPause(plain, pauses[0], pauseMs), pauses[1], pauseMs);
  int32_t ticksPaused = -1;
  int swapsPaused = -1;
  int pausedPasses = 0;
  const Replayed b = play(twicePaused, [&] {
    const uint32_t now = headless::now();
    bool inside = false;
    for (uint32_t at : pauses) inside = inside || (now > at && now <= at + pauseMs);
    if (!inside) {
      ticksPaused = -1;
      return;
    }
    // Inside a pause, after the pass that paused: nothing moves or shows.
    if (ticksPaused < 0) {
      ticksPaused = tickCount;
      swapsPaused = headless::swapCount();
      EXPECT_TRUE(showsPauseCard());
      return;
    }
    ++pausedPasses;
    EXPECT_EQ(tickCount, ticksPaused);
    EXPECT_EQ(headless::swapCount(), swapsPaused);
    EXPECT_TRUE(headless::audioPaused());
  });
  EXPECT_GT(pausedPasses, 2 * 250);
  EXPECT_EQ(b.pausedPictures, 2);

  // The same run: every frame, milestone and sound, only later; pass by pass
  // the same ticks at the same times, less the pauses.
  EXPECT_EQ(b.result.exitStatus, a.result.exitStatus);
  EXPECT_EQ(b.playHash, a.playHash);
  EXPECT_EQ(b.result.frames, a.result.frames + 2);
  EXPECT_EQ(b.result.endMs, a.result.endMs + 2 * pauseMs);
  ASSERT_EQ(b.result.milestones.size(), a.result.milestones.size());
  for (size_t i = 0; i < a.result.milestones.size(); ++i) {
    EXPECT_EQ(b.result.milestones[i].tick, a.result.milestones[i].tick) << a.result.milestones[i].what;
    EXPECT_EQ(b.result.milestones[i].what, a.result.milestones[i].what);
    EXPECT_EQ(b.result.milestones[i].value, a.result.milestones[i].value);
  }
  for (int id = 0; id < 46; ++id) EXPECT_EQ(b.result.soundsStarted[id], a.result.soundsStarted[id]) << id;
  std::vector<std::string> aPasses, bPasses;
  for (const Pass& p : a.passes)
    aPasses.push_back(std::to_string(p.startMs) + ":" + std::to_string(p.ticks));
  for (const Pass& p : b.passes) {
    uint32_t t = p.startMs;
    if (t >= pauses[0] && t < pauses[0] + pauseMs) continue;  // the paused passes
    if (t >= pauses[1] && t < pauses[1] + pauseMs) continue;
    t -= t >= pauses[1] + pauseMs ? 2 * pauseMs : t >= pauses[0] + pauseMs ? pauseMs : 0;
    bPasses.push_back(std::to_string(t) + ":" + std::to_string(p.ticks));
  }
  EXPECT_EQ(bPasses, aPasses);
}
