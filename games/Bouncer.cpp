// Bouncer.cpp -- the player, the chaser, the catch and the freeze noise.
#include "games/Bouncer.h"

#include <cstdint>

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


// When x >= y, value and at become takenValue and takenAt. By two
// conditional moves on one comparison: the compiler makes jumps of plain
// selections here, and the noise would mispredict them half the time.
inline void pickWhenAtLeast(uint32_t x, uint32_t y, uint32_t takenValue, const uint32_t* takenAt,
                            uint32_t& value, const uint32_t*& at) {
#if defined(__GNUC__) && defined(__x86_64__)
  __asm__("cmpl %[y], %[x]\n\tcmovael %[tv], %[value]\n\tcmovaeq %[ta], %[at]"
          : [value] "+r"(value), [at] "+r"(at)
          : [x] "r"(x), [y] "r"(y), [tv] "r"(takenValue), [ta] "r"(takenAt)
          : "cc");
#else
  if (x >= y) {
    value = takenValue;
    at = takenAt;
  }
#endif
}

// Three steps of the noise from v with the next numbers at q: q[0] is drawn
// against v and, when v >= q[0], q[1] becomes v; and so on. Once a step has
// taken, the next ones no longer depend on the v that came in, so every
// outcome is worked out from q[0 .. 5] and v picks one. With lastSteps, q
// also steps past the colour's number when the final v is not 0 (the pixel
// shows), worked out for each outcome before v picks.
template <bool lastSteps>
inline void threeSteps(uint32_t& v, const uint32_t*& q) {
  const uint32_t* const at = q;
  const uint32_t a = at[0], b = at[1], c = at[2], d = at[3], e = at[4], f = at[5];
  auto past = [](uint32_t value, const uint32_t* p) { return lastSteps ? p + (value > 0) : p; };
  // Taken at once: v = b, then b against c.
  uint32_t takeTakeV = d, takeMissV = b;  // then d against e / b against d
  const uint32_t *takeTakeQ = past(d, at + 5), *takeMissQ = past(b, at + 4);
  pickWhenAtLeast(d, e, f, past(f, at + 6), takeTakeV, takeTakeQ);
  pickWhenAtLeast(b, d, e, past(e, at + 5), takeMissV, takeMissQ);
  uint32_t takeV = takeMissV;
  const uint32_t* takeQ = takeMissQ;
  pickWhenAtLeast(b, c, takeTakeV, takeTakeQ, takeV, takeQ);
  // Missed at once: v against b; taken there, c against d.
  uint32_t missTakeV = c;
  const uint32_t* missTakeQ = past(c, at + 4);
  pickWhenAtLeast(c, d, e, past(e, at + 5), missTakeV, missTakeQ);
  // Missed twice: v against c.
  uint32_t missV = v;
  const uint32_t* missQ = past(v, at + 3);
  pickWhenAtLeast(v, c, d, past(d, at + 4), missV, missQ);
  pickWhenAtLeast(v, b, missTakeV, missTakeQ, missV, missQ);
  pickWhenAtLeast(v, a, takeV, takeQ, missV, missQ);
  v = missV;
  q = missQ;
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
  // as the freeze runs down. Every pixel draws 9 to 17 numbers. They are taken
  // from the generator a block at a time with their remainders by n worked
  // out together, so the walk from pixel to pixel only compares and steps.
  const DrawRemainders byN(static_cast<uint32_t>(freezeTimer));
  const RemainderBy byThree(3);
  const int W = width(), H = height(), T = textureSize();
  constexpr int mostDraws = 17, block = GameRandom::pool, chunk = 16;
  uint32_t drawn[block];  // the remainders by n of the words ahead
  int x = 0, y = 0;
  while (x < W) {
    const uint32_t* words = peekGameRandom(block);
    // drawn[0 .. ready) are worked out: a start, then one chunk more for
    // every pixel, so that this vector work fills the time the walk spends
    // waiting on its loads. A pixel takes at most one number more than a
    // chunk, and a block has fewer than 128 pixels, so the start keeps the
    // walk behind ready.
    int ready = 0;
    for (; ready < 160; ready += chunk) byN(words + ready, chunk, drawn + ready);
    // The walk steps a pointer (an index would be widened at every step).
    const uint32_t* q = drawn;
    for (; x < W && q + mostDraws <= drawn + block; y = y + 1 < H ? y + 1 : (++x, 0)) {
      if (ready < block) {
        byN(words + ready, chunk, drawn + ready);
        ready += chunk;
      }
      // The first draw is always below n, so the second is always taken;
      // the second step then compares two numbers of the stream, not v.
      uint32_t v = q[1];
      const uint32_t* at = q + 3;
      pickWhenAtLeast(q[1], q[2], q[3], q + 4, v, at);
      q = at;
      // Steps 3 to 8, and past the colour's number when the pixel shows.
      threeSteps<false>(v, q);
      threeSteps<true>(v, q);
      // The colour's number is the last one taken (when the pixel shows).
      uint8_t& pixel = pixels[x * T + y];
      const uint8_t colour = static_cast<uint8_t>(3 + byThree(words[q - drawn - 1] >> 1));
      pixel = v > 0 ? colour : pixel;
    }
    const int p = static_cast<int>(q - drawn);
    skipGameRandom(p);
  }
}
