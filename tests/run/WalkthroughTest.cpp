// WalkthroughTest.cpp -- the whole run, replayed from its key script: every
// milestone at its tick, a few composed frames, the final key, and the same
// pictures and sound track on every replay.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/CoreState.h"
#include "core/Layout.h"
#include "platform/HeadlessPlatform.h"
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

ReplayResult play(Frames* frames, bool captureAudio) {
  ReplayOptions options;
  options.display.seed = 20261218;
  options.captureAudio = captureAudio;
  if (frames) {
    // Keep the frames at three moments: two games at rest, nine games, the end.
    options.afterPass = [frames] {
      if (tickCount >= 230 && frames->twoGames.empty()) frames->twoGames = headless::composeFrame();
      if (tickCount >= 2840 && frames->nineGames.empty()) frames->nineGames = headless::composeFrame();
      if (endPhase >= 600 && frames->endPicture.empty()) frames->endPicture = headless::composeFrame();
    };
  }
  return replay(walkthrough(), options);
}

}  // namespace

TEST(Walkthrough, TheWholeRunReachesEveryMilestoneOnItsTick) {
  Frames frames;
  const ReplayResult r = play(&frames, false);
  ASSERT_TRUE(r.started);
  for (const std::string& f : r.failures) ADD_FAILURE() << f;

  struct Expected { const char* what; int64_t value; int32_t tick; };
  // Games arrive by play (terminals) until six run; then the timeline adds
  // three every 192 ticks and ends the run 1566 ticks after the sixth arrived.
  const Expected expected[] = {
      {"game", kindBigGrid, 0},       {"game", kindSmallGrid, 92},  {"musicLevel", 3, 92},
      {"level", 1, 243},              {"musicLevel", 4, 243},       {"game", kindSmallGrid2, 330},
      {"musicLevel", 5, 330},         {"level", 2, 535},            {"musicLevel", 6, 535},
      {"game", kindRayCast1, 640},    {"musicLevel", 7, 640},       {"musicLevel", 8, 913},
      {"game", kindPlatform, 1191},   {"musicLevel", 9, 1191},      {"musicLevel", 10, 1538},
      {"game", kindBouncer, 2189},    {"musicLevel", 11, 2189},     {"game", kindWeird, 2189 + 191},
      {"game", kindTetris, 2189 + 383}, {"game", kindFace, 2189 + 575}, {"musicLevel", 15, 2189 + 671},
      {"musicLevel", 18, 2189 + 959}, {"musicLevel", 19, 2189 + 1151}, {"endPhase512", 512, 2189 + 1566},
      {"exit", 0, 3907},
  };
  for (const Expected& e : expected) {
    bool found = false;
    for (const Milestone& m : r.milestones)
      if (m.what == e.what && m.value == e.value) {
        EXPECT_EQ(m.tick, e.tick) << e.what << " " << e.value;
        found = true;
        break;
      }
    EXPECT_TRUE(found) << "no milestone " << e.what << " " << e.value;
  }
  EXPECT_EQ(r.exitStatus, 0);
  // "start" sounds when the run opens, when the title turns over, and once at the end.
  std::vector<int32_t> starts;
  for (const Milestone& m : r.milestones)
    if (m.what == "start") starts.push_back(m.tick);
  EXPECT_EQ(starts, (std::vector<int32_t>{0, 20, 2189 + 1566}));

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

TEST(Walkthrough, EveryReplayIsTheSameBitForBit) {
  const ReplayResult a = play(nullptr, true);
  const ReplayResult b = play(nullptr, true);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.frameHash, b.frameHash);
  EXPECT_EQ(a.audioHash, b.audioHash);
  EXPECT_GT(headless::audioTrack().size(), 22050u * 2 * 60);  // a sound track over a minute long
}
