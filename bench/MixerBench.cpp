// MixerBench.cpp -- the mixer's cost per device buffer, and the start-up decode of samples 0..2.
// SPDX-License-Identifier: MIT
//
// BM_MixBuffer: one mixAudio call of 2048 frames with all 32 voices playing
// (28 of them panned), all nine music layers and a sequence piece, loud
// enough that the limiter works on every frame. The samples are long noise,
// so every source streams from memory. xRealTime is the audio time
// mixed per second of CPU time: 1000 means one buffer (92.9 ms of sound) takes
// 92.9 us.
//
// BM_PerVoiceAddAndClip and BM_PlainSumThenClip mix the same sources in two
// simpler ways, so that one run gives the ratios.
//
// BM_DecodeStartSamples: what initAudio decodes before the game starts
// ("start", "music1", "mog0"), from the build's dat/samples; skipped when the
// folder is missing.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "audio/Mixer.h"
#include "audio/SampleBank.h"
#include "core/DataPath.h"

namespace {

constexpr int bufferFrames = 2048;
constexpr double bufferSeconds = bufferFrames / 22050.0;
constexpr int sampleFrames = 10 * 22050;       // every synthetic sample lasts ten seconds
constexpr int rewindAt = sampleFrames - 4096;  // voices and the piece start again before their end

// Ten seconds of noise within +-12000 for every sample, 32 voices started,
// nine games running, every piece released; the voices handed over.
void setUpBusyMixer() {
  resetAudioState();
  uint32_t noise = 12345;
  for (int id = 0; id < sampleCount; ++id) {
    SampleFrames frames(sampleFrames);
    for (StereoFrame& f : frames) {
      noise = noise * 1664525u + 1013904223u;
      f.left = static_cast<int16_t>(static_cast<int32_t>(noise >> 16) % 24001 - 12000);
      f.right = static_cast<int16_t>(static_cast<int32_t>(noise & 0xFFFF) % 24001 - 12000);
    }
    storeSample(id, std::move(frames));
  }
  loaderCount = sampleCount;
  loadedCount = sampleCount;
  gameCount = 9;
  raiseMusicLevel(19);
  for (int v = 0; v < voiceCount; ++v) {
    // Spread over the screen as panAt gives them: -0.5 .. 0.5, of which the
    // four nearest the middle fall inside the dead zone and are not panned.
    const float pan = (static_cast<float>(v) - 15.5f) / 31.0f;
    playSample(sampleStep0 + v % 40, 0.2f, pan);
  }
  syncAudio();
  uint8_t buffer[bufferFrames * 4];
  mixAudio(nullptr, buffer, sizeof buffer);  // the hand-over: all 32 now play
}

void rewindSources() {
  for (int v = 0; v < voiceCount; ++v) voices[v].position = 0;
  sequencePosition = 0;
}

void BM_MixBuffer(benchmark::State& state) {
  setUpBusyMixer();
  uint8_t buffer[bufferFrames * 4];
  for (auto _ : state) {
    // 32 stores every ~100 buffers, so the work stays at 32 voices.
    if (voices[0].position >= rewindAt) rewindSources();
    mixAudio(nullptr, buffer, sizeof buffer);
    benchmark::DoNotOptimize(buffer);
    benchmark::ClobberMemory();
  }
  int playingVoices = 0;
  for (int v = 0; v < voiceCount; ++v) playingVoices += playing[v].load() ? 1 : 0;
  state.counters["voices"] = playingVoices;
  state.counters["layers"] = mixerGameCount;
  state.counters["xRealTime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * bufferSeconds, benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations() * bufferFrames);
  resetAudioState();
}
BENCHMARK(BM_MixBuffer)->Unit(benchmark::kMicrosecond);

// The same 42 sources as BM_MixBuffer (32 voices with their pans and
// volumes, nine layers, the sequence piece), for the two comparison mixers.
struct Source {
  const StereoFrame* frames;
  float left, right;  // gain per channel
};

std::vector<Source> busySources() {
  std::vector<Source> sources;
  for (int v = 0; v < voiceCount; ++v) {
    const float pan = (static_cast<float>(v) - 15.5f) / 31.0f;
    const float side = std::fabs(pan) < 0.05f ? 0.0f : pan;
    sources.push_back({SampleBank[sampleStep0 + v % 40].data(), 0.2f * (1.0f - 0.4f * side),
                       0.2f * (1.0f + 0.4f * side)});
  }
  for (int i = 0; i < musicLayerCount; ++i) sources.push_back({SampleBank[musicLayerIds[i]].data(), 0.27f, 0.27f});
  sources.push_back({SampleBank[levelSequenceIds[0]].data(), 0.34f, 0.34f});
  return sources;
}

// Runs mixOnce(sources, position, buffer) over the busy sources a buffer at a
// time, as the game's mixer benchmark does, for the baselines below.
template <typename MixOnce>
void measureBaseline(benchmark::State& state, MixOnce mixOnce) {
  setUpBusyMixer();
  const std::vector<Source> sources = busySources();
  int16_t buffer[bufferFrames * 2];
  int position = 0;
  for (auto _ : state) {
    if (position >= rewindAt) position = 0;
    mixOnce(sources, position, buffer);
    position += bufferFrames;
    benchmark::DoNotOptimize(buffer);
    benchmark::ClobberMemory();
  }
  state.counters["xRealTime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * bufferSeconds, benchmark::Counter::kIsRate);
  resetAudioState();
}

// A per-voice add-and-clip mixer in the manner of a classic SDL mixing
// callback: each source's frames are copied to a scratch buffer, a panning
// effect scales that copy per channel (8-bit channel volumes), and the copy is
// then added into the 16-bit output at its volume (in 1/128), clipped after
// every source.
void BM_PerVoiceAddAndClip(benchmark::State& state) {
  int16_t scratch[bufferFrames * 2];
  measureBaseline(state, [&scratch](const std::vector<Source>& sources, int position, int16_t* buffer) {
    std::fill(buffer, buffer + 2 * bufferFrames, 0);
    for (const Source& s : sources) {
      std::memcpy(scratch, s.frames + position, sizeof scratch);
      const float loudest = std::max(s.left, s.right);
      const int panLeft = static_cast<int>(255 * s.left / loudest), panRight = static_cast<int>(255 * s.right / loudest);
      for (int i = 0; i < 2 * bufferFrames; i += 2) {
        scratch[i] = static_cast<int16_t>(scratch[i] * panLeft / 255);
        scratch[i + 1] = static_cast<int16_t>(scratch[i + 1] * panRight / 255);
      }
      const int volume = static_cast<int>(128 * loudest);
      for (int i = 0; i < 2 * bufferFrames; ++i) {
        const int32_t mixed = buffer[i] + scratch[i] * volume / 128;
        buffer[i] = static_cast<int16_t>(std::min(32767, std::max(-32768, mixed)));
      }
    }
  });
}
BENCHMARK(BM_PerVoiceAddAndClip)->Unit(benchmark::kMicrosecond);

// A plain 32-bit sum of the same sources, with integer gains in 1/256, then
// one clip: no pan law, no layer gains, no limiter.
void BM_PlainSumThenClip(benchmark::State& state) {
  int32_t sums[bufferFrames * 2];
  measureBaseline(state, [&sums](const std::vector<Source>& sources, int position, int16_t* buffer) {
    std::fill(sums, sums + 2 * bufferFrames, 0);
    for (const Source& s : sources) {
      const int16_t* v = reinterpret_cast<const int16_t*>(s.frames + position);
      const int32_t gl = static_cast<int32_t>(s.left * 256), gr = static_cast<int32_t>(s.right * 256);
      for (int i = 0; i < 2 * bufferFrames; i += 2) {
        sums[i] += v[i] * gl;
        sums[i + 1] += v[i + 1] * gr;
      }
    }
    for (int i = 0; i < 2 * bufferFrames; ++i)
      buffer[i] = static_cast<int16_t>(std::min(32767, std::max(-32768, sums[i] >> 8)));
  });
}
BENCHMARK(BM_PlainSumThenClip)->Unit(benchmark::kMicrosecond);

bool startSamplesPresent() {
  for (int id = 0; id < startSampleCount; ++id) {
    struct stat st;
    const std::string path = dataPath(std::string("samples/") + sampleNames[id] + ".ogg");
    if (stat(path.c_str(), &st) != 0) return false;
  }
  return true;
}

void BM_DecodeStartSamples(benchmark::State& state) {
  if (!startSamplesPresent()) {
    state.SkipWithError("no dat/samples beside the benchmark (build the sample data first)");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    resetAudioState();
    state.ResumeTiming();
    loadStartSamples();
    state.PauseTiming();
    for (int id = 0; id < startSampleCount; ++id) frames += static_cast<int64_t>(SampleBank[id].size());
    state.ResumeTiming();
  }
  // Seconds of sound decoded per second.
  state.counters["xRealTime"] = benchmark::Counter(static_cast<double>(frames) / 22050.0, benchmark::Counter::kIsRate);
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  resetAudioState();
}
BENCHMARK(BM_DecodeStartSamples)->Unit(benchmark::kMillisecond);

}  // namespace
