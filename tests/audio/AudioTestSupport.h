// AudioTestSupport.h -- a clean audio side per test, small synthetic banks and one-call mixing.
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "audio/Mixer.h"
#include "audio/SampleBank.h"

// Every test starts here: the headless seam reset, the audio state as
// initAudio leaves it before loading (bank empty, loadedCount 0), the data
// folder untouched.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// count frames, every one (left, right).
SampleFrames constantFrames(int count, int16_t left, int16_t right);
// count frames, frame k = (start + k, -(start + k)).
SampleFrames rampFrames(int count, int start = 0);

// Puts frames into the bank as sample id and marks every sample loaded
// (loadedCount 46), as a finished loader would.
void setSample(int id, const SampleFrames& frames);

// One mixAudio call for frames output frames, the bytes read back as
// little-endian 16-bit stereo.
std::vector<StereoFrame> mixFrames(int frames);

// Voices whose claimed flag is set.
int claimedCount();

// True when every frame of out is (0, 0).
inline bool isSilent(const std::vector<StereoFrame>& out) {
  for (const StereoFrame& f : out)
    if (f.left != 0 || f.right != 0) return false;
  return true;
}
