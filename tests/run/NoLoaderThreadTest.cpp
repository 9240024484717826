// NoLoaderThreadTest.cpp -- the start of a run through the headless driver on a
// SPDX-License-Identifier: MIT
// machine that has no room for the sample loader's thread.
#include <gtest/gtest.h>

#include <functional>
#include <system_error>
#include <thread>

#include "audio/SampleBank.h"
#include "core/ThreadStart.h"
#include "audio/SampleIds.h"
#include "tools/rundriver/KeyScript.h"
#include "tools/rundriver/Replay.h"

namespace {

// Level 0 of the walkthrough: footsteps, then the terminal that brings in the room.
const char* const levelZero =
    "wait 400\n"
    "hold Right 100\nwait 350\nhold Down 100\nwait 350\n"
    "hold Right 100\nwait 350\nhold Right 100\nwait 350\n"
    "hold Up 100\nwait 350\n"
    "expect games == 2\n"
    "wait 1000\n";

ReplayResult playLevelZero() {
  KeyScript script;
  std::string error;
  EXPECT_TRUE(parseKeyScript(levelZero, script, error)) << error;
  ReplayOptions options;
  options.captureAudio = true;
  return replay(script, options);
}

bool anySound(const std::vector<int16_t>& track) {
  for (int16_t v : track)
    if (v != 0) return true;
  return false;
}

}  // namespace

TEST(NoLoaderThread, TheRunGoesOnWithTheThreeEarlySounds) {
  const ReplayResult usual = playLevelZero();
  ASSERT_TRUE(usual.started);
  ASSERT_GT(usual.soundsStarted[sampleStep0] + usual.soundsStarted[sampleTerminal], 0)
      << "the script makes later sounds, so their silence below means something";

  const auto usualThread = makeThread;
  makeThread = [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const ReplayResult r = playLevelZero();
  const std::string said = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  makeThread = usualThread;

  EXPECT_EQ(said, "");
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitStatus, -1);  // still running
  EXPECT_TRUE(r.failures.empty()) << r.failures.front();
  EXPECT_EQ(loaderCount, startSampleCount);
  EXPECT_GT(r.soundsStarted[sampleStart], 0);  // the title's chime
  for (int id = startSampleCount; id < sampleCount; ++id) EXPECT_EQ(r.soundsStarted[id], 0) << sampleNames[id];
  EXPECT_TRUE(anySound(headless::audioTrack()));
}
