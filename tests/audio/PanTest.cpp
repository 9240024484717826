// PanTest.cpp -- the pan law of panFrame, in the mixer and on the bank.
// SPDX-License-Identifier: MIT
//
// The expected values are worked out from the single-precision constants:
//   0.6f = 0.60000002384185791, 0.4f = 0.40000000596046448, 0.05f = 0.050000000745.
//   pan 0.05f: right 0.6f + 0.4f * 1.05000000075 = 1.0200000304 (x1.02)
//              left  0.6f + 0.4f * 0.94999999925 = 0.9800000292 (x0.98)
//   pan 1:     right 0.6f + 0.4f * 2 = 1.4000000358, left 0.6f + 0.4f * 0 = 0.6000000238
//   pan 0.5:   right 0.6f + 0.4f * 1.5 = 1.2000000328, left 0.6f + 0.4f * 0.5 = 0.8000000268
// A positive pan is a source on the right of the screen: louder on the right.
#include <cmath>
#include <limits>

#include "tests/audio/AudioTestSupport.h"

namespace {

struct PanCase {
  const char* what;
  StereoFrame in;
  float pan;
  StereoFrame out;
};

const PanCase panCases[] = {
    {"0.04 leaves the frame unchanged", {1000, -1000}, 0.04f, {1000, -1000}},
    {"-0.04 leaves the frame unchanged", {1000, -1000}, -0.04f, {1000, -1000}},
    {"0 leaves the frame unchanged", {32767, -32768}, 0.0f, {32767, -32768}},
    // 100 * 1.0200000304 = 102.00000304; 100 * 0.9800000292 = 98.0000029.
    {"0.05 applies the law: right x1.02, left x0.98", {100, 100}, 0.05f, {98, 102}},
    {"-0.05 the reverse", {100, 100}, -0.05f, {102, 98}},
    // 10000 * 1.4000000358 = 14000.0004; 10000 * 0.6000000238 = 6000.0002.
    {"1: right x1.4, left x0.6", {10000, 10000}, 1.0f, {6000, 14000}},
    {"3.0 acts as 1.0", {10000, 10000}, 3.0f, {6000, 14000}},
    {"-1: right x0.6, left x1.4", {10000, 10000}, -1.0f, {14000, 6000}},
    {"-3.0 acts as -1.0", {10000, 10000}, -3.0f, {14000, 6000}},
    // 23405 * 1.4000000358 = 32767.0008 -> 32767; with a double 1.4 it would be
    // 32766.99999 -> 32766: the constants are single precision.
    // 23405 * 0.6000000238 = 14043.0006 -> 14043.
    {"single-precision 0.6 and 0.4", {23405, 23405}, -1.0f, {32767, 14043}},
    // 23406 * 1.4000000358 = 32768.4008 -> 32768: beyond 16 bits, it stops at
    // full scale instead of wrapping to -32768 (a click); the same below.
    {"a scaled value beyond 32767 stops at full scale", {0, 23406}, 1.0f, {0, 32767}},
    {"a scaled value below -32768 stops at full scale", {0, -32768}, 1.0f, {0, -32768}},
    {"at a pan of 0.5 a loud frame stops there too", {-30000, 30000}, 0.5f, {-24000, 32767}},
    // -7 * 1.2000000328 = -8.4000002 -> -8 (toward zero, not -9);
    // 7 * 0.8000000268 = 5.6000002 -> 5.
    {"truncation toward zero", {7, -7}, 0.5f, {5, -8}},
    {"a NaN pan leaves the frame unchanged", {1000, -1000}, std::numeric_limits<float>::quiet_NaN(), {1000, -1000}},
};

}  // namespace

TEST(PanFrame, TableOfCases) {
  for (const PanCase& c : panCases) {
    SCOPED_TRACE(c.what);
    const StereoFrame out = panFrame(c.in, c.pan);
    EXPECT_EQ(out.left, c.out.left);
    EXPECT_EQ(out.right, c.out.right);
  }
}

// A voice at volume 1 mixes exactly panFrame's result (sums below 8192 leave
// the limiter's gain at 1.0).
class PanMix : public AudioTest {};

TEST_F(PanMix, VoiceMixesThePannedFrame) {
  struct Case { StereoFrame in; float pan; float volume; StereoFrame out; };
  const Case cases[] = {
      {{1000, 1000}, 0.5f, 1.0f, {800, 1200}},
      {{1000, 1000}, -0.5f, 1.0f, {1200, 800}},
      {{1000, 1000}, 0.04f, 1.0f, {1000, 1000}},
      // 10000 at pan 1 gives (6000, 14000); x 0.5f gives (3000, 7000).
      {{10000, 10000}, 1.0f, 0.5f, {3000, 7000}},
      // 1000 * 0.3f (0.30000001192) = 300.0000119 -> 300; the volume multiplies
      // in double precision too.
      {{1000, -1000}, 0.0f, 0.3f, {300, -300}},
      // A loud frame panned past 16 bits stops at full scale in the mix too:
      // 30000 x 1.2 = 36000 -> 32767, x 0.2f -> 6553 (wrapped, it would be
      // -29536 -> -5907); 30000 x 0.8 = 24000 -> 4800.
      {{30000, 30000}, 0.5f, 0.2f, {4800, 6553}},
      {{-30000, -30000}, 0.5f, 0.2f, {-4800, -6553}},
  };
  for (const Case& c : cases) {
    resetAudioState();
    setSample(sampleStep0, constantFrames(4, c.in.left, c.in.right));
    playSample(sampleStep0, c.volume, c.pan);
    syncAudio();
    const std::vector<StereoFrame> out = mixFrames(4);
    for (const StereoFrame& f : out) {
      EXPECT_EQ(f.left, c.out.left) << "pan " << c.pan << " volume " << c.volume;
      EXPECT_EQ(f.right, c.out.right) << "pan " << c.pan << " volume " << c.volume;
    }
  }
}

// The games pan a sound by where it is on the 1024-unit screen: x / 1024 - 0.5.
// Through the real mixer a source on the right is louder in the right
// channel, one on the left in the left channel, and the middle is centred.
TEST_F(PanMix, ASourceIsLouderOnItsOwnSideOfTheScreen) {
  struct Case { int x; int side; };  // side: -1 louder left, 0 equal, 1 louder right
  const Case cases[] = {{0, -1}, {100, -1}, {400, -1}, {512, 0}, {540, 0}, {600, 1}, {900, 1}, {1023, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    resetAudioState();
    setSample(sampleStep0, constantFrames(4, 5000, 5000));
    playSample(sampleStep0, 0.4f, static_cast<float>(c.x) / 1024.0f - 0.5f);
    syncAudio();
    const StereoFrame f = mixFrames(4).back();
    EXPECT_GT(f.left, 0);
    EXPECT_EQ((f.right > f.left) - (f.right < f.left), c.side) << f.left << " " << f.right;
  }
}

TEST_F(PanMix, PlaybackNeverChangesTheBank) {
  const SampleFrames original = rampFrames(300, 1000);
  setSample(sampleJump, original);
  for (int round = 0; round < 20; ++round) {
    for (int n = 0; n < 8; ++n) playSample(sampleJump, 0.4f, (n % 2 ? 1.0f : -1.0f) * 3.0f);
    syncAudio();
    mixFrames(512);  // plays them to the end
    mixFrames(1);    // marks them finished
    syncAudio();     // frees them
  }
  ASSERT_EQ(SampleBank[sampleJump].size(), original.size());
  for (size_t k = 0; k < original.size(); ++k) {
    EXPECT_EQ(SampleBank[sampleJump][k].left, original[k].left);
    EXPECT_EQ(SampleBank[sampleJump][k].right, original[k].right);
  }
  EXPECT_EQ(claimedCount(), 0);
}
