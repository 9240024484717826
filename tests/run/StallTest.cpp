// StallTest.cpp -- the key script's "stall": the clock jumps at the cursor and
// SPDX-License-Identifier: MIT
// the next pass runs all of that time at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/CoreState.h"
#include "tools/rundriver/KeyScript.h"
#include "tools/rundriver/Replay.h"

namespace {

// The most ticks one main-loop pass handed the games in a replay of text.
int longestPass(const std::string& text) {
  KeyScript script;
  std::string error;
  EXPECT_TRUE(parseKeyScript(text, script, error)) << error;
  int longest = 0, before = 0;
  ReplayOptions options;
  options.hashFrames = false;
  options.afterPass = [&] {
    longest = std::max(longest, tickCount - before);
    before = tickCount;
  };
  const ReplayResult r = replay(script, options);
  EXPECT_TRUE(r.failures.empty());
  return longest;
}

}  // namespace

TEST(KeyScriptStall, MovesTheCursorOnAndIsRefusedWithoutAPositiveTime) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(parseKeyScript("wait 100\nstall 500\ntap Up\n", script, error)) << error;
  ASSERT_EQ(script.steps.size(), 3u);
  EXPECT_EQ(script.steps[0].kind, ScriptStep::Stall);
  EXPECT_EQ(script.steps[0].atMs, 100u);
  EXPECT_EQ(script.steps[0].value, 500);
  EXPECT_EQ(script.steps[1].atMs, 600u);  // the key after the stall
  EXPECT_EQ(script.endMs, 650u);
  for (const char* bad : {"stall\n", "stall 0\n", "stall -5\n", "stall soon\n", "stall 5 6\n"})
    EXPECT_FALSE(parseKeyScript(bad, script, error)) << bad;
}

TEST(KeyScriptStall, TheNextPassRunsTheWholeStallAtOnce) {
  EXPECT_EQ(longestPass("wait 1000\n"), 1);  // without a hitch, a tick a pass
  for (int ms : {300, 500, 800}) {
    SCOPED_TRACE(ms);
    const int ticks = longestPass("wait 1000\nstall " + std::to_string(ms) + "\nwait 200\n");
    EXPECT_GE(ticks, ms / 25);
    EXPECT_LE(ticks, ms / 25 + 1);  // with what was carried over
  }
}
