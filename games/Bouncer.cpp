// Bouncer.cpp -- the player, the chaser, the catch and the freeze noise.
// SPDX-License-Identifier: MIT
#include "games/Bouncer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/GameRandom.h"
#include "core/Keys.h"
#include "core/Remainder.h"
#include "gfx/TileBlitter.h"
#include "gfx/TileIds.h"

namespace {

constexpr int32_t playerStartX = 192, playerStartY = 144;
constexpr int32_t chaserStartX = 64, chaserStartY = 48;
constexpr int32_t freezeAfterCatch = 48;
constexpr int32_t catchDistance = 6;
constexpr int playerTile = tileSmallGrid2Figure, chaserTile = tileBouncerChaser;

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// One unit from from toward to.
int32_t towards(int32_t from, int32_t to) {
  return from < to ? from + 1 : (from > to ? from - 1 : from);
}

int32_t distance(int32_t a, int32_t b) { return a > b ? a - b : b - a; }


// The noise: every pixel starts with v = n and draws eight times against it;
// a draw r with v >= r makes v the number after it. A shown pixel (v > 0 at
// the end) draws its colour last. So a pixel takes 9 to 17 numbers, and what
// it does depends only on where in the stream it starts.
constexpr int mostDraws = 17;
// Walks run side by side from guessed starts, each its share of the pixels
// and some more, so that the one before it can meet it.
constexpr int sideWalks = 4;
constexpr int overlap = 32;

// (word >> 1) % 3 by one multiplication (exact for every 32-bit word).
inline uint32_t byThree(uint32_t word) {
  const uint32_t x = word >> 1;
  return x - 3 * static_cast<uint32_t>((uint64_t{x} * 0xAAAAAAABu) >> 33);
}

// One draw against v; at is where the next number is. Both numbers are
// loaded either way, so the choice is a conditional move, not a jump that
// the noise would mispredict half the time. On x86-64 the step is one
// subtraction with borrow (at + 2, less 1 on a miss): compilers otherwise
// put a flag-to-register move and a widening on the chain from draw to draw.
inline void noiseDraw(const uint8_t* remainders, size_t& at, uint32_t& v) {
  const uint32_t against = remainders[at], taken = remainders[at + 1];
#if defined(__GNUC__) && defined(__x86_64__)
  __asm__("cmpl %[against], %[v]\n\tcmovael %[taken], %[v]\n\tsbbq $-2, %[at]"
          : [v] "+r"(v), [at] "+r"(at)
          : [against] "r"(against), [taken] "r"(taken)
          : "cc");
#else
  const bool take = v >= against;
  v = take ? taken : v;
  at += 1 + static_cast<size_t>(take);
#endif
}

// The first draw is always below n = v, so it always takes the second.
inline uint32_t firstDraws(const uint8_t* remainders, size_t& at) {
  const uint32_t v = remainders[at + 1];
  at += 2;
  return v;
}

// The colour of a pixel whose eight draws left v (0: not shown).
inline uint8_t noiseColour(const uint32_t* words, size_t& at, uint32_t v) {
  const bool shown = v > 0;
  const uint8_t colour = shown ? static_cast<uint8_t>(3 + byThree(words[at])) : 0;
  at += shown;
  return colour;
}

// One pixel from its first number at at; at moves to the next pixel's.
inline uint8_t noisePixel(const uint32_t* words, const uint8_t* remainders, size_t& at) {
  uint32_t v = firstDraws(remainders, at);
  for (int k = 1; k < 8; ++k) noiseDraw(remainders, at, v);
  return noiseColour(words, at, v);
}

// The walks side by side, rounds pixels each from at[k]: one pixel's draws
// form a chain of loads and comparisons, and the chains of different walks
// interleaved keep the processor busy while each waits. Records where each
// pixel of walk k starts (begins[k * (rounds + 1) + j], and where its last
// one ends) and its colour (colours[k * rounds + j]).
void walkSideBySide(const uint32_t* words, const uint8_t* remainders, size_t (&at)[sideWalks],
                    int rounds, uint32_t* begins, uint8_t* colours) {
  for (int j = 0; j < rounds; ++j) {
    uint32_t v[sideWalks];
#pragma GCC unroll 8
    for (int k = 0; k < sideWalks; ++k) {
      begins[k * (rounds + 1) + j] = static_cast<uint32_t>(at[k]);
      v[k] = firstDraws(remainders, at[k]);
    }
#pragma GCC unroll 8
    for (int d = 1; d < 8; ++d)
#pragma GCC unroll 8
      for (int k = 0; k < sideWalks; ++k) noiseDraw(remainders, at[k], v[k]);
#pragma GCC unroll 8
    for (int k = 0; k < sideWalks; ++k) colours[k * rounds + j] = noiseColour(words, at[k], v[k]);
  }
  for (int k = 0; k < sideWalks; ++k) begins[k * (rounds + 1) + rounds] = static_cast<uint32_t>(at[k]);
}

// The numbers a pixel draws on average at n <= 256, from the chances of v
// after each draw (the first leaves it even over 0 .. n - 1).
double expectedDraws(uint32_t n) {
  double chance[256];
  for (uint32_t u = 0; u < n; ++u) chance[u] = 1.0 / n;
  double draws = 2;
  for (int k = 1; k < 8; ++k) {
    double taken = 0;
    for (uint32_t u = 0; u < n; ++u) taken += chance[u] * (u + 1) / n;
    draws += 1 + taken;
    for (uint32_t u = 0; u < n; ++u) chance[u] = chance[u] * (1 - double(u + 1) / n) + taken / n;
  }
  return draws + (1 - chance[0]);
}

}  // namespace

Bouncer::Bouncer() { raiseMusicLevel(11); }

void Bouncer::update(int ticks) {
  // Frozen: keys and chaser wait. The freeze ends in the first update after it ran out.
  if (freezeTimer > 0) {
    freezeTimer -= ticks;
    return;
  }
  freezeTimer = 0;

  // Every entry counts, so opposite keys cancel out.
  for (auto it = heldKeys.rbegin(); it != heldKeys.rend(); ++it) {
    int dx = 0, dy = 0;
    if (!keyDirection(*it, dx, dy)) continue;
    playerX += 4 * ticks * dx;
    playerY += 4 * ticks * dy;
  }
  playerX = clamp(playerX, 4, 248);
  playerY = clamp(playerY, 12, 180);
  moveChaser();

  if (distance(chaserX, playerX) + distance(chaserY, playerY) < catchDistance) {
    freezeTimer = freezeAfterCatch;
    playerX = playerStartX;
    playerY = playerStartY;
    chaserX = chaserStartX;
    chaserY = chaserStartY;
    playGameSound(sampleDeath, 0.3f, panAt(0.5));
  }
}

void Bouncer::moveChaser() {
  // One unit per axis per update, however many ticks it covers.
  chaserX = clamp(towards(chaserX, playerX), 8, 244);
  chaserY = clamp(towards(chaserY, playerY), 16, 176);
}

void Bouncer::draw() {
  drawTile(playerTile, this, 0, 0, playerX / 4, playerY / 4, 4);
  // The chaser alternates between two images every 8 ticks.
  drawTile(chaserTile, this, 0, (tickCount / 8) % 2, chaserX / 4, chaserY / 4, 0);
  if (freezeTimer > 0) drawNoise();
  endDissolve();
  Game::draw();
}

void Bouncer::drawNoise() {
  // Each pixel survives eight draws against the timer, so the noise thins out
  // as the freeze runs down.
  const uint32_t n = static_cast<uint32_t>(freezeTimer);
  const int W = width(), H = height(), T = textureSize(), count = W * H;
  const int window = mostDraws * count;
  if (n > 256 || window > GameRandom::pool) {
    // Never in play (a freeze starts at 48): the draws one at a time.
    const RemainderBy byN(n);
    for (int x = 0; x < W; ++x)
      for (int y = 0; y < H; ++y) {
        uint32_t v = n;
        for (int k = 0; k < 8; ++k)
          if (v >= byN(static_cast<uint32_t>(gameRand()))) v = byN(static_cast<uint32_t>(gameRand()));
        if (v > 0) pixels[x * T + y] = static_cast<uint8_t>(3 + byThree(static_cast<uint32_t>(gameRand()) << 1));
      }
    return;
  }
  static uint8_t remainders[GameRandom::pool], colours[GameRandom::pool / mostDraws];
  const uint32_t* words = peekGameRandom(window);
  const int drawn = freezeNoise(words, remainders, n, count, colours);
  // A column at a time through unaliased pointers, so that the compiler
  // makes vectors of it.
  for (int x = 0; x < W; ++x) {
    uint8_t* __restrict column = pixels + x * T;
    const uint8_t* __restrict shown = colours + x * H;
    for (int y = 0; y < H; ++y) column[y] = shown[y] ? shown[y] : column[y];
  }
  skipGameRandom(drawn);
}

int freezeNoise(const uint32_t* words, uint8_t* remainders, uint32_t n, int count, uint8_t* colours,
                double spacing) {
  if (count <= 0) return 0;
  const DrawRemainders byN(n);
  // Walk k starts k * spacing numbers in, its share's draws on average; the
  // last walks are held back so that every walk stays inside the words given.
  const int share = (count + sideWalks - 1) / sideWalks;
  const int rounds = share + overlap < count ? share + overlap : count;
  if (spacing <= 0) spacing = share * expectedDraws(n);
  const double lastStart = double(mostDraws) * (count - rounds);
  size_t at[sideWalks];
  for (int k = 0; k < sideWalks; ++k)
    at[k] = static_cast<size_t>(k * spacing < lastStart ? k * spacing + 0.5 : lastStart);
  // The remainders the walks need now; the walk alone below works out more
  // as it gets there.
  const size_t window = size_t{mostDraws} * static_cast<size_t>(count);
  size_t ready = at[sideWalks - 1] + size_t{mostDraws} * static_cast<size_t>(rounds);
  ready = ready < window ? ready : window;
  byN(words, static_cast<int>(ready), remainders);

  static std::vector<uint32_t> beginsKept;
  static std::vector<uint8_t> walkedKept;
  const int stride = rounds + 1;
  beginsKept.resize(static_cast<size_t>(sideWalks * stride));
  walkedKept.resize(static_cast<size_t>(sideWalks * rounds));
  const uint32_t* const begins = beginsKept.data();
  const uint8_t* const walked = walkedKept.data();
  walkSideBySide(words, remainders, at, rounds, beginsKept.data(), walkedKept.data());

  // Walk 0 starts where the pixels do, so its records are right; another
  // walk's records are right from the first pixel start it shares with the
  // right walk, which from there on makes the same pixels. Take the right
  // records up to where they meet the next walk's and go on in those; where
  // the records run out, work the pixels out one at a time.
  size_t from = 0;  // where pixel i starts
  int walk = 0, j = 0;  // following record j of walk (none once j == rounds)
  int next = 1, m = 0;  // the next walk to meet, and its first record not behind from
  for (int i = 0; i < count;) {
    if (j < rounds) {
      const uint32_t* mine = begins + walk * stride;
      int end = rounds, to = -1, there = 0;
      for (; next < sideWalks; ++next) {
        const uint32_t* theirs = begins + next * stride;
        int p = static_cast<int>(std::lower_bound(mine + j, mine + rounds, theirs[0]) - mine), q = 0;
        while (p < rounds && q < rounds && mine[p] != theirs[q]) mine[p] < theirs[q] ? ++p : ++q;
        if (p < rounds && q < rounds) {
          end = p;
          to = next;
          there = q;
          break;
        }
        if (p == rounds) break;  // ran out before meeting it
        // Passed all of it without meeting: the walk after may still meet.
      }
      const int taken = end - j < count - i ? end - j : count - i;
      std::memcpy(colours + i, walked + walk * rounds + j, static_cast<size_t>(taken));
      i += taken;
      from = mine[j + taken];
      if (to >= 0) {
        walk = to;
        j = there;
        next = to + 1;
        m = 0;
      } else {
        j = rounds;
      }
      continue;
    }
    // Alone: meet the next walk at a pixel start, if ever.
    while (next < sideWalks) {
      const uint32_t* starts = begins + next * stride;
      while (m < rounds && starts[m] < from) ++m;
      if (m == rounds) {  // passed it without meeting
        ++next;
        m = 0;
        continue;
      }
      if (starts[m] == from) {
        walk = next++;
        j = m;
        m = 0;
      }
      break;
    }
    if (j < rounds) continue;
    if (from + mostDraws > ready) {
      const size_t more = window - ready < 1024 ? window - ready : 1024;
      byN(words + ready, static_cast<int>(more), remainders + ready);
      ready += more;
    }
    colours[i++] = noisePixel(words, remainders, from);
  }
  return static_cast<int>(from);
}
