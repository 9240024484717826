// KernelTest.cpp -- the mixer's vector loops against the scalar arithmetic, value by value.
// SPDX-License-Identifier: MIT
//
// Every int16 value in both channels, at the pans a source on the 1024-unit
// screen has (x / 1024 - 0.5 for x every 32 units, beyond both edges and across the
// dead zone) and every volume the games use, through each loop set this
// processor offers, alone and as one of a set of voices; and every value through the layer
// loop at gains along a fade. The expected sums are panFrame's frame times
// the volume, truncated: what the scalar mixer adds. And the layer gains
// stepped inside the limiter's loop against the same steps taken alone.
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/MixerKernels.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

std::vector<MixLevel> vectorLevels() {
  std::vector<MixLevel> levels;
  for (int l = 1; l < mixLevelCount; ++l)
    if (mixLevelAvailable(static_cast<MixLevel>(l))) levels.push_back(static_cast<MixLevel>(l));
  return levels;
}

// Frame k: left k - 32768 (every value, ascending), right the same descending.
std::vector<StereoFrame> everyValue() {
  std::vector<StereoFrame> frames(65536);
  for (int k = 0; k < 65536; ++k)
    frames[static_cast<size_t>(k)] = StereoFrame{static_cast<int16_t>(k - 32768), static_cast<int16_t>(32767 - k)};
  return frames;
}

}  // namespace

TEST(MixKernels, TheMachineOffersItsBestLevel) {
  // On x86-64 every level this build has and the processor supports is there;
  // the scalar mixer always is.
  EXPECT_TRUE(mixLevelAvailable(MixLevel::scalar));
  EXPECT_EQ(mixKernels(MixLevel::scalar), nullptr);
  EXPECT_EQ(currentMixLevel(), bestMixLevel());
  setMixLevel(MixLevel::avx512);
  EXPECT_TRUE(mixLevelAvailable(currentMixLevel()));
  setMixLevel(MixLevel::scalar);
  EXPECT_EQ(currentMixLevel(), MixLevel::scalar);
  setMixLevel(bestMixLevel());
#if QUORVEL_X86_VECTORS && defined(__x86_64__)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("fma")) {
    EXPECT_EQ(bestMixLevel(), MixLevel::avx512);
  }
#endif
}

TEST(MixKernels, AVoiceAddsExactlyWhatTheScalarMixerAdds) {
  const std::vector<MixLevel> levels = vectorLevels();
  if (levels.empty()) GTEST_SKIP() << "no vector loops on this processor";
  const std::vector<StereoFrame> frames = everyValue();
  const int n = static_cast<int>(frames.size());
  // Every 32nd x at volume 1 (the pan law alone: the panned values
  // themselves); every 128th x, the edges of the dead zone and the clamp at
  // every volume. (Kept to some 200 passes over all values, so that the
  // sanitizer builds run it in seconds.)
  struct Pan { float pan; bool everyVolume; };
  std::vector<Pan> pans;
  for (int x = -64; x <= 1024 + 64; x += 32) pans.push_back({static_cast<float>(x / 1024.0 - 0.5), x % 128 == 0});
  for (float p : {0.05f, -0.05f, std::nextafter(0.05f, 0.0f), 1.0f, -1.0f, 3.0f, -3.0f}) pans.push_back({p, true});
  const std::vector<float> allVolumes = {1.0f, 0.03f, 0.08f, 0.1f, 0.12f, 0.15f, 0.2f, 0.25f, 0.3f, 0.4f};
  const std::vector<float> unitVolume = {1.0f};
  // The sums start from values of both signs, so an addition that drops a
  // carry or a lane shows.
  std::vector<int32_t> start(2 * static_cast<size_t>(n));
  for (size_t i = 0; i < start.size(); ++i) start[i] = static_cast<int32_t>(i * 40503u % 200001u) - 100000;
  std::vector<int32_t> expected(start.size()), sums(start.size());
  std::vector<StereoFrame> panned(frames.size());
  for (const auto& [pan, everyVolume] : pans) {
    for (size_t k = 0; k < frames.size(); ++k) panned[k] = panFrame(frames[k], pan);
    const VoiceScales scales = voiceScales(pan, 1.0f);
    for (float volume : everyVolume ? allVolumes : unitVolume) {
      const double v = volume;
      for (size_t k = 0; k < frames.size(); ++k) {
        expected[2 * k] = start[2 * k] + static_cast<int32_t>(panned[k].left * v);
        expected[2 * k + 1] = start[2 * k + 1] + static_cast<int32_t>(panned[k].right * v);
      }
      for (MixLevel level : levels) {
        SCOPED_TRACE(testing::Message() << mixLevelName(level) << " pan " << pan << " volume " << volume);
        const MixKernels& kernels = *mixKernels(level);
        sums = start;
        kernels.addScaled(sums.data(), frames.data(), n, scales.left, scales.right, v, true);
        ASSERT_TRUE(sums == expected);
        // Without the clamp, for the values that cannot leave 16 bits (|v| up
        // to 23405, as sampleMayClip decides), from an odd frame on.
        const int first = 32768 - 23405, count = 2 * 23405 + 1;
        sums = start;
        kernels.addScaled(sums.data() + 2 * first, frames.data() + first, count, scales.left, scales.right, v, false);
        ASSERT_TRUE(std::equal(sums.begin() + 2 * first, sums.begin() + 2 * (first + count), expected.begin() + 2 * first));
        // As one of a set of voices added together: the same voice twice
        // more, from the same frames, adds the same again each time.
        const VoiceRun run{frames.data(), {scales.left, scales.right}, v};
        const VoiceRun three[] = {run, run, run};
        const VoiceKind kind = scales.panned ? VoiceKind::clamped : VoiceKind::unpanned;
        sums = start;
        kernels.addVoices(sums.data(), three, 3, n, kind);
        for (size_t i = 0; i < sums.size(); ++i) ASSERT_EQ(sums[i], start[i] + 3 * (expected[i] - start[i])) << i;
        // Unclamped over the values that cannot clip, and a step whose end
        // does not fill the loop's vectors.
        if (scales.panned) {
          const VoiceRun inside{frames.data() + first, {scales.left, scales.right}, v};
          sums = start;
          kernels.addVoices(sums.data() + 2 * first, &inside, 1, count, VoiceKind::panned);
          ASSERT_TRUE(std::equal(sums.begin() + 2 * first, sums.begin() + 2 * (first + count), expected.begin() + 2 * first));
        }
      }
    }
  }
}

TEST(MixKernels, ALayerAddsExactlyWhatTheScalarMixerAdds) {
  const std::vector<MixLevel> levels = vectorLevels();
  if (levels.empty()) GTEST_SKIP() << "no vector loops on this processor";
  const std::vector<StereoFrame> frames = everyValue();
  const int n = static_cast<int>(frames.size());
  // Gains along a fade in, at targets, and fading out; one per frame.
  std::vector<double> gain(frames.size());
  double g = 0.0;
  for (size_t k = 0; k < gain.size(); ++k) {
    gain[k] = g;
    g += static_cast<float>(0.99f - g) * static_cast<double>(0.00005f) * 7;
  }
  std::vector<int32_t> expected(2 * frames.size(), 0);
  for (size_t k = 0; k < frames.size(); ++k) {
    const int16_t a = static_cast<int16_t>(static_cast<int32_t>(frames[k].left * static_cast<double>(0.3f)));
    const int16_t b = static_cast<int16_t>(static_cast<int32_t>(frames[k].right * static_cast<double>(0.3f)));
    expected[2 * k] = static_cast<int32_t>(gain[k] * a);
    expected[2 * k + 1] = static_cast<int32_t>(gain[k] * b);
  }
  for (MixLevel level : levels) {
    SCOPED_TRACE(mixLevelName(level));
    std::vector<int32_t> sums(expected.size(), 0);
    mixKernels(level)->addLayer(sums.data(), frames.data(), n, gain.data());
    EXPECT_TRUE(sums == expected);
  }
}

// The limiter steps the layer gains of the next frames in the same loop
// (mixAudio's overlap of the two recursions): the gains, the draws and the
// limiter's own bytes and gain must be what the two give one after the other.
TEST(MixKernels, LayerGainsSteppedBesideTheLimiterAreTheGainsSteppedAlone) {
  const std::vector<MixLevel> levels = vectorLevels();
  if (levels.empty()) GTEST_SKIP() << "no vector loops on this processor";
  // Nine lanes, most within a few hundred frames of reaching their targets
  // (so that they draw inside the overlapped steps, at different frames), one
  // fading out, one silent; the calls as mixAudio makes them, the last short.
  LayerStep start = {};
  start.lanes = musicLayerCount;
  const int reachAt[musicLayerCount] = {0, 40, 255, 256, 300, 511, 700, -1, -1};
  for (int i = 0; i < musicLayerCount; ++i) {
    start.target[i] = 0.75f + static_cast<float>(i) / 128.0f;
    const double distance = reachAt[i] < 0 ? 0.5 : 0.00005 * std::exp(0.00005 * reachAt[i]);
    start.gain[i] = start.target[i] - (i % 2 ? distance : -distance);
    start.steps[i] = i != 8;
    start.fadesOut[i] = i == 7;
    start.mayDraw[i] = start.steps[i] && !start.fadesOut[i];
  }
  const int calls[] = {256, 256, 256, 256, 37};
  // Loud and quiet sums, so that the limiter drops and recovers.
  std::vector<int32_t> sums(2 * mixChunkFrames);
  for (size_t i = 0; i < sums.size(); ++i) sums[i] = static_cast<int32_t>(i * 7919u % 90001u) - 45000;
  struct Call {
    std::vector<uint8_t> out;
    float limiter[2];
    std::vector<double> gains;  // layer by layer, the frames of the call's layer steps
    LayerStep step;
    uint32_t random;
  };
  for (MixLevel level : levels) {
    SCOPED_TRACE(mixLevelName(level));
    const MixKernels& kernels = *mixKernels(level);
    static double gainAt[musicLayerCount][layerGainRow];
    auto record = [&](std::vector<Call>& calls, const uint8_t* out, int frames, const float* limiter,
                      const LayerStep& step, int steps) {
      Call call{std::vector<uint8_t>(out, out + 4 * frames), {limiter[0], limiter[1]}, {}, step, layerRandomState};
      for (int i = 0; i < musicLayerCount; ++i) call.gains.insert(call.gains.end(), gainAt[i], gainAt[i] + steps);
      calls.push_back(call);
    };
    // One after the other: the first steps, then each call's limiter and the next steps.
    std::vector<Call> alone, beside;
    std::vector<uint8_t> out(4 * mixChunkFrames);
    LayerStep step = start;
    float limiter[2] = {1.0f, 0.7f};
    layerRandomState = layerRandomSeed;
    kernels.stepLayers(step, gainAt, calls[0]);
    const LayerStep afterFirst = step;
    const uint32_t randomAfterFirst = layerRandomState;
    for (size_t c = 1; c < std::size(calls); ++c) {
      kernels.limit(sums.data(), calls[c - 1], limiter, out.data(), nullptr, gainAt, 0);
      kernels.stepLayers(step, gainAt, calls[c]);
      record(alone, out.data(), calls[c - 1], limiter, step, calls[c]);
    }
    // Overlapped, from the same first steps.
    step = afterFirst;
    limiter[0] = 1.0f, limiter[1] = 0.7f;
    layerRandomState = randomAfterFirst;
    for (size_t c = 1; c < std::size(calls); ++c) {
      kernels.limit(sums.data(), calls[c - 1], limiter, out.data(), &step, gainAt, calls[c]);
      record(beside, out.data(), calls[c - 1], limiter, step, calls[c]);
    }
    for (size_t c = 0; c < alone.size(); ++c) {
      SCOPED_TRACE(testing::Message() << "call " << c + 1);
      EXPECT_TRUE(beside[c].out == alone[c].out);
      EXPECT_EQ(beside[c].limiter[0], alone[c].limiter[0]);
      EXPECT_EQ(beside[c].limiter[1], alone[c].limiter[1]);
      EXPECT_TRUE(beside[c].gains == alone[c].gains);
      EXPECT_EQ(beside[c].random, alone[c].random);
      for (int i = 0; i < musicLayerCount; ++i) {
        EXPECT_EQ(beside[c].step.gain[i], alone[c].step.gain[i]) << "layer " << i;
        EXPECT_EQ(beside[c].step.target[i], alone[c].step.target[i]) << "layer " << i;
      }
    }
    // The lanes did draw inside the overlapped steps, in more than one call.
    EXPECT_NE(alone[0].random, randomAfterFirst);
    EXPECT_NE(alone[1].random, alone[0].random);
  }
  layerRandomState = layerRandomSeed;
}

// The layer gains round to float precision on their bits unless a gain lies
// near the bottom of float's range, where only the conversions are right:
// lanes long faded out, and lanes just inside the range, stepped beside
// ordinary ones with the scalar mixer's arithmetic.
TEST(MixKernels, LayerGainsNearTheBottomOfFloatsRangeStepAsTheScalarMixersDo) {
  const std::vector<MixLevel> levels = vectorLevels();
  if (levels.empty()) GTEST_SKIP() << "no vector loops on this processor";
  struct Case {
    double gains[musicLayerCount];
    float targets[musicLayerCount];
  };
  const Case cases[] = {
      {{0x1p-130, 3 * 0x1p-127, 0x1p-126, 0x1p-101, 0.0, 0.8, 0x1p-149, 0.5, 1e-300},
       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.9f, 0.0f, 0.75f, 0.0f}},
      {{0x1p-100, 3 * 0x1p-100, 0x1p-99, 0.75 + 0x1p-52, 0.0, 0.8, 0.9921875, 0.5, 0.001},
       {0.0f, 0.0f, 0.0f, 0.75f, 0.0f, 0.9f, 0.9921875f, 0.75f, 0.0f}},
  };
  const int frames = 256;
  static double expected[musicLayerCount][layerGainRow], gainAt[musicLayerCount][layerGainRow];
  for (const Case& c : cases) {
    double last[musicLayerCount];
    for (int i = 0; i < musicLayerCount; ++i) {
      double g = c.gains[i];
      for (int k = 0; k < frames; ++k) {
        expected[i][k] = g;
        g = g + static_cast<float>(c.targets[i] - g) * static_cast<double>(0.00005f);
      }
      last[i] = g;
    }
    for (MixLevel level : levels) {
      SCOPED_TRACE(testing::Message() << mixLevelName(level) << " first gain " << c.gains[0]);
      LayerStep step = {};
      step.lanes = musicLayerCount;
      for (int i = 0; i < musicLayerCount; ++i) {
        step.gain[i] = c.gains[i];
        step.target[i] = c.targets[i];
        step.steps[i] = true;
      }
      mixKernels(level)->stepLayers(step, gainAt, frames);
      for (int i = 0; i < musicLayerCount; ++i) {
        EXPECT_TRUE(std::equal(gainAt[i], gainAt[i] + frames, expected[i])) << "layer " << i;
        EXPECT_EQ(step.gain[i], last[i]) << "layer " << i;
      }
    }
  }
}

// The limiter's loops against its arithmetic written out frame by frame,
// from gains at and beside the edges of the range where the AVX-512 loop
// recovers in one fused multiply-add (2^-6 and 2), with sums that keep the
// gains inside it and sums loud enough to drop them out of it.
TEST(MixKernels, TheLimiterGivesTheScalarMixersBytesAndGains) {
  const std::vector<MixLevel> levels = vectorLevels();
  if (levels.empty()) GTEST_SKIP() << "no vector loops on this processor";
  const float startGains[] = {1.0f,  0.7f, 0x1p-6f, std::nextafter(0x1p-6f, 0.0f), 0.0201f,
                              1.5f,  std::nextafter(2.0f, 0.0f), 2.0f, 3.0f, 0.001f, 0.0f};
  const int32_t peaks[] = {8000, 90000, 64 * 16383, 64 * 16383 + 1, 3000000};
  for (float startGain : startGains) {
    for (int32_t peak : peaks) {
      std::vector<int32_t> sums(2 * mixChunkFrames);
      for (size_t i = 0; i < sums.size(); ++i)
        sums[i] = static_cast<int32_t>(i * 7919u % (2u * static_cast<uint32_t>(peak) + 1u)) - peak;
      sums[sums.size() / 3] = peak;  // the peak itself, in the middle of the call
      for (int frames : {mixChunkFrames, 37}) {
        float expected[2] = {startGain, 0.7f};
        std::vector<uint8_t> expectedBytes(4 * static_cast<size_t>(frames));
        for (int k = 0; k < frames; ++k)
          for (int c = 0; c < 2; ++c) {
            const int32_t s = sums[static_cast<size_t>(2 * k + c)];
            const double m = std::fabs(static_cast<double>(s));
            float& g = expected[c];
            if (m > 16383) {
              g = static_cast<float>(std::min(static_cast<double>(g), 16383 / m));
            } else {
              const double x = std::max(m / 16383, 0.5);
              const float t = static_cast<float>(1 - (x - 0.5) * 0.5);
              g = static_cast<float>(g + (static_cast<double>(t) - g) * static_cast<double>(0.01f));
            }
            const uint16_t out = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int32_t>(s * static_cast<double>(g))));
            expectedBytes[static_cast<size_t>(4 * k + 2 * c)] = static_cast<uint8_t>(out & 0xFF);
            expectedBytes[static_cast<size_t>(4 * k + 2 * c + 1)] = static_cast<uint8_t>(out >> 8);
          }
        for (MixLevel level : levels) {
          SCOPED_TRACE(testing::Message() << mixLevelName(level) << " gain " << startGain << " peak " << peak
                                          << " frames " << frames);
          float gains[2] = {startGain, 0.7f};
          std::vector<uint8_t> bytes(4 * static_cast<size_t>(frames));
          mixKernels(level)->limit(sums.data(), frames, gains, bytes.data(), nullptr, nullptr, 0);
          EXPECT_TRUE(bytes == expectedBytes);
          EXPECT_EQ(gains[0], expected[0]);
          EXPECT_EQ(gains[1], expected[1]);
        }
      }
    }
  }
}
