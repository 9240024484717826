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
  // Words computed in one go.
  static constexpr int chunk = 4096;
  // words[0 .. lag) are the last generated words before words[lag]; the
  // next output is words[lag + next] >> 1; words[lag .. lag + ready) are
  // computed.
  uint32_t words[lag + chunk];
  int next = 0;
  int ready = 0;
  bool seeded = false;
};
extern GameRandom gameRandom;

// The same as srand(seed) followed by rand() calls.
void seedGameRandom(unsigned seed);

// Computes the next chunk of words once every computed one is drawn.
void refillGameRandom();

// rand(): 0 .. 2^31 - 1.
inline int gameRand() {
  GameRandom& g = gameRandom;
  if (g.next == g.ready) refillGameRandom();
  return static_cast<int>(g.words[GameRandom::lag + g.next++] >> 1);
}

// Fills w[from .. end) by the recurrence w[i] = w[i - 31] + w[i - 3] from
// the 31 words before from (from >= 31), as the generator computes ahead.
void fillRandomWords(uint32_t* w, int from, int end);
