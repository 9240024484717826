// MixerBench.cpp -- the mixer's cost per device buffer, and the start-up decode of samples 0..2.
//
// BM_MixBuffer: one mixAudio call of 2048 frames with all 32 voices playing
// (28 of them panned), all nine music layers and a sequence piece, loud
// enough that the limiter works on every frame. The samples are long noise,
// so every source streams from memory. xRealTime is the audio time
// mixed per second of CPU time: 1000 means one buffer (92.9 ms of sound) takes
// 92.9 us.
//
// BM_DecodeStartSamples: what initAudio decodes before the game starts
// ("start", "music1", "mog0"), from the build's dat/samples; skipped when the
// folder is missing.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "audio/Mixer.h"
#include "audio/MixerKernels.h"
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

// The argument is the loop set (MixLevel): 0 scalar, 1 SSE4.1, 2 AVX2, 3 AVX-512.
void BM_MixBuffer(benchmark::State& state) {
  const MixLevel level = static_cast<MixLevel>(state.range(0));
  if (!mixLevelAvailable(level)) {
    state.SkipWithError("this processor or build lacks that instruction set");
    return;
  }
  setMixLevel(level);
  state.SetLabel(mixLevelName(level));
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
  setMixLevel(bestMixLevel());
}
BENCHMARK(BM_MixBuffer)->DenseRange(0, mixLevelCount - 1)->Unit(benchmark::kMicrosecond);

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
