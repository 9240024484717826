// GameRandom.cpp -- seeding and the words computed ahead.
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

// Sixteen words at a time by r[i] = r[i-18] + r[i-31] + r[i-34] + ... +
// r[i-46] (the recurrence applied six times), with every term cut out of the
// last three results held in registers (valignd), so that nothing stored is
// read back while in flight: a load that straddles two stores not yet landed
// waits for them, which is what holds the three-word loop back. The terms that wait on the newest result are
// added last.
// w[at + k ..] of the 32 words lo, hi (valignd), written with a defined
// pass-through so that GCC's header does not warn of an undefined one.
template <int k>
__attribute__((target("avx512f"))) inline __m512i window(__m512i hi, __m512i lo) {
  return _mm512_mask_alignr_epi32(lo, static_cast<__mmask16>(0xffff), hi, lo, k);
}

__attribute__((target("avx512f"))) void fillAvx512(uint32_t* w, int i, int end) {
  // The longer form holds only where the words it skips over (i - 3 down to
  // i - 15) obey the recurrence themselves: the first fifteen are computed
  // one at a time, since the words before from (the seed's) need not.
  const int wanted = i + 15 > 48 ? i + 15 : 48;
  const int start = end < wanted ? end : wanted;
  fillPlain(w, i, start);
  if (i < start) i = start;
  if (i + 16 > end) return fillPlain(w, i, end);
  __m512i a = _mm512_loadu_si512(w + i - 48);
  __m512i b = _mm512_loadu_si512(w + i - 32);
  __m512i c = _mm512_loadu_si512(w + i - 16);
  for (; i + 16 <= end; i += 16) {
    // [a b c] holds w[i - 48 .. i); the term of lag L starts at 48 - L.
    const __m512i far = _mm512_add_epi32(
        _mm512_add_epi32(_mm512_add_epi32(window<14>(b, a), window<11>(b, a)),
                         _mm512_add_epi32(window<8>(b, a), window<5>(b, a))),
        window<2>(b, a));
    const __m512i fresh = _mm512_add_epi32(window<1>(c, b), window<14>(c, b));
    const __m512i v = _mm512_add_epi32(far, fresh);
    _mm512_storeu_si512(w + i, v);
    a = b;
    b = c;
    c = v;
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
    case RandomFillLevel::avx512: return __builtin_cpu_supports("avx512f");
  }
  return false;
#else
  return level == RandomFillLevel::plain;
#endif
}

RandomFillLevel randomFillLevel() {
  for (RandomFillLevel level : {RandomFillLevel::avx512, RandomFillLevel::sse2})
    if (randomFillLevelAvailable(level)) return level;
  return RandomFillLevel::plain;
}

void fillRandomWordsAt(RandomFillLevel level, uint32_t* w, int from, int end) {
#if QUORVEL_X86_VECTORS
  switch (level) {
    case RandomFillLevel::plain: break;
    case RandomFillLevel::sse2: return fillSse2(w, from, end);
    case RandomFillLevel::avx512: return fillAvx512(w, from, end);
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
