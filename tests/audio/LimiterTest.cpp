// LimiterTest.cpp -- the per-channel limiter, the 32-bit sums, and the buffer sizes.
// SPDX-License-Identifier: MIT
//
// Worked values: 0.01f = 5368709 / 2^29 = 0.0099999998; 16383 / 20000 =
// 0.81915, as float 0.81914997; 20000 x 0.81914997 = 16382.9994 -> 16382.
#include <cstring>

#include "tests/audio/AudioTestSupport.h"

class Limiter : public AudioTest {};

namespace {

// Plays each (left, right) constant on its own voice, unpanned at volume 1, and
// hands them over; the next callback mixes them.
void playConstants(std::initializer_list<StereoFrame> frames, int length) {
  int id = sampleStep0;
  for (const StereoFrame& f : frames) {
    setSample(id, constantFrames(length, f.left, f.right));
    playSample(id, 1.0f, 0.0f);
    ++id;
  }
  syncAudio();
}

}  // namespace

TEST_F(Limiter, ALoudLeftSumDropsTheLeftGainAtOnce) {
  playConstants({{20000, 1000}}, 2);
  std::vector<StereoFrame> out = mixFrames(1);
  EXPECT_EQ(limiterGain[0], 0.8191499710083008f);  // float(16383 / 20000)
  EXPECT_EQ(out[0].left, 16382);
  // The right channel is its own: 1000 is below half of 16383, gain stays 1.
  EXPECT_EQ(limiterGain[1], 1.0f);
  EXPECT_EQ(out[0].right, 1000);
  out = mixFrames(1);  // steady: min(g, 16383 / 20000) leaves it
  EXPECT_EQ(limiterGain[0], 0.8191499710083008f);
  EXPECT_EQ(out[0].left, 16382);
}

TEST_F(Limiter, TheGainRecoversOnePercentOfTheDistancePerFrame) {
  playConstants({{20000, 0}}, 1);
  mixFrames(1);
  ASSERT_EQ(limiterGain[0], 0.8191499710083008f);
  // Silence: t = 1, g = float(g + (1 - g) x 0.01f).
  //   0.81914997 + 0.18085003 x 0.0099999998 = 0.82095850 -> 0.8209584951
  //   0.82095850 + 0.17904150 x 0.0099999998 = 0.82274890 -> 0.8227488995
  //   0.82274890 + 0.17725110 x 0.0099999998 = 0.82452142 -> 0.8245214224
  const float expected[] = {0.8209584951400757f, 0.8227488994598389f, 0.8245214223861694f};
  for (float g : expected) {
    EXPECT_TRUE(isSilent(mixFrames(1)));
    EXPECT_EQ(limiterGain[0], g);
  }
  mixFrames(1500);  // 1 - 0.18 x 0.99^1500: back at 1.0 to float precision
  EXPECT_GT(limiterGain[0], 0.99999f);
  EXPECT_LE(limiterGain[0], 1.0f);
}

// The limiter's arithmetic, case by case: a sample played on `voices` voices
// at once, so the left sums are voices x its frames; the left gain and output
// after its last frame.
TEST_F(Limiter, GainArithmetic) {
  struct Case {
    const char* what;
    std::vector<int16_t> frames;
    int voices;
    float gain;
    int16_t lastOut;
  };
  const Case cases[] = {
      // 16383 / 16694 -> 0.98137057; then t = 1: 0.98137057 + 0.01862943 x 0.01f
      // = 0.98137057 + 0.00018629431 = 0.98155686259, which rounds to the float
      // 0.98155683279 (with a double 0.01 it would be 0.98155689240).
      {"recovery with 0.01 as a float", {16694, 0}, 1, 0.9815568327903748f, 0},
      // x = 8258 / 16383 = 0.50405909; t = 1 - 0.00405909 x 0.5 = 0.99797046,
      // rounded to the float 0.99797046185; g = 1 + (t - 1) x 0.01f
      // = 0.99997970 -> 0.9999797344 (an unrounded t gives 0.9999796748);
      // 8258 x 0.99997973 = 8257.83 -> 8257.
      {"t rounded to float", {8258}, 1, 0.9999797344207764f, 8257},
      // 8191 / 16383 < 0.5: t = 1, and the gain stays exactly 1.
      {"half the bound leaves the gain at 1", {8191}, 1, 1.0f, 8191},
      // 8192 / 16383 = 0.50003052: t = 1 - 0.00001526 -> 0.99998474121 (1 - 2^-16);
      // g = 1 - 2^-16 x 0.01f = 1 - 1.526e-7, which rounds to 1 - 3 x 2^-24;
      // 8192 x 0.99999982 = 8191.9985 -> 8191.
      {"just past half the bound the gain moves", {8192}, 1, 1.0f - 3 * 0x1p-24f, 8191},
      // The sum 40000 drops g to 0.40957499; then 20000: min(g, 0.81915) keeps
      // it, and 20000 x 0.40957499 = 8191.4997 -> 8191.
      {"a smaller loud sum does not raise the gain", {20000, 10000}, 2, 0.4095749855041504f, 8191},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetAudioState();
    SampleFrames sample;
    for (int16_t v : c.frames) sample.push_back(StereoFrame{v, 0});
    setSample(sampleStep0, sample);
    for (int n = 0; n < c.voices; ++n) playSample(sampleStep0, 1.0f, 0.0f);
    syncAudio();
    const std::vector<StereoFrame> out = mixFrames(static_cast<int>(c.frames.size()));
    EXPECT_EQ(limiterGain[0], c.gain);
    EXPECT_EQ(out.back().left, c.lastOut);
  }
}

TEST_F(Limiter, ASumAtTheBoundDrawsTheGainTowardThreeQuarters) {
  playConstants({{16383, 8191}}, 2);
  const std::vector<StereoFrame> out = mixFrames(2);
  // m = 16383: x = 1, t = 0.75; g = float(1 + (0.75 - 1) x 0.01f) = 0.9975000024,
  // 16383 x 0.9975000024 = 16342.04 -> 16342; then 0.99502498 -> 16301.
  EXPECT_EQ(out[0].left, 16342);
  EXPECT_EQ(out[1].left, 16301);
  EXPECT_EQ(limiterGain[0], 0.9950249791145325f);
  // 8191 <= 16383 / 2: x = 0.5, t = 1, the gain stays 1.
  EXPECT_EQ(out[0].right, 8191);
  EXPECT_EQ(limiterGain[1], 1.0f);
}

// The sums are 32-bit, so the limiter scales the true sum. Sums kept in 16
// bits would wrap; where the true sum fits in 16 bits the wrapped sum is the
// same number (even when a partial sum wrapped), and so is the output;
// beyond, the wrapped sum gives an output of the wrong sign. What a wrapped
// sum gives is measured with the same mixer: one voice playing that sum.
TEST_F(Limiter, SumsAre32BitOnBothSidesOfThe16BitLine) {
  struct Case {
    const char* what;
    std::initializer_list<StereoFrame> voices;
    int16_t out;
    float gain;
    bool fits;  // the true sum fits in 16 bits
  };
  const Case cases[] = {
      // 16383 / 20000 as float 0.81914997; 20000 x it = 16382.9994.
      {"one voice of 20000", {{20000, 0}}, 16382, 0.8191499710083008f, true},
      // A partial sum of 40000 would wrap to -25536, and back to 20000.
      {"20000 + 20000 - 20000 fits", {{20000, 0}, {20000, 0}, {-20000, 0}}, 16382, 0.8191499710083008f, true},
      // 16383 / 32000 = 0.51196875 -> 0.51196873; 32000 x it = 16382.9994.
      {"16000 + 16000 = 32000 fits", {{16000, 0}, {16000, 0}}, 16382, 0.511968731880188f, true},
      // 16383 / 32767 = 0.4999847407 -> float 32767 / 65536 = 0.4999847412;
      // 32767 x it = 16383.00002 -> 16383.
      {"16384 + 16383 = 32767 fits", {{16384, 0}, {16383, 0}}, 16383, 0.4999847412109375f, true},
      // 32768 would wrap to -32768; here gain 16383 / 32768 (exact), +16383.
      {"16384 + 16384 = 32768", {{16384, 0}, {16384, 0}}, 16383, 0.499969482421875f, false},
      // 40000 would wrap to -25536; here 16383 / 40000 = 0.409575 ->
      // 0.40957499, 40000 x it = 16382.9994 -> 16382.
      {"20000 + 20000 = 40000", {{20000, 0}, {20000, 0}}, 16382, 0.4095749855041504f, false},
      {"-20000 - 20000 = -40000", {{-20000, 0}, {-20000, 0}}, -16382, 0.4095749855041504f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetAudioState();
    playConstants(c.voices, 4);
    const int16_t out = mixFrames(1)[0].left;
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(limiterGain[0], c.gain);

    int32_t sum = 0;
    for (const StereoFrame& f : c.voices) sum += f.left;
    resetAudioState();
    playConstants({{static_cast<int16_t>(sum), 0}}, 4);  // the sum wrapped to 16 bits
    const int16_t wrappedOut = mixFrames(1)[0].left;
    EXPECT_EQ(wrappedOut, c.fits ? out : -out);
  }
}

TEST_F(Limiter, ThirtyTwoLoudVoicesStayWithinTheBound) {
  setSample(sampleStep0, constantFrames(100, 32767, -32768));
  for (int n = 0; n < voiceCount; ++n) playSample(sampleStep0, 1.0f, n % 2 ? 1.0f : -1.0f);
  syncAudio();
  for (const StereoFrame& f : mixFrames(100)) {
    EXPECT_LE(f.left, limiterCeiling);
    EXPECT_GE(f.left, -limiterCeiling);
    EXPECT_LE(f.right, limiterCeiling);
    EXPECT_GE(f.right, -limiterCeiling);
  }
}

class Buffers : public AudioTest {};

TEST_F(Buffers, EightThousandBytesReceive2048Frames) {
  setSample(sampleStep2, rampFrames(3000));  // frame k = (k, -k)
  playSample(sampleStep2, 1.0f, 0.0f);
  syncAudio();
  std::vector<uint8_t> bytes(8192 + 4, 0xAB);
  mixAudio(nullptr, bytes.data(), 8192);
  // Every one of the 2048 frames, across the mixer's internal steps, is the
  // ramp itself (sums below 8192 leave the gain at 1); nothing past them.
  for (int k = 0; k < 2048; ++k) {
    const int16_t left = static_cast<int16_t>(bytes[4 * k] | (bytes[4 * k + 1] << 8));
    const int16_t right = static_cast<int16_t>(bytes[4 * k + 2] | (bytes[4 * k + 3] << 8));
    ASSERT_EQ(left, k);
    ASSERT_EQ(right, -k);
  }
  for (int b = 8192; b < 8196; ++b) EXPECT_EQ(bytes[b], 0xAB);
  // The next buffer goes on at frame 2048, then silence.
  const std::vector<StereoFrame> out = mixFrames(2048);
  EXPECT_EQ(out[0].left, 2048);
  EXPECT_EQ(out[951].left, 2999);
  EXPECT_EQ(out[952].left, 0);
}

TEST_F(Buffers, LittleEndianLeftFirst) {
  setSample(sampleStep2, constantFrames(1, 0x0102, -2));
  playSample(sampleStep2, 1.0f, 0.0f);
  syncAudio();
  uint8_t bytes[4];
  mixAudio(nullptr, bytes, 4);
  EXPECT_EQ(bytes[0], 0x02);
  EXPECT_EQ(bytes[1], 0x01);
  EXPECT_EQ(bytes[2], 0xFE);  // -2 = 0xFFFE
  EXPECT_EQ(bytes[3], 0xFF);
}

TEST_F(Buffers, FewerThanFourBytesReceiveNothing) {
  for (int length : {0, 1, 2, 3}) {
    SCOPED_TRACE(length);
    resetAudioState();
    setSample(sampleStep2, constantFrames(10, 700, 700));
    playSample(sampleStep2, 1.0f, 0.0f);
    syncAudio();
    uint8_t bytes[4];
    std::memset(bytes, 0xAB, sizeof bytes);
    mixAudio(nullptr, bytes, length);
    for (uint8_t b : bytes) EXPECT_EQ(b, 0xAB);
    // The hand-over still happened; no frame was mixed.
    EXPECT_TRUE(playing[lastVoice]);
    EXPECT_EQ(voices[lastVoice].position, 0);
  }
}

TEST_F(Buffers, ALengthNotAMultipleOfFourLeavesTheRest) {
  setSample(sampleStep2, constantFrames(10, 700, 700));
  playSample(sampleStep2, 1.0f, 0.0f);
  syncAudio();
  uint8_t bytes[11];
  std::memset(bytes, 0xAB, sizeof bytes);
  mixAudio(nullptr, bytes, 11);  // 2 frames
  EXPECT_EQ(bytes[0] | (bytes[1] << 8), 700);
  EXPECT_EQ(bytes[4] | (bytes[5] << 8), 700);
  for (int b = 8; b < 11; ++b) EXPECT_EQ(bytes[b], 0xAB);
  EXPECT_EQ(voices[lastVoice].position, 2);
}
