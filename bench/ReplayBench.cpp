// ReplayBench.cpp -- the whole walkthrough replayed on the headless seam, as
// SPDX-License-Identifier: MIT
// the run driver replays it: start-up with every sound decoded, 97.7 s of
// game time at full speed, every presented frame folded into the run's hash.
// Skipped when the build has no generated data folder.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/DataPath.h"
#include "tools/rundriver/KeyScript.h"
#include "tools/rundriver/Replay.h"

namespace {

void BM_WalkthroughReplay(benchmark::State& state) {
  struct stat st;
  if (stat(dataPath("tileset").c_str(), &st) != 0) {
    state.SkipWithError("no dat/tileset beside the bench");
    return;
  }
  std::ifstream file(std::string(QUORVEL_RUN_SCRIPTS) + "/walkthrough.keys");
  std::stringstream text;
  text << file.rdbuf();
  KeyScript script;
  std::string error;
  if (!parseKeyScript(text.str(), script, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  ReplayOptions options;
  int frames = 0;
  uint32_t gameMs = 0;
  for (auto _ : state) {
    const ReplayResult r = replay(script, options);
    frames = r.frames;
    gameMs = r.endMs;
    benchmark::DoNotOptimize(r.frameHash);
  }
  state.counters["frames"] = frames;
  // Game time replayed per second of wall time: 80 means 80 times real time.
  state.counters["xRealTime"] = benchmark::Counter(static_cast<double>(state.iterations()) * gameMs / 1000.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WalkthroughReplay)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
