// GameRandom.cpp -- seeding and the words computed ahead.
// SPDX-License-Identifier: MIT
#include "core/GameRandom.h"

#include <cstring>

GameRandom gameRandom;

void fillRandomWords(uint32_t* w, int from, int end) {
  // The three newest words stay in registers: read back from memory, each
  // would wait for the store of the word just written.
  uint32_t a = w[from - 3], b = w[from - 2], c = w[from - 1];
  for (int i = from; i < end; ++i) {
    const uint32_t next = w[i - 31] + a;
    w[i] = next;
    a = b;
    b = c;
    c = next;
  }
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
  fillRandomWords(g.words, GameRandom::lag, GameRandom::lag + GameRandom::chunk);
  g.ready = GameRandom::chunk;
  // The library throws away the first 310 outputs.
  static_assert(GameRandom::chunk > 310, "the first chunk holds the outputs thrown away");
  g.next = 310;
  g.seeded = true;
}

void refillGameRandom() {
  GameRandom& g = gameRandom;
  if (!g.seeded) {
    seedGameRandom(1);
    return;
  }
  // The last 31 words computed become the lag of the next chunk.
  std::memmove(g.words, g.words + g.ready, sizeof(uint32_t) * GameRandom::lag);
  fillRandomWords(g.words, GameRandom::lag, GameRandom::lag + GameRandom::chunk);
  g.next = 0;
  g.ready = GameRandom::chunk;
}
