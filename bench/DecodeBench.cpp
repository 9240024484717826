// DecodeBench.cpp -- the game's decoder (libvorbisfile) against stb_vorbis on
// SPDX-License-Identifier: MIT
// the generated sounds: all 46, and the three start-up waits for.
#include <benchmark/benchmark.h>
#include <stb_vorbis.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/SampleBank.h"
#include "audio/SampleIds.h"
#include "core/DataPath.h"

namespace {

std::vector<std::string> samplePaths(int count) {
  std::vector<std::string> paths;
  for (int id = 0; id < count; ++id) paths.push_back(dataPath(std::string("samples/") + sampleNames[id] + ".ogg"));
  return paths;
}

bool present(const std::vector<std::string>& paths) {
  struct stat st;
  for (const std::string& p : paths)
    if (stat(p.c_str(), &st) != 0) return false;
  return true;
}

size_t decodeWithStb(const std::string& path) {
  int channels = 0;
  short* buffer = nullptr;
  const int n = stb_vorbis_decode_filename(path.c_str(), &channels, nullptr, &buffer);
  std::free(buffer);
  return n > 0 ? static_cast<size_t>(n) : 0;
}

size_t decodeWithGame(const std::string& path) { return loadSampleFile(path).size(); }

// state.range(0): how many sounds, from the first; the decoder is the template argument.
template <size_t (*decode)(const std::string&)>
void BM_Decode(benchmark::State& state) {
  const auto paths = samplePaths(static_cast<int>(state.range(0)));
  if (!present(paths)) {
    state.SkipWithError("no dat/samples beside the benchmark (build the sample data first)");
    return;
  }
  size_t frames = 0;
  for (auto _ : state) {
    frames = 0;
    for (const std::string& p : paths) frames += decode(p);
    benchmark::DoNotOptimize(frames);
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["xRealTime"] = benchmark::Counter(static_cast<double>(frames) / 22050.0 *
                                                       static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
// On a shared machine the fastest of several runs is the steadiest figure.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }
BENCHMARK_TEMPLATE(BM_Decode, decodeWithGame)->Arg(startSampleCount)->Arg(sampleCount)
    ->Unit(benchmark::kMillisecond)->Repetitions(9)->ComputeStatistics("min", fastest);
BENCHMARK_TEMPLATE(BM_Decode, decodeWithStb)->Arg(startSampleCount)->Arg(sampleCount)
    ->Unit(benchmark::kMillisecond)->Repetitions(9)->ComputeStatistics("min", fastest);

}  // namespace
