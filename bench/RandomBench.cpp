// RandomBench.cpp -- the generator's words: the fill loop at each level, and
// SPDX-License-Identifier: MIT
// a frame of the freeze noise's use of the generator (its whole window looked
// at, about three quarters drawn).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameRandom.h"

namespace {

// range(0) is the RandomFillLevel; 40 000 words, about one frozen frame's.
void BM_RandomFill(benchmark::State& state) {
  const auto level = static_cast<RandomFillLevel>(state.range(0));
  if (!randomFillLevelAvailable(level)) {
    state.SkipWithError("this machine lacks the level");
    return;
  }
  constexpr int count = 40000, lag = GameRandom::lag;
  std::vector<uint32_t> words(lag + count);
  for (int i = 0; i < lag; ++i) words[i] = 0x9e3779b9u * static_cast<uint32_t>(i + 1);
  for (auto _ : state) {
    fillRandomWordsAt(level, words.data(), lag, lag + count);
    benchmark::DoNotOptimize(words.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
  static const char* const names[] = {"plain", "sse2"};
  state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_RandomFill)->DenseRange(0, 1);

// The generator as the frozen Bouncer uses it each frame: peek 17 x 3 072
// words, draw 40 000 of them.
void BM_RandomFrozenFrame(benchmark::State& state) {
  seedGameRandom(7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(peekGameRandom(17 * 3072));
    skipGameRandom(40000);
  }
  state.SetItemsProcessed(state.iterations() * 40000);
}
BENCHMARK(BM_RandomFrozenFrame);

}  // namespace
