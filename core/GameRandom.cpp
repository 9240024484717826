// GameRandom.cpp -- seeding and the words computed ahead.
#include "core/GameRandom.h"

#include <cstring>

#if defined(__SSE2__) && !defined(__EMSCRIPTEN__)
#define QUORVEL_SSE2_FILL 1
#include <emmintrin.h>
#endif

GameRandom gameRandom;

namespace {

// Fills words[from .. lag + pool) from the 31 words before each.
void generate(GameRandom& g, int from) {
  uint32_t* w = g.words;
  constexpr int end = GameRandom::lag + GameRandom::pool;
  int i = from;
#ifdef QUORVEL_SSE2_FILL
  // Three words at a time, as far apart as the nearer lag: lanes 0..2 of
  // recent hold w[i - 3 .. i - 1] and stay in the register; the fourth lane
  // is scratch, stored one word ahead and overwritten by the next store.
  __m128i recent = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i - 3));
  for (; i + 3 <= end; i += 3) {
    recent = _mm_add_epi32(recent, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i - 31)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w + i), recent);
  }
#endif
  for (; i < end; ++i) w[i] = w[i - 31] + w[i - 3];
}

}  // namespace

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
  generate(g, GameRandom::lag);
  g.next = 0;
  g.seeded = true;
  // The library throws away the first 310 outputs.
  for (int left = 310; left > 0;) {
    const int n = left < GameRandom::pool ? left : GameRandom::pool;
    peekGameRandom(n);
    skipGameRandom(n);
    left -= n;
  }
}

void refillGameRandom(int count) {
  GameRandom& g = gameRandom;
  if (!g.seeded) {
    seedGameRandom(1);
    if (GameRandom::pool - g.next >= count) return;
  }
  // Keep the words not drawn yet and the 31 before them, then compute on.
  const int kept = GameRandom::pool - g.next;
  std::memmove(g.words, g.words + g.next, sizeof(uint32_t) * static_cast<size_t>(GameRandom::lag + kept));
  g.next = 0;
  generate(g, GameRandom::lag + kept);
}
