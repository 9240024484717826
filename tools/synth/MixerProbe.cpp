// MixerProbe.cpp -- the real mixAudio under controlled moments.
// SPDX-License-Identifier: MIT
#include "tools/synth/MixerProbe.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "audio/Mixer.h"
#include "tools/synth/NoteRenderer.h"

namespace synth {

namespace {

// The middle of the layers' wandering gain, 0.75 .. 0.9921875.
constexpr double middleLayerGain = 0.75 + 15.5 / 128.0;

// The mixer with nothing playing, the bank kept.
void quiet() { silenceAudioState(); }

// The piece that plays when the ninth game has joined (mogB).
constexpr int firstNineGamePiece = 11;

std::vector<SampleFrames> kept;  // the stocked sounds, to put back after a solo

double loudness(const std::vector<int16_t>& stereo, bool gated) {
  ebur128_state* st = ebur128_init(2, sampleRate, EBUR128_MODE_I);
  if (!st) return -HUGE_VAL;
  // A sound shorter than the 400 ms window is measured in one window.
  std::vector<int16_t> padded = stereo;
  if (padded.size() < 2 * static_cast<size_t>(0.4 * sampleRate)) padded.resize(2 * static_cast<size_t>(0.4 * sampleRate), 0);
  double lufs = -HUGE_VAL;
  if (gated) {
    ebur128_add_frames_short(st, padded.data(), padded.size() / 2);
    ebur128_loudness_global(st, &lufs);
  } else {
    // The loudest 400 ms window, stepped by 10 ms.
    const size_t step = sampleRate / 100;
    for (size_t at = 0; at < padded.size() / 2; at += step) {
      const size_t n = std::min(step, padded.size() / 2 - at);
      ebur128_add_frames_short(st, padded.data() + 2 * at, n);
      double m = -HUGE_VAL;
      if (at + n >= static_cast<size_t>(0.4 * sampleRate) && ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS)
        lufs = std::max(lufs, m);
    }
  }
  ebur128_destroy(&st);
  return lufs;
}

}  // namespace

void stockBank(std::vector<SampleFrames> sounds) {
  resetAudioState();
  kept = sounds;
  for (int id = 0; id < sampleCount && id < static_cast<int>(sounds.size()); ++id)
    storeSample(id, std::move(sounds[static_cast<size_t>(id)]));
  loaderCount = sampleCount;
  loadedCount.store(sampleCount, std::memory_order_relaxed);
  quiet();
}

std::vector<int16_t> mixFrames(size_t frames) {
  std::vector<int16_t> out(2 * frames);
  mixAudio(nullptr, reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(4 * frames));
  return out;
}

std::vector<int16_t> mixLayersAlone(const std::vector<int>& layers, double seconds) {
  quiet();
  // A layer not asked for is silenced by emptying it for the while.
  for (int i = 0; i < musicLayerCount; ++i)
    if (std::find(layers.begin(), layers.end(), i) == layers.end()) SampleBank[musicLayerIds[i]].clear();
  mixerGameCount = musicLayerCount;
  for (int i = 0; i < musicLayerCount; ++i) layerGain[i] = layerTarget[i] = static_cast<float>(middleLayerGain);
  std::vector<int16_t> out = mixFrames(static_cast<size_t>(seconds * sampleRate));
  for (int i = 0; i < musicLayerCount; ++i) SampleBank[musicLayerIds[i]] = kept[static_cast<size_t>(musicLayerIds[i])];
  quiet();
  return out;
}

// The nine layers at random positions and gains.
void alignLayersAtRandom(Random& random) {
  mixerGameCount = musicLayerCount;
  for (int i = 0; i < musicLayerCount; ++i) {
    const size_t size = SampleBank[musicLayerIds[i]].size();
    layerPosition[i] = size ? static_cast<int32_t>(random.next() % size) : 0;
    layerGain[i] = layerTarget[i] = static_cast<float>(0.75 + static_cast<double>(random.next() % 32) / 128.0);
  }
}

std::vector<int16_t> mixNineGameBed(double seconds, uint64_t seed) {
  quiet();
  Random random(seed);
  alignLayersAtRandom(random);
  mixerMusicLevel = levelSequenceLength;
  sequenceIndex = firstNineGamePiece;
  std::vector<int16_t> out = mixFrames(static_cast<size_t>(seconds * sampleRate));
  quiet();
  return out;
}

std::vector<int16_t> mixPieceAlone(int piece) {
  quiet();
  mixerMusicLevel = piece + 1;  // released, the next one not
  sequenceIndex = piece;
  std::vector<int16_t> out = mixFrames(SampleBank[levelSequenceIds[piece]].size());
  quiet();
  return out;
}

std::vector<int16_t> mixEffectAlone(int sampleId, float volume) {
  quiet();
  playSample(sampleId, volume, 0.0f);
  syncAudio();  // grants the voice; the first mix takes it
  std::vector<int16_t> out = mixFrames(SampleBank[sampleId].size());
  quiet();
  return out;
}

BusyMoments simulateBusyMoments(int moments, size_t framesEach, uint64_t seed) {
  Random random(seed);
  std::vector<double> sums;
  sums.reserve(static_cast<size_t>(moments) * framesEach * 2);
  for (int m = 0; m < moments; ++m) {
    quiet();
    alignLayersAtRandom(random);
    mixerMusicLevel = levelSequenceLength;
    sequenceIndex = static_cast<int32_t>(random.next() % levelSequenceLength);
    const size_t pieceSize = SampleBank[levelSequenceIds[sequenceIndex]].size();
    sequencePosition = pieceSize ? static_cast<int32_t>(random.next() % pieceSize) : 0;
    // One frame at a time from a limiter at rest: the output divided by the
    // limiter's gain after the frame is the sum the limiter was given.
    for (size_t f = 0; f < framesEach; ++f) {
      limiterGain[0] = limiterGain[1] = 1.0f;
      const std::vector<int16_t> out = mixFrames(1);
      for (int c = 0; c < 2; ++c) sums.push_back(std::abs(out[static_cast<size_t>(c)]) / static_cast<double>(limiterGain[c]));
    }
  }
  quiet();
  BusyMoments result;
  if (sums.empty()) return result;
  const size_t over = static_cast<size_t>(std::count_if(sums.begin(), sums.end(), [](double s) { return s > limiterCeiling; }));
  result.shareOverLimit = static_cast<double>(over) / static_cast<double>(sums.size());
  const size_t at = std::min(sums.size() - 1, static_cast<size_t>(0.9999 * static_cast<double>(sums.size())));
  std::nth_element(sums.begin(), sums.begin() + static_cast<std::ptrdiff_t>(at), sums.end());
  result.percentile9999 = sums[at];
  result.loudest = *std::max_element(sums.begin() + static_cast<std::ptrdiff_t>(at), sums.end());
  return result;
}

double integratedLoudness(const std::vector<int16_t>& stereo) { return loudness(stereo, true); }
double loudnessOverAll(const std::vector<int16_t>& stereo) { return loudness(stereo, false); }

}  // namespace synth
