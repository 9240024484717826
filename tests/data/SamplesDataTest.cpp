// SamplesDataTest.cpp -- the generated sound files: format, lengths, seamless loops and levels.
// SPDX-License-Identifier: MIT
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "audio/SampleIds.h"

namespace {

// Decodes the generated sound files and measures their format, length, peak, RMS and steps between
// neighbouring frames. The tests get their data through decoded(), whose cache they share, so the
// first one to ask for a file pays for decoding it. isLayer, isPiece and effectVolumes sort the
// ids into looping layers, pieces of the tune and effects, and each group has its own limits. The
// paths are relative, so the tests must run from the folder that contains dat. Lengths are written
// as multiples of this rate: 2 * rate frames are two seconds.
constexpr int rate = 22050;

struct Decoded {
  int channels = 0, sampleRate = 0, frames = 0;
  std::vector<short> samples;  // interleaved

  // Assumes two channels and checks no bounds: frame 3, channel 1 is samples[7].
  int at(int frame, int channel) const { return samples[2 * frame + channel]; }
  int peak() const {
    int p = 0;
    // Widened to int first, so that -32768 has an absolute value of 32768.
    for (short s : samples) p = std::max(p, std::abs(int{s}));
    return p;
  }
  // Taken over both channels together. No samples gives 0 instead of a division by zero.
  double rms() const {
    double sum = 0;
    for (short s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
  }
};

// Each file is decoded once, as the game does it.
const Decoded& decoded(int id) {
  // A map keeps its elements in place as it grows, so references returned earlier stay valid. A
  // failed decode is cached too and not tried again.
  static std::map<int, Decoded> cache;
  auto found = cache.find(id);
  if (found != cache.end()) return found->second;
  Decoded d;
  short* buffer = nullptr;
  const std::string path = std::string("dat/samples/") + sampleNames[id] + ".ogg";
  d.frames = stb_vorbis_decode_filename(path.c_str(), &d.channels, &d.sampleRate, &buffer);
  // Only stereo is copied, since at() counts two values per frame.
  if (d.frames > 0 && buffer && d.channels == 2) d.samples.assign(buffer, buffer + 2 * d.frames);
  // The decoder allocates the buffer with malloc and leaves it to the caller. After a failure it
  // is still null, which free accepts.
  std::free(buffer);
  return cache[id] = d;
}

bool isLayer(int id) {
  return std::find(musicLayerIds, musicLayerIds + musicLayerCount, id) != musicLayerIds + musicLayerCount;
}
bool isPiece(int id) {
  return std::find(levelSequenceIds, levelSequenceIds + levelSequenceLength, id) !=
         levelSequenceIds + levelSequenceLength;
}

// The volume each effect is played at by the game.
const std::map<int, double> effectVolumes = {
    {sampleStart, 0.4},    {sampleStep0, 0.03},   {sampleTerminal, 0.25}, {sampleStep1, 0.1},
    {sampleButton0, 0.15}, {sampleRelease0, 0.12}, {sampleStep2, 0.1},    {sampleButton1, 0.1},
    {sampleRelease1, 0.08}, {sampleStep3a, 0.3},  {sampleStep3b, 0.3},    {sampleJump, 0.4},
    {sampleButton2, 0.25}, {sampleRelease2, 0.2}, {sampleDeath, 0.3},     {sampleScramble, 0.2},
    {sampleDrop, 0.3},     {sampleTetris, 0.3},
};

// The largest step between neighbouring frames of one channel in [from, to).
int largestStep(const Decoded& d, int channel, int from, int to) {
  int step = 0;
  // The last pair compared is to - 2 and to - 1, so to may equal the frame count. Fewer than two
  // frames give 0.
  for (int i = from; i + 1 < to; ++i) step = std::max(step, std::abs(d.at(i + 1, channel) - d.at(i, channel)));
  return step;
}

}  // namespace

TEST(Samples, EveryFileIsAudibleStereoAt22050) {
  // Together with the membership check at the end of the loop, this puts each id in exactly one
  // group: if as many entries as ids cover every id, none can be repeated.
  EXPECT_EQ(effectVolumes.size() + musicLayerCount + levelSequenceLength, size_t{sampleCount});
  for (int id = 0; id < sampleCount; ++id) {
    SCOPED_TRACE(sampleNames[id]);
    const Decoded& d = decoded(id);
    ASSERT_GT(d.frames, 0);
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.sampleRate, rate);
    EXPECT_GT(d.rms(), 100.0);
    EXPECT_TRUE(isLayer(id) || isPiece(id) || effectVolumes.count(id));
  }
}

TEST(Samples, EffectsAreShortStartClearlyAndEndWithoutAClick) {
  for (const auto& entry : effectVolumes) {
    const Decoded& d = decoded(entry.first);
    SCOPED_TRACE(sampleNames[entry.first]);
    ASSERT_GT(d.frames, 0);
    EXPECT_LT(d.frames, 2 * rate);
    // A quarter of the peak within 60 ms, from a first frame near silence.
    int early = 0;
    // 60 ms are 1323 frames; the min keeps a shorter file within its bounds.
    for (int i = 0; i < std::min(d.frames, rate * 60 / 1000); ++i)
      early = std::max({early, std::abs(d.at(i, 0)), std::abs(d.at(i, 1))});
    EXPECT_GE(early, d.peak() / 4);
    for (int c = 0; c < 2; ++c) {
      // The limits scale with the file's own peak. For a peak of 24000 the first frame must stay
      // below 3000 and the last below 120. With a peak under 200 the second limit is 0, which even
      // silence fails.
      EXPECT_LT(std::abs(d.at(0, c)), d.peak() / 8);
      EXPECT_LT(std::abs(d.at(d.frames - 1, c)), d.peak() / 200);
    }
  }
}

TEST(Samples, PiecesLastBetweenABarAndTwentySeconds) {
  for (int piece = 0; piece < levelSequenceLength; ++piece) {
    const int id = levelSequenceIds[piece];
    SCOPED_TRACE(sampleNames[id]);
    const Decoded& d = decoded(id);
    // The lower limit is one second, 22050 frames, whatever the tempo.
    ASSERT_GE(d.frames, rate);
    EXPECT_LT(d.frames, 20 * rate);
  }
}

TEST(Samples, LayersLoopWithoutAStepAtTheWrap) {
  for (int layer = 0; layer < musicLayerCount; ++layer) {
    const int id = musicLayerIds[layer];
    SCOPED_TRACE(sampleNames[id]);
    const Decoded& d = decoded(id);
    // This length also keeps both 32-frame windows below inside the file.
    ASSERT_GT(d.frames, 3 * rate);
    EXPECT_LT(d.frames, 21 * rate);
    constexpr int around = 32;
    for (int c = 0; c < 2; ++c) {
      // When the layer loops, frame 0 follows the last frame, so this is the step heard at the
      // seam.
      const int wrap = std::abs(d.at(0, c) - d.at(d.frames - 1, c));
      // The limit comes from the signal itself, the largest ordinary step just before or after the
      // seam. If those steps reach 900, a wrap of 850 passes and one of 1000 fails.
      const int neighbours = std::max(largestStep(d, c, d.frames - around, d.frames),
                                      largestStep(d, c, 0, around));
      EXPECT_LE(wrap, neighbours) << "channel " << c;
    }
  }
}

// The quietest effect, played at 0.03, is mastered near full scale to be heard.
TEST(Samples, TheQuietestEffectIsMasteredLoud) { EXPECT_GE(decoded(sampleStep0).peak(), 24000); }
