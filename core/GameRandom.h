// GameRandom.h -- the game's random numbers: exactly the sequence of the C
// SPDX-License-Identifier: MIT
// library's rand() after srand(seed) (an additive feedback generator over 31
// words, r[i] = r[i-31] + r[i-3], each output r[i] >> 1), but inline and
// without the library's lock. Unseeded it runs as if seeded with 1, as rand()
// does. Only the main thread draws from it.
#pragma once

#include <cstdint>

struct GameRandom {
  static constexpr int lag = 31;
  // The most words looked at at once: enough for a whole frame of the freeze
  // noise (3 072 pixels of at most 17 draws).
  static constexpr int pool = 65536;
  // Words computed in one go when fewer are asked for (single draws).
  static constexpr int chunk = 4096;
  // words[0 .. lag) are the last generated words before words[lag]; the
  // next output is words[lag + next] >> 1; words[lag .. lag + ready) are
  // computed.
  uint32_t words[lag + pool];
  int next = 0;
  int ready = 0;
  bool seeded = false;
};
extern GameRandom gameRandom;

// The same as srand(seed) followed by rand() calls.
void seedGameRandom(unsigned seed);

// Computes words ahead so that at least count (<= pool) are ready.
void refillGameRandom(int count);

// rand(): 0 .. 2^31 - 1.
inline int gameRand() {
  GameRandom& g = gameRandom;
  if (g.next == g.ready) refillGameRandom(1);
  return static_cast<int>(g.words[GameRandom::lag + g.next++] >> 1);
}

// The next count raw words (the outputs are word >> 1), without drawing them;
// a caller that used k of them calls skipGameRandom(k).
inline const uint32_t* peekGameRandom(int count) {
  GameRandom& g = gameRandom;
  if (g.ready - g.next < count) refillGameRandom(count);
  return g.words + GameRandom::lag + g.next;
}
inline void skipGameRandom(int count) { gameRandom.next += count; }

// The loops that compute the words, one for each instruction set; the
// processor is asked once which ones it has.
enum class RandomFillLevel { plain, sse2 };
bool randomFillLevelAvailable(RandomFillLevel level);
RandomFillLevel randomFillLevel();  // the best available
// Fills w[from .. end) by the recurrence from the 31 words before from
// (from >= 31), as the generator does at level.
void fillRandomWordsAt(RandomFillLevel level, uint32_t* w, int from, int end);
