// RandomBench.cpp -- the generator's words: the fill loop, and a frame of the
// SPDX-License-Identifier: MIT
// freeze noise's draws from the generator.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameRandom.h"

namespace {

// 40 000 words, about one frozen frame's.
void BM_RandomFill(benchmark::State& state) {
  constexpr int count = 40000, lag = GameRandom::lag;
  std::vector<uint32_t> words(lag + count);
  for (int i = 0; i < lag; ++i) words[i] = 0x9e3779b9u * static_cast<uint32_t>(i + 1);
  for (auto _ : state) {
    fillRandomWords(words.data(), lag, lag + count);
    benchmark::DoNotOptimize(words.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RandomFill);

// The generator as the frozen Bouncer uses it each frame: 40 000 draws.
void BM_RandomFrozenFrame(benchmark::State& state) {
  seedGameRandom(7);
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < 40000; ++i) sum += gameRand();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 40000);
}
BENCHMARK(BM_RandomFrozenFrame);

}  // namespace
