// GameRandom.cpp -- seeding and the words computed ahead.
// SPDX-License-Identifier: MIT
#include "core/GameRandom.h"

#include <cstring>
#include <initializer_list>

#include "core/VectorBuild.h"

#if QUORVEL_X86_VECTORS
#include <immintrin.h>
#endif

GameRandom gameRandom;

namespace {

void fillPlain(uint32_t* w, int i, int end) {
  for (; i < end; ++i) w[i] = w[i - 31] + w[i - 3];
}

#if QUORVEL_X86_VECTORS
// Three words at a time, as far apart as the nearer lag: lanes 0..2 of
// recent hold w[i - 3 .. i - 1] and stay in the register; the fourth lane is
// scratch, stored one word ahead and overwritten by the next store.
__attribute__((target("sse2"))) void fillSse2(uint32_t* w, int i, int end) {
  __m128i recent = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i - 3));
  for (; i + 4 <= end; i += 3) {
    recent = _mm_add_epi32(recent, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i - 31)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w + i), recent);
  }
  fillPlain(w, i, end);
}
#endif

void generate(uint32_t* w, int from, int end) {
  static const RandomFillLevel level = randomFillLevel();
  fillRandomWordsAt(level, w, from, end);
}

}  // namespace

bool randomFillLevelAvailable(RandomFillLevel level) {
#if QUORVEL_X86_VECTORS
  switch (level) {
    case RandomFillLevel::plain: return true;
    case RandomFillLevel::sse2: return __builtin_cpu_supports("sse2");
  }
  return false;
#else
  return level == RandomFillLevel::plain;
#endif
}

RandomFillLevel randomFillLevel() {
  // A sixteen-word AVX-512 fill from registers was faster on its own but made
  // the whole frame slower here (512-bit work slows the core around it).
  for (RandomFillLevel level : {RandomFillLevel::sse2})
    if (randomFillLevelAvailable(level)) return level;
  return RandomFillLevel::plain;
}

void fillRandomWordsAt(RandomFillLevel level, uint32_t* w, int from, int end) {
#if QUORVEL_X86_VECTORS
  switch (level) {
    case RandomFillLevel::plain: break;
    case RandomFillLevel::sse2: return fillSse2(w, from, end);
  }
#else
  (void)level;
#endif
  fillPlain(w, from, end);
}

void seedGameRandom(unsigned seed) {
  GameRandom& g = gameRandom;
  // The library's seeding: a multiplicative congruential walk (16807 modulo
  // 2^31 - 1, without overflow) fills the 31 words; seed 0 counts as 1.
  int32_t state[GameRandom::lag];
  if (seed == 0) seed = 1;
  state[0] = static_cast<int32_t>(seed);
  int64_t word = static_cast<int32_t>(seed);
  for (int i = 1; i < GameRandom::lag; ++i) {
    const int64_t hi = word / 127773, lo = word % 127773;
    word = 16807 * lo - 2836 * hi;
    if (word < 0) word += 2147483647;
    state[i] = static_cast<int32_t>(word);
  }
  // The first word written is state[3], added to state[0]: in order of age
  // the words run state[3 .. 30], then state[0 .. 2].
  for (int i = 0; i < GameRandom::lag; ++i)
    g.words[i] = static_cast<uint32_t>(state[(i + 3) % GameRandom::lag]);
  generate(g.words, GameRandom::lag, GameRandom::lag + GameRandom::chunk);
  g.ready = GameRandom::chunk;
  // The library throws away the first 310 outputs.
  static_assert(GameRandom::chunk > 310, "the first chunk holds the outputs thrown away");
  g.next = 310;
  g.seeded = true;
}

void refillGameRandom(int count) {
  GameRandom& g = gameRandom;
  if (!g.seeded) {
    seedGameRandom(1);
    if (g.ready - g.next >= count) return;
  }
  // Only as many words as asked for (at least a chunk), computed on in place
  // while they fit; otherwise the words not drawn yet and the 31 before them
  // move to the front first. Computing no more than is asked keeps that move
  // short: the freeze noise asks for its whole window every frame but draws
  // only about three quarters of it.
  const int target = count > GameRandom::chunk ? count : GameRandom::chunk;
  if (g.next + target > GameRandom::pool) {
    const int kept = g.ready - g.next;
    std::memmove(g.words, g.words + g.next, sizeof(uint32_t) * static_cast<size_t>(GameRandom::lag + kept));
    g.next = 0;
    g.ready = kept;
  }
  generate(g.words, GameRandom::lag + g.ready, GameRandom::lag + g.next + target);
  g.ready = g.next + target;
}
