// WalkthroughTest.cpp -- the whole run, replayed from its key script: its
// SPDX-License-Identifier: MIT
// stored results (every milestone at its tick, the hashes of every frame and
// of the sound track), a few composed frames, and the same results again from
// a second replay in the same process.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/CoreState.h"
#include "core/Layout.h"
#include "platform/HeadlessPlatform.h"
#include "tools/capture/Compositor.h"
#include "tools/rundriver/ExpectedResults.h"
#include "tools/rundriver/KeyScript.h"
#include "tools/rundriver/Replay.h"

namespace {

std::string readText(const std::string& name) {
  std::ifstream file(std::string(QUORVEL_RUN_SCRIPTS) + "/" + name);
  EXPECT_TRUE(file) << "cannot read " << name;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

KeyScript walkthrough() {
  KeyScript script;
  std::string error;
  EXPECT_TRUE(parseKeyScript(readText("walkthrough.keys"), script, error)) << error;
  return script;
}

// What the run gave when it was last changed on purpose.
ExpectedResults stored() {
  ExpectedResults e;
  std::string error;
  EXPECT_TRUE(parseExpected(readText("walkthrough.expected"), e, error)) << error;
  return e;
}

void expectSame(const ExpectedResults& want, const ExpectedResults& got) {
  const std::vector<std::string> diff = differences(want, got);
  for (const std::string& d : diff) ADD_FAILURE() << d;
  if (!diff.empty())
    ADD_FAILURE() << "if the change of the run is meant, refresh the stored results with\n"
                     "  quorvel-run tests/run/walkthrough.keys --seed "
                  << want.seed << " --expected > tests/run/walkthrough.expected\n"
                     "and commit the file with the change, saying why";
}

// The share of lit pixels in a box of the screen, in virtual-screen units.
double litShare(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1) {
  const int w = headless::displayWidth(), h = headless::displayHeight();
  long lit = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const int px = x * w / 1024, py = h - 1 - y * h / 768;  // rows are stored top first
      const uint8_t* p = rgb.data() + (static_cast<size_t>(py) * w + px) * 3;
      lit += (p[0] | p[1] | p[2]) != 0;
      ++all;
    }
  return static_cast<double>(lit) / all;
}

struct Frames {
  std::vector<uint8_t> twoGames, nineGames, endPicture;
};

ReplayResult play(unsigned seed, Frames* frames) {
  ReplayOptions options;
  options.display.seed = seed;
  options.captureAudio = true;
  if (frames) {
    // Keep the frames at three moments: two games at rest, nine games, the end.
    options.afterPass = [frames] {
      if (tickCount >= 230 && frames->twoGames.empty()) frames->twoGames = capture::composeFrame();
      if (tickCount >= 2840 && frames->nineGames.empty()) frames->nineGames = capture::composeFrame();
      if (endPhase >= 600 && frames->endPicture.empty()) frames->endPicture = capture::composeFrame();
    };
  }
  return replay(walkthrough(), options);
}

}  // namespace

TEST(Walkthrough, TheWholeRunGivesItsStoredResults) {
  const ExpectedResults want = stored();
  Frames frames;
  const ReplayResult r = play(want.seed, &frames);
  ASSERT_TRUE(r.started);
  for (const std::string& f : r.failures) ADD_FAILURE() << f;
  EXPECT_EQ(r.exitStatus, 0);
  expectSame(want, resultsOf(want.seed, r));

  // Two games at rest in their slots: the layout leaves two corners dark.
  ASSERT_FALSE(frames.twoGames.empty());
  EXPECT_GT(litShare(frames.twoGames, 40, 40, 400, 300), 0.05);   // the grid, bottom left
  EXPECT_GT(litShare(frames.twoGames, 640, 460, 1000, 740), 0.05);  // the room, top right
  EXPECT_EQ(litShare(frames.twoGames, 0, 460, 410, 768), 0.0);
  EXPECT_EQ(litShare(frames.twoGames, 620, 0, 1024, 320), 0.0);
  // Nine games cover the screen; at the end only the end picture is left.
  ASSERT_FALSE(frames.nineGames.empty());
  for (const Rect& slot : LayoutTable[8])
    EXPECT_GT(litShare(frames.nineGames, slot.x0 + 20, slot.y0 + 20, slot.x1 - 20, slot.y1 - 20), 0.02);
  ASSERT_FALSE(frames.endPicture.empty());
  EXPECT_LT(litShare(frames.endPicture, 0, 0, 1024, 768), 0.6);
}

TEST(Walkthrough, ASecondReplayInTheSameProcessGivesTheSameResults) {
  const ExpectedResults want = stored();
  expectSame(want, resultsOf(want.seed, play(want.seed, nullptr)));
  expectSame(want, resultsOf(want.seed, play(want.seed, nullptr)));
  EXPECT_GT(headless::audioTrack().size(), 22050u * 2 * 60);  // a sound track over a minute long
}
