// SoakTest.cpp -- hours of simulated play with random keys and random stalls,
// over many seeds: no crash, no sanitizer report, at most nine games, every
// figure inside its map, every framebuffer byte inside the palette.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/Keys.h"
#include "core/Layout.h"
#include "core/MainLoop.h"
#include "core/ProcessEnd.h"
#include "core/Startup.h"
#include "games/BigGrid.h"
#include "games/Bouncer.h"
#include "games/Platform.h"
#include "games/RayCast1.h"
#include "games/SmallGrid.h"
#include "games/SmallGrid2.h"
#include "games/Tetris.h"
#include "platform/HeadlessPlatform.h"

namespace {

struct Ended {
  int status;
};
[[noreturn]] void throwEnded(int status) { throw Ended{status}; }

// Checks every figure against its map; returns what is wrong, or "".
std::string misplacedFigure() {
  if (gameList.size() > 9) return "more than nine games";
  for (Game* g : gameList) {
    if (auto* b = dynamic_cast<BigGrid*>(g)) {
      if (b->level < 0 || b->level > 2 || b->cellX < 0 || b->cellX > 5 || b->cellY < 0 || b->cellY > 4)
        return "big grid walker outside its map";
      const int t = bigGridCells[b->cellX + 6 * (b->cellY + 5 * b->level)];
      if (t == 1 || t == 2) return "big grid walker inside a wall";
    } else if (auto* s = dynamic_cast<SmallGrid*>(g)) {
      const GridFigure& f = s->figure;
      if (f.cellX < 0 || f.cellX > 7 || f.cellY < 0 || f.cellY > 5 ||
          smallGridCells[f.cellX + 8 * f.cellY] == 1 || smallGridCells[f.cellX + 8 * f.cellY] < 0)
        return "room figure off its floor";
    } else if (auto* s2 = dynamic_cast<SmallGrid2*>(g)) {
      const GridFigure& f = s2->figure;
      if (f.cellX < 0 || f.cellX > 7 || f.cellY < 0 || f.cellY > 5 ||
          smallGrid2Cells[f.cellX + 8 * f.cellY] == 1 || smallGrid2Cells[f.cellX + 8 * f.cellY] < 0)
        return "second room figure off its floor";
    } else if (auto* r = dynamic_cast<RayCast1*>(g)) {
      if (!(r->posX > 0 && r->posX < 12 && r->posY > 0 && r->posY < 12)) return "maze walker outside";
      const int t = mazeCells[static_cast<int>(r->posY) * 12 + static_cast<int>(r->posX)];
      if (t == 1 || t == 4) return "maze walker inside a wall";
    } else if (auto* p = dynamic_cast<Platform*>(g)) {
      if (!(p->posX >= 24 && p->posX <= 216 && p->posY >= 24 && p->posY < 192))
        return "platform figure outside its level";
    } else if (auto* c = dynamic_cast<Bouncer*>(g)) {
      if (c->playerX < 4 || c->playerX > 248 || c->playerY < 12 || c->playerY > 180 ||
          c->chaserX < 8 || c->chaserX > 244 || c->chaserY < 16 || c->chaserY > 176)
        return "bouncer sprite outside its limits";
    } else if (auto* t = dynamic_cast<Tetris*>(g)) {
      if (t->pieceX < 0 || t->pieceX > 7 || t->pieceY < 0 || t->pieceY > 5) return "falling block off the board";
    }
  }
  return "";
}

// Plays one seed for simMinutes of game time. Each run either grows by play
// alone or starts with all nine games; when a run ends (a key after its end,
// or Escape), the next one starts.
void soak(unsigned seed, int simMinutes) {
  std::mt19937 random(seed);
  const int keys[] = {keyArrowLeft, keyArrowRight, keyArrowUp, keyArrowDown, keyA, keyD, keyS, keyW,
                      keySpace, 304, 306, 301, 'q', keyArrowLeft, keyArrowRight, keyArrowUp};
  uint64_t elapsedMs = 0;
  int runs = 0;
  while (elapsedMs < static_cast<uint64_t>(simMinutes) * 60000) {
    ++runs;
    resetCoreState();
    headless::Config display;
    display.seed = seed * 1000 + static_cast<unsigned>(runs);
    headless::reset(display);
    onProcessEnd = throwEnded;
    try {
      init();
      if (random() % 2)
        for (int kind = kindSmallGrid; kind <= kindFace; ++kind) GameFactory(kind, 0, 0, 512, 384);
      LoopClock clock = startLoopClock();
      std::vector<int> held;
      while (elapsedMs < static_cast<uint64_t>(simMinutes) * 60000) {
        // Now and then press or release a key; now and then stall for long.
        const uint32_t now = headless::now();
        if (random() % 4 == 0) {
          if (!held.empty() && random() % 2) {
            const size_t i = random() % held.size();
            headless::pushKey(now, false, held[i]);
            held.erase(held.begin() + static_cast<long>(i));
          } else {
            const int k = keys[random() % (sizeof keys / sizeof keys[0])];
            headless::pushKey(now, true, k);
            held.push_back(k);
          }
        }
        if (random() % 1000 == 0) headless::pushKey(now, false, keyArrowLeft);  // a lone key-up
        const uint32_t stall = random() % 50 == 0 ? random() % 3000 : random() % 40;
        headless::advance(stall);
        const uint32_t before = headless::now();
        mainLoopPass(clock);
        elapsedMs += stall + (headless::now() - before);
        const std::string wrong = misplacedFigure();
        ASSERT_EQ(wrong, "") << "seed " << seed << " at " << elapsedMs << " ms";
        ASSERT_EQ(paletteMisses, 0) << "seed " << seed;
        ASSERT_GE(gameCount, 0);
        ASSERT_LE(gameCount, 10);
        ASSERT_LE(musicLevel, 19);
      }
    } catch (const Ended& e) {
      ASSERT_EQ(e.status, 0);
    }
    onProcessEnd = nullptr;
    closeAudio();
  }
}

}  // namespace

class Soak : public ::testing::TestWithParam<unsigned> {};

TEST_P(Soak, RandomPlayKeepsEveryInvariant) { soak(GetParam(), 30); }

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Range(1u, 9u));
