// ReferenceTest.cpp -- the mixer against a literal, frame-by-frame reference mixer.
// SPDX-License-Identifier: MIT
//
// mixAudio sums voice by voice over runs of frames, steps the layer gains
// ahead of their samples, skips a settled gain's steps and a resting
// limiter's arithmetic. referenceMix below does none of that: it mixes one
// frame at a time, every source in turn, in the plainest words (32-bit sums,
// a panned frame stopping at full scale, the layer gains in double), on the
// same shared state. A long scripted session through both must give
// the same bytes and leave the same state.
#include <cmath>
#include <cstring>

#include "core/CoreState.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

int32_t trunc32(double x) { return static_cast<int32_t>(x); }
int16_t int16(int32_t x) { return static_cast<int16_t>(x); }
int16_t clamp16(int32_t x) { return static_cast<int16_t>(x > 32767 ? 32767 : (x < -32768 ? -32768 : x)); }

StereoFrame referencePan(StereoFrame frame, float pan) {
  if (-0.05f < pan && pan < 0.05f) return frame;
  if (std::isnan(pan)) return frame;
  const double p = pan > 1.0f ? 1.0 : (pan < -1.0f ? -1.0 : pan);
  frame.right = clamp16(trunc32(frame.right * (double(0.6f) + double(0.4f) * (1 + p))));
  frame.left = clamp16(trunc32(frame.left * (double(0.6f) + double(0.4f) * (1 - p))));
  return frame;
}

int32_t size(int id) { return static_cast<int32_t>(SampleBank[id].size()); }

void referenceMix(uint8_t* stream, int length) {
  // Hand-over (the lock is free: one thread).
  if (handOffSeen) {
    for (int v = 0; v < voiceCount; ++v) {
      if (granted[v]) playing[v] = true;
      if (playing[v] && voices[v].position >= size(voices[v].sampleId)) {
        granted[v] = false;
        playing[v] = false;
        finished[v] = true;
      }
    }
    mixerGameCount = sharedGameCount;
    mixerMusicLevel = sharedMusicLevel;
  }
  // Loaded count.
  if (loadedCount < sampleCount) loadedCount = loaderCount;
  const int frames = length / 4;
  if (frames < 1) return;
  for (int k = 0; k < frames; ++k) {
    int32_t L = 0, R = 0;  // 32-bit sums
    // Voices.
    for (int v = 0; v < voiceCount; ++v) {
      Voice& voice = voices[v];
      if (!playing[v] || voice.position >= size(voice.sampleId)) continue;
      const StereoFrame f = referencePan(SampleBank[voice.sampleId][static_cast<size_t>(voice.position)], voice.pan);
      L += trunc32(f.left * double(voice.volume));
      R += trunc32(f.right * double(voice.volume));
      voice.position += 1;
    }
    // Music layers.
    for (int i = 0; i < mixerGameCount && i < musicLayerCount; ++i) {
      const int id = musicLayerIds[i];
      if (id >= loadedCount) break;
      if (size(id) == 0) continue;  // an empty layer (its file failed to decode) is silent and still
      if (layerPosition[i] >= size(id)) layerPosition[i] = 0;
      const StereoFrame f = SampleBank[id][static_cast<size_t>(layerPosition[i])];
      layerPosition[i] += 1;
      const int16_t a = int16(trunc32(f.left * double(0.3f)));
      const int16_t b = int16(trunc32(f.right * double(0.3f)));
      L += trunc32(layerGain[i] * double(a));
      R += trunc32(layerGain[i] * double(b));
      const float d = static_cast<float>(layerTarget[i] - layerGain[i]);
      layerGain[i] = layerGain[i] + d * double(0.00005f);  // the gain is kept in double
      if (i < 8 && mixerGameCount > 9) {
        layerTarget[i] = 0.0f;
      } else if (std::fabs(d) < 0.00005f) {
        layerRandomState = layerRandomState * 1664525u + 1013904223u;  // the mixer's generator
        layerTarget[i] = 0.75f + static_cast<float>(layerRandomState >> 27) / 128.0f;
      }
    }
    // Level sequence: a finished piece hands over to the next within the
    // same frame (an empty one is passed over the same way).
    while (sequenceIndex < mixerMusicLevel && sequenceIndex < levelSequenceLength &&
           levelSequenceIds[sequenceIndex] < loadedCount) {
      const int id = levelSequenceIds[sequenceIndex];
      if (sequencePosition >= size(id)) {
        sequenceIndex += 1;
        sequencePosition = 0;
        continue;
      }
      const StereoFrame f = SampleBank[id][static_cast<size_t>(sequencePosition)];
      sequencePosition += 1;
      L += trunc32(f.left * double(0.34f));
      R += trunc32(f.right * double(0.34f));
      break;
    }
    // Limiter and output.
    const int32_t sums[2] = {L, R};
    for (int c = 0; c < 2; ++c) {
      const double m = std::fabs(static_cast<double>(sums[c]));
      float g = limiterGain[c];
      if (m > 16383) {
        g = static_cast<float>(std::min(static_cast<double>(g), 16383 / m));
      } else {
        const double x = std::max(m / 16383, 0.5);
        const float t = static_cast<float>(1 - (x - 0.5) * 0.5);
        g = static_cast<float>(g + (static_cast<double>(t) - g) * double(0.01f));  // in double: no rounding stated
      }
      limiterGain[c] = g;
      const int16_t out = int16(trunc32(sums[c] * static_cast<double>(g)));
      stream[4 * k + 2 * c] = static_cast<uint8_t>(out & 0xFF);
      stream[4 * k + 2 * c + 1] = static_cast<uint8_t>((static_cast<uint16_t>(out) >> 8) & 0xFF);
    }
  }
}

// Everything the two mixers leave behind, for comparison.
struct Snapshot {
  Voice voices[voiceCount];
  bool flags[4][voiceCount];
  double gains[musicLayerCount];
  float targets[musicLayerCount];
  int32_t positions[musicLayerCount];
  int32_t sequenceIndex, sequencePosition, mixerGameCount, mixerMusicLevel;
  float limiter[2];
  uint32_t random;
};

Snapshot snapshot() {
  Snapshot s;
  std::memcpy(s.voices, voices, sizeof voices);
  for (int v = 0; v < voiceCount; ++v) {
    s.flags[0][v] = claimed[v];
    s.flags[1][v] = granted[v];
    s.flags[2][v] = playing[v];
    s.flags[3][v] = finished[v];
  }
  for (int i = 0; i < musicLayerCount; ++i) {
    s.gains[i] = layerGain[i];
    s.targets[i] = layerTarget[i];
    s.positions[i] = layerPosition[i];
  }
  s.sequenceIndex = sequenceIndex;
  s.sequencePosition = sequencePosition;
  s.mixerGameCount = mixerGameCount;
  s.mixerMusicLevel = mixerMusicLevel;
  s.limiter[0] = limiterGain[0];
  s.limiter[1] = limiterGain[1];
  s.random = layerRandomState;
  return s;
}

void expectSame(const Snapshot& a, const Snapshot& b, int buffer) {
  for (int v = 0; v < voiceCount; ++v) {
    ASSERT_EQ(a.voices[v].position, b.voices[v].position) << "buffer " << buffer << " voice " << v;
    for (int f = 0; f < 4; ++f) ASSERT_EQ(a.flags[f][v], b.flags[f][v]) << "buffer " << buffer << " flag " << f;
  }
  for (int i = 0; i < musicLayerCount; ++i) {
    ASSERT_EQ(a.gains[i], b.gains[i]) << "buffer " << buffer << " layer " << i;
    ASSERT_EQ(a.targets[i], b.targets[i]) << "buffer " << buffer << " layer " << i;
    ASSERT_EQ(a.positions[i], b.positions[i]) << "buffer " << buffer << " layer " << i;
  }
  ASSERT_EQ(a.sequenceIndex, b.sequenceIndex) << buffer;
  ASSERT_EQ(a.sequencePosition, b.sequencePosition) << buffer;
  ASSERT_EQ(a.mixerGameCount, b.mixerGameCount) << buffer;
  ASSERT_EQ(a.limiter[0], b.limiter[0]) << buffer;
  ASSERT_EQ(a.limiter[1], b.limiter[1]) << buffer;
  ASSERT_EQ(a.random, b.random) << buffer;
}

// A small deterministic generator for the script.
struct Script {
  uint32_t state;
  uint32_t next(uint32_t n) {
    state = state * 22695477u + 1u;
    return (state >> 8) % n;
  }
};

// A bank of varied samples: lengths from empty to several buffers, loud and
// quiet, so that voices end inside runs, layers loop inside buffers and the
// limiter drops and recovers.
void setVariedBank(uint32_t seed) {
  Script s{seed};
  for (int id = 0; id < sampleCount; ++id) {
    const int lengths[] = {0, 1, 7, 300, 2047, 2049, 5000, 13000};
    const int length = id == sampleMusic2 ? 0 : lengths[s.next(8)];
    const int loudness = s.next(3) == 0 ? 32767 : 6000;
    SampleFrames frames(static_cast<size_t>(length));
    for (StereoFrame& f : frames) {
      f.left = static_cast<int16_t>(static_cast<int>(s.next(2 * loudness + 1)) - loudness);
      f.right = static_cast<int16_t>(static_cast<int>(s.next(2 * loudness + 1)) - loudness);
    }
    storeSample(id, frames);
  }
  loaderCount = sampleCount;
  loadedCount = 20;  // the rest "arrives" at the first callback
}

// The session: 900 callbacks of varied lengths, with a main-loop pass
// between them that starts sounds (any pan, volumes up to 1.5), moves
// gameCount through 0..10 and raises the level.
std::vector<uint8_t> runSession(bool reference, std::vector<Snapshot>& states, uint32_t seed = 7,
                                int buffers = 900) {
  resetAudioState();
  setVariedBank(seed * 14 + 1);
  Script s{seed};
  std::vector<uint8_t> all;
  const float pans[] = {0.0f, 0.04f, -0.05f, 0.05f, 0.3f, -0.5f, 1.0f, -3.0f, 0.77f};
  for (int buffer = 0; buffer < buffers; ++buffer) {
    const int sounds = static_cast<int>(s.next(6));
    for (int n = 0; n < sounds; ++n)
      playSample(static_cast<int>(s.next(sampleCount)), 0.05f + 0.25f * static_cast<float>(s.next(7)), pans[s.next(9)]);
    if (s.next(4) == 0) gameCount = static_cast<int>(s.next(11));
    if (buffer >= buffers * 5 / 9 && buffer < buffers * 13 / 18) gameCount = endBegunGameCount;  // the end of a run
    if (s.next(5) == 0) raiseMusicLevel(musicLevel + 1);
    syncAudio();
    const int lengths[] = {8192, 8192, 4096, 1000, 4 * 257, 3, 4 * 2500 + 2};
    const int length = lengths[s.next(7)];
    std::vector<uint8_t> bytes(static_cast<size_t>(length), 0x5A);
    if (reference) {
      referenceMix(bytes.data(), length);
    } else {
      mixAudio(nullptr, bytes.data(), length);
    }
    all.insert(all.end(), bytes.begin(), bytes.end());
    states.push_back(snapshot());
  }
  return all;
}

}  // namespace

class Reference : public AudioTest {};

TEST_F(Reference, TheMixerMatchesAFrameByFrameReferenceMixer) {
  std::vector<Snapshot> mixerStates, referenceStates;
  const std::vector<uint8_t> mixed = runSession(false, mixerStates);
  const std::vector<uint8_t> expected = runSession(true, referenceStates);
  ASSERT_EQ(mixed.size(), expected.size());
  for (size_t i = 0; i < mixerStates.size(); ++i) {
    expectSame(mixerStates[i], referenceStates[i], static_cast<int>(i));
    if (HasFatalFailure()) return;
  }
  size_t differing = 0;
  for (size_t b = 0; b < mixed.size(); ++b) differing += mixed[b] != expected[b] ? 1 : 0;
  EXPECT_EQ(differing, 0u);
  // The session did what it was meant to: sound, loud passages, layers, pieces.
  EXPECT_GT(mixed.size(), 1000000u);
  EXPECT_GT(referenceStates.back().sequenceIndex, 5);
}

