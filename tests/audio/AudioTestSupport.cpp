// AudioTestSupport.cpp -- the clean audio side per test and its helpers.
// SPDX-License-Identifier: MIT
#include "tests/audio/AudioTestSupport.h"

#include "platform/HeadlessPlatform.h"

void AudioTest::SetUp() {
  headless::reset();
  resetAudioState();
}

void AudioTest::TearDown() {
  // Waits first, so that a loader still running cannot store into the bank after the reset has
  // emptied it.
  waitForSampleLoader();
  resetAudioState();
}

SampleFrames constantFrames(int count, int16_t left, int16_t right) {
  return SampleFrames(static_cast<size_t>(count), StereoFrame{left, right});
}

SampleFrames rampFrames(int count, int start) {
  SampleFrames frames(static_cast<size_t>(count));
  // Past 32767 the cast would wrap, so start + count - 1 has to stay within 16 bits.
  for (int k = 0; k < count; ++k)
    frames[static_cast<size_t>(k)] = StereoFrame{static_cast<int16_t>(start + k), static_cast<int16_t>(-(start + k))};
  return frames;
}

void setSample(int id, const SampleFrames& frames) {
  storeSample(id, frames);
  // Only this id gets frames; the others count as loaded but keep what the bank held, nothing
  // after SetUp.
  loaderCount = sampleCount;
  loadedCount = sampleCount;
}

std::vector<StereoFrame> mixFrames(int frames) {
  // Filled with 0xAB so that bytes the mixer leaves unwritten read back as -21589, not as silence.
  std::vector<uint8_t> bytes(static_cast<size_t>(frames) * 4, 0xAB);
  mixAudio(nullptr, bytes.data(), static_cast<int>(bytes.size()));
  std::vector<StereoFrame> out(static_cast<size_t>(frames));
  for (size_t k = 0; k < out.size(); ++k) {
    const uint8_t* b = bytes.data() + 4 * k;
    // The cast brings the sign back: bytes FF FF join to 65535 and become -1.
    out[k].left = static_cast<int16_t>(b[0] | (b[1] << 8));
    out[k].right = static_cast<int16_t>(b[2] | (b[3] << 8));
  }
  return out;
}

int claimedCount() {
  int n = 0;
  for (int v = 0; v < voiceCount; ++v) n += claimed[v] ? 1 : 0;
  return n;
}
