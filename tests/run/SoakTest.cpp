// SoakTest.cpp -- hours of simulated play with random keys, random stalls and
// SPDX-License-Identifier: MIT
// random pauses, over many seeds: no crash, no sanitizer report, at most nine
// games, every figure inside its map, every framebuffer byte inside the
// palette, between two passes every figure moved only where its game lets it
// go, also through the long passes of stalls made on purpose while walls are
// close, and while paused no tick and no picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/GameFactory.h"
#include "core/Keys.h"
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

// Where every figure stood after a pass, with the button flags of that moment.
struct Figure {
  Game* game;
  double x, y;     // grid cell or position, by game
  int level;       // BigGrid's level
  int chaserX, chaserY, freeze;  // Bouncer
};
struct Snapshot {
  bool flags[3];
  std::vector<Figure> figures;  // in GameList order
};

Snapshot snapshot() {
  Snapshot s{{button0Held, button1Held, button2Held}, {}};
  for (Game* g : gameList) {
    Figure f{g, 0, 0, 0, 0, 0, 0};
    if (auto* b = dynamic_cast<BigGrid*>(g)) f = {g, double(b->cellX), double(b->cellY), b->level, 0, 0, 0};
    else if (auto* r = dynamic_cast<SmallGrid*>(g)) f = {g, double(r->figure.cellX), double(r->figure.cellY), 0, 0, 0, 0};
    else if (auto* r2 = dynamic_cast<SmallGrid2*>(g)) f = {g, double(r2->figure.cellX), double(r2->figure.cellY), 0, 0, 0, 0};
    else if (auto* m = dynamic_cast<RayCast1*>(g)) f = {g, m->posX, m->posY, 0, 0, 0, 0};
    else if (auto* p = dynamic_cast<Platform*>(g)) f = {g, p->posX, p->posY, 0, 0, 0, 0};
    else if (auto* c = dynamic_cast<Bouncer*>(g)) f = {g, double(c->playerX), double(c->playerY), 0, c->chaserX, c->chaserY, c->freezeTimer};
    s.figures.push_back(f);
  }
  return s;
}

// A door counts as open for a pass when its flag was up before or after it,
// since games earlier in the list see the flag of the pass before.
bool flagUp(const Snapshot& a, const Snapshot& b, int i) { return a.flags[i] || b.flags[i]; }

int walkEntries(const Game& g) {
  int n = 0;
  for (int k : g.heldKeys) n += k == keyArrowUp || k == keyW || k == keyArrowDown || k == keyS;
  return n;
}

int directionEntries(const Game& g) {
  int n = 0, dx, dy;
  for (int k : g.heldKeys) n += keyDirection(k, dx, dy);
  return n;
}

// A grid figure moves at most one step a pass, into a cell it may enter.
std::string gridMove(const Figure& a, const Figure& b, const int32_t* cells) {
  const int ax = int(a.x), ay = int(a.y), bx = int(b.x), by = int(b.y);
  if (ax == bx && ay == by) return "";
  if (std::abs(bx - ax) + std::abs(by - ay) != 1) return "room figure skipped a cell";
  if (cells[bx + 8 * by] == 1 || cells[bx + 8 * by] < 0) return "room figure stepped into a wall";
  return "";
}

// The grid walker takes the stairs (off the bottom row one level down, off the
// top one level up) and takes at most one step an update after that.
std::string bigGridMove(const Figure& a, const Figure& b, const Snapshot& before, const Snapshot& after) {
  struct Cell { int level, x, y; };
  std::vector<Cell> from = {{a.level, int(a.x), int(a.y)}};
  if (int(a.y) == 0) from.push_back({a.level + 1, int(a.x), 3});
  if (int(a.y) == bigGridRows - 1) from.push_back({a.level - 1, int(a.x), 1});
  const int bx = int(b.x), by = int(b.y);
  for (const Cell& c : from) {
    if (c.level != b.level) continue;
    if (c.x == bx && c.y == by) return "";
    if (std::abs(bx - c.x) + std::abs(by - c.y) != 1) continue;
    const int t = bigGridCells[bx + 6 * (by + 5 * b.level)];
    if (t == bigGridWall || t == bigGridTerminal) return "big grid walker stepped into a wall";
    if ((t == bigGridDoorA && !flagUp(before, after, 0)) || (t == bigGridDoorB && !flagUp(before, after, 1)))
      return "big grid walker stepped through a closed door";
    return "";
  }
  return "big grid walker skipped a cell";
}

// The maze walker crosses at most so many cell edges in a pass: each walking
// entry moves at most 0.12 of a cell a tick along a fixed heading.
std::string mazeMove(const Figure& a, const Figure& b, const Game& g, int ticks, const Snapshot& before,
                     const Snapshot& after) {
  const int ax = int(a.x), ay = int(a.y), bx = int(b.x), by = int(b.y);
  if (ax == bx && ay == by) return "";
  const int reach = walkEntries(g) * (int(std::ceil(0.17 * ticks)) + 2);
  auto enterable = [&](int x, int y) {
    const int t = mazeCells[y * 12 + x];
    if (x == ax && y == ay) return true;  // a door that closed around the walker
    return t == 0 || (t == 2 && flagUp(before, after, 1)) || (t == 3 && flagUp(before, after, 2));
  };
  std::vector<int> dist(144, -1);
  std::queue<int> open;
  dist[ay * 12 + ax] = 0;
  open.push(ay * 12 + ax);
  while (!open.empty()) {
    const int c = open.front();
    open.pop();
    if (c == by * 12 + bx) return "";
    if (dist[c] == reach) continue;
    const int x = c % 12, y = c / 12;
    const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : next)
      if (n[0] >= 0 && n[0] < 12 && n[1] >= 0 && n[1] < 12 && dist[n[1] * 12 + n[0]] < 0 &&
          enterable(n[0], n[1])) {
        dist[n[1] * 12 + n[0]] = dist[c] + 1;
        open.push(n[1] * 12 + n[0]);
      }
  }
  return "maze walker crossed a wall or a closed door";
}

// The platform figure's box cannot pass a solid cell in a row it covers both
// before and after the pass (a rise over a cell takes longer than a pass).
std::string platformMove(const Figure& a, const Figure& b, const Snapshot& before, const Snapshot& after) {
  auto solid = [&](int col, int row) {
    const int t = levelCells[row * levelColumns + col];
    if (t == 2) return before.flags[1] && after.flags[1];
    if (t == 3) return before.flags[0] && after.flags[0];
    return t != 0 && t != 6 && t != 8;
  };
  const int firstRow = std::max(int(a.y / 24), int(b.y / 24));
  const int lastRow = std::min(int((a.y + 17) / 24), int((b.y + 17) / 24));
  const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  for (int row = firstRow; row <= lastRow && row < levelRows; ++row)
    for (int col = 0; col < levelColumns; ++col)
      // The box (x - 4 .. x + 1) wholly on one side of the cell before and on the other after.
      if (solid(col, row) && left + 1 < 24 * col && right - 4 >= 24 * (col + 1))
        return "platform figure passed through a solid cell";
  return "";
}

// The chaser creeps one unit an axis an update; the player moves 4 units a
// tick for each direction key held.
std::string bouncerMove(const Figure& a, const Figure& b, const Game& g, int ticks) {
  if (b.freeze == 48 && b.chaserX == 64 && b.chaserY == 48) return "";  // a catch reset both
  if (std::abs(b.chaserX - a.chaserX) > 1 || std::abs(b.chaserY - a.chaserY) > 1) return "chaser jumped";
  const int reach = 4 * ticks * directionEntries(g);
  if (std::abs(b.x - a.x) > reach || std::abs(b.y - a.y) > reach) return "bouncer player jumped";
  return "";
}

// Checks every figure's move over one pass of ticks; returns what is wrong, or "".
std::string badMove(const Snapshot& before, const Snapshot& after, int ticks) {
  for (size_t i = 0; i < before.figures.size() && i < after.figures.size(); ++i) {
    const Figure& a = before.figures[i];
    const Figure& b = after.figures[i];
    Game& g = *b.game;
    std::string wrong;
    if (dynamic_cast<BigGrid*>(&g)) wrong = bigGridMove(a, b, before, after);
    else if (dynamic_cast<SmallGrid*>(&g)) wrong = gridMove(a, b, smallGridCells);
    else if (dynamic_cast<SmallGrid2*>(&g)) wrong = gridMove(a, b, smallGrid2Cells);
    else if (dynamic_cast<RayCast1*>(&g)) wrong = mazeMove(a, b, g, ticks, before, after);
    else if (dynamic_cast<Platform*>(&g)) wrong = platformMove(a, b, before, after);
    else if (dynamic_cast<Bouncer*>(&g)) wrong = bouncerMove(a, b, g, ticks);
    if (!wrong.empty())
      return wrong + ": (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ") to (" +
             std::to_string(b.x) + ", " + std::to_string(b.y) + ") in " + std::to_string(ticks) + " ticks";
  }
  return "";
}

// Whether a walled figure stands within a short walk of a wall, where a long
// pass would carry it through if the game let it.
bool wallsClose() {
  for (Game* g : gameList) {
    if (auto* m = dynamic_cast<RayCast1*>(g)) {
      const int x = int(m->posX), y = int(m->posY);
      const double fx = m->posX - x, fy = m->posY - y;
      auto walled = [](int cx, int cy) { return mazeCells[cy * 12 + cx] != 0; };
      if ((fx < 0.3 && walled(x - 1, y)) || (fx > 0.7 && walled(x + 1, y)) ||
          (fy < 0.3 && walled(x, y - 1)) || (fy > 0.7 && walled(x, y + 1)))
        return true;
    } else if (auto* p = dynamic_cast<Platform*>(g)) {
      for (float y : {p->posY, p->posY + 17})
        for (float x : {p->posX - 16, p->posX + 13}) {
          const int col = int(x / 24), row = int(y / 24);
          if (col >= 0 && col < levelColumns && row >= 0 && row < levelRows &&
              Platform::isSolid(levelCells[row * levelColumns + col]))
            return true;
        }
    }
  }
  return false;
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
  int pauses = 0;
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
        // Now and then P: a pause of a few dozen passes, which nothing may move through.
        const bool wasPaused = clock.paused;
        if (random() % (wasPaused ? 40 : 1500) == 0) {
          headless::pushKey(now, true, keyP);
          headless::pushKey(now, false, keyP);
          pauses += !wasPaused;
        }
        const int swapsBefore = headless::swapCount();
        // Next to a wall, a hitch of 225 ms to a second, often.
        uint32_t stall = random() % 50 == 0 ? random() % 3000 : random() % 40;
        if (random() % 3 == 0 && wallsClose()) stall = 225 + random() % 776;
        headless::advance(stall);
        const uint32_t before = headless::now();
        const int32_t ticksBefore = tickCount;
        const Snapshot was = snapshot();
        mainLoopPass(clock);
        elapsedMs += stall + (headless::now() - before);
        const std::string wrong = misplacedFigure();
        ASSERT_EQ(wrong, "") << "seed " << seed << " at " << elapsedMs << " ms";
        const std::string moved = badMove(was, snapshot(), tickCount - ticksBefore);
        ASSERT_EQ(moved, "") << "seed " << seed << " at " << elapsedMs << " ms";
        if (wasPaused && clock.paused) {
          ASSERT_EQ(tickCount, ticksBefore) << "seed " << seed << " at " << elapsedMs << " ms";
          ASSERT_EQ(headless::swapCount(), swapsBefore) << "seed " << seed << " at " << elapsedMs << " ms";
        }
        ASSERT_EQ(paletteMisses, 0) << "seed " << seed;
        ASSERT_GE(gameCount, 0);
        ASSERT_LE(gameCount, endBegunGameCount);
        ASSERT_LE(musicLevel, 19);
      }
    } catch (const Ended& e) {
      ASSERT_EQ(e.status, 0);
    }
    onProcessEnd = nullptr;
    closeAudio();
  }
  EXPECT_GT(pauses, 0) << "seed " << seed;
}

}  // namespace

class Soak : public ::testing::TestWithParam<unsigned> {};

TEST_P(Soak, RandomPlayKeepsEveryInvariant) { soak(GetParam(), 30); }

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Range(1u, 9u));
