// ScreenDataTest.cpp -- the replayed walkthrough's screen as the player sees it:
// SPDX-License-Identifier: MIT
// the frames of the climax, where overlapping games add their colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "tools/capture/Compositor.h"
#include "tools/rundriver/KeyScript.h"
#include "tools/rundriver/Replay.h"

namespace {

std::string readText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

// From the first shuffle (musicLevel 15) until the end begins, the games'
// pictures are widened over each other and add up on screen. Dark fills with
// bright rims keep the figures readable there; bright fills sum to white.
// Pure white is counted over the whole screen and over the lit part of it
// (the black margins round the pictures would otherwise water it down).
TEST(Screen, TheShuffleFramesAreMostlyNotPureWhite) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(parseKeyScript(readText(std::string(QUORVEL_RUN_SCRIPTS) + "/walkthrough.keys"), script, error))
      << error;
  ReplayOptions options;
  options.display.seed = 20261218;
  options.hashFrames = false;
  int64_t white = 0, lit = 0, pixels = 0;
  int frames = 0, pass = 0;
  options.afterPass = [&] {
    if (musicLevel < 15 || endPhase != 0 || ++pass % 4 != 0) return;  // every fourth pass is plenty
    const std::vector<uint8_t> rgb = capture::composeFrame();
    for (size_t k = 0; k + 2 < rgb.size(); k += 3) {
      white += rgb[k] == 255 && rgb[k + 1] == 255 && rgb[k + 2] == 255;
      lit += rgb[k] != 0 || rgb[k + 1] != 0 || rgb[k + 2] != 0;
    }
    pixels += static_cast<int64_t>(rgb.size() / 3);
    ++frames;
  };
  const ReplayResult result = replay(script, options);
  ASSERT_TRUE(result.started);
  ASSERT_GT(frames, 50);
  const double ofScreen = static_cast<double>(white) / static_cast<double>(pixels);
  const double ofLit = static_cast<double>(white) / static_cast<double>(lit);
  EXPECT_LE(ofScreen, 0.05) << frames << " shuffle frames";
  EXPECT_LE(ofLit, 0.05) << frames << " shuffle frames";
  std::printf("pure white in %d shuffle frames: %.2f %% of the screen, %.2f %% of its lit part\n", frames,
              100 * ofScreen, 100 * ofLit);
}
