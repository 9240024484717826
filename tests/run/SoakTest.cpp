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
#include "core/Game.h"
#include "core/GameTable.h"
#include "platform/HeadlessPlatform.h"

namespace {

struct Ended {
  int status;
};
[[noreturn]] void throwEnded(int status) { throw Ended{status}; }

// Where each figure may stand, by the name its game's probe gives it: the
// box its place stays in (inclusive, in the figure's units) and the cells of
// the map it may never stand in (a figure with a map never stands outside it).
struct Limits {
  const char* figure;
  double xLo, xHi, yLo, yHi;
  std::vector<int32_t> forbidden;
  const char* wrong;
};
const Limits limits[] = {
    {"big grid walker", 0, 5, 0, 4, {1, 2}, "big grid walker in a wall or outside its map"},  // walls, terminals
    {"room figure", 0, 7, 0, 5, {1, -1}, "room figure off its floor"},      // walls, behind the walls
    {"maze walker", 0, 12, 0, 12, {1, 4}, "maze walker in a wall or outside"},  // walls, terminals
    {"platform figure", 24, 216, 24, 191.9, {}, "platform figure outside its level"},
    {"bouncer player", 4, 248, 12, 180, {}, "bouncer player outside its limits"},
    {"chaser", 8, 244, 16, 176, {}, "chaser outside its limits"},
    {"falling block", 0, 7, 0, 5, {}, "falling block off the board"},
};

// Checks every figure against its limits and its map; returns what is wrong, or "".
std::string misplacedFigure() {
  if (gameList.size() > 9) return "more than nine games";
  for (Game* g : gameList) {
    const GameProbe p = g->probe();
    for (const ProbeFigure& f : p.figures)
      for (const Limits& l : limits) {
        if (std::string(f.name) != l.figure) continue;
        if (!(f.x >= l.xLo && f.x <= l.xHi && f.y >= l.yLo && f.y <= l.yHi)) return l.wrong;
        if (!p.map.cells) continue;
        const int32_t t = p.map.under(f.x, f.y, f.level);
        if (t == ProbeMap::outside || std::count(l.forbidden.begin(), l.forbidden.end(), t)) return l.wrong;
      }
  }
  return "";
}

// Every game's probe after a pass, with the button flags of that moment.
struct Snapshot {
  bool flags[3];
  std::vector<GameProbe> games;  // in GameList order
};

Snapshot snapshot() {
  Snapshot s{{button0Held, button1Held, button2Held}, {}};
  for (Game* g : gameList) s.games.push_back(g->probe());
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

// What one figure's move over a pass is checked with.
struct Move {
  const ProbeFigure& a;  // before
  const ProbeFigure& b;  // after
  const GameProbe& before;
  const GameProbe& after;
  const Game& game;
  int ticks;
  const Snapshot& was;
  const Snapshot& is;
};

// A room figure moves at most one step a pass, into a cell it may enter
// (a wall is 1, behind the walls -1).
std::string roomMove(const Move& m) {
  const int ax = int(m.a.x), ay = int(m.a.y), bx = int(m.b.x), by = int(m.b.y);
  if (ax == bx && ay == by) return "";
  if (std::abs(bx - ax) + std::abs(by - ay) != 1) return "room figure skipped a cell";
  const int32_t t = m.after.map.at(bx, by);
  if (t == 1 || t < 0) return "room figure stepped into a wall";
  return "";
}

// The grid walker takes the stairs (off the bottom row one level down, off the
// top one level up) and takes at most one step an update after that; never
// into a wall (1) or a terminal (2), nor through door 3 while button0 is
// down or door 4 while button1 is.
std::string bigGridMove(const Move& m) {
  struct Cell { int level, x, y; };
  const ProbeFigure &a = m.a, &b = m.b;
  const int rows = m.after.map.rows;  // 5: rows 0 and 4 are the stairs
  std::vector<Cell> from = {{a.level, int(a.x), int(a.y)}};
  if (int(a.y) == 0) from.push_back({a.level + 1, int(a.x), rows - 2});
  if (int(a.y) == rows - 1) from.push_back({a.level - 1, int(a.x), 1});
  const int bx = int(b.x), by = int(b.y);
  for (const Cell& c : from) {
    if (c.level != b.level) continue;
    if (c.x == bx && c.y == by) return "";
    if (std::abs(bx - c.x) + std::abs(by - c.y) != 1) continue;
    const int32_t t = m.after.map.at(bx, by, b.level);
    if (t == 1 || t == 2) return "big grid walker stepped into a wall";
    if ((t == 3 && !flagUp(m.was, m.is, 0)) || (t == 4 && !flagUp(m.was, m.is, 1)))
      return "big grid walker stepped through a closed door";
    return "";
  }
  return "big grid walker skipped a cell";
}

// The maze walker crosses at most so many cell edges in a pass: each walking
// entry moves at most 0.12 of a cell a tick along a fixed heading. It enters
// floor (0), door 2 while button1 is up and door 3 while button2 is.
std::string mazeMove(const Move& m) {
  const ProbeMap& map = m.after.map;
  const int ax = int(m.a.x), ay = int(m.a.y), bx = int(m.b.x), by = int(m.b.y);
  if (ax == bx && ay == by) return "";
  const int reach = walkEntries(m.game) * (int(std::ceil(0.17 * m.ticks)) + 2);
  auto enterable = [&](int x, int y) {
    const int32_t t = map.at(x, y);
    if (x == ax && y == ay) return true;  // a door that closed around the walker
    return t == 0 || (t == 2 && flagUp(m.was, m.is, 1)) || (t == 3 && flagUp(m.was, m.is, 2));
  };
  const int side = map.columns;
  std::vector<int> dist(static_cast<size_t>(side * map.rows), -1);
  std::queue<int> open;
  dist[ay * side + ax] = 0;
  open.push(ay * side + ax);
  while (!open.empty()) {
    const int c = open.front();
    open.pop();
    if (c == by * side + bx) return "";
    if (dist[c] == reach) continue;
    const int x = c % side, y = c / side;
    const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : next)
      if (map.at(n[0], n[1]) != ProbeMap::outside && dist[n[1] * side + n[0]] < 0 && enterable(n[0], n[1])) {
        dist[n[1] * side + n[0]] = dist[c] + 1;
        open.push(n[1] * side + n[0]);
      }
  }
  return "maze walker crossed a wall or a closed door";
}

// Whether a platform level cell stops the figure when the flags are flags:
// air (0), the button (6) and the start (8) never do, bridge 2 does while
// button1 is held, bridge 3 while button0 is held, anything else always.
bool platformSolid(int32_t t, bool button0, bool button1) {
  if (t == 2) return button1;
  if (t == 3) return button0;
  return t != 0 && t != 6 && t != 8;
}

// The platform figure's box cannot pass a solid cell in a row it covers both
// before and after the pass (a rise over a cell takes longer than a pass).
std::string platformMove(const Move& m) {
  const ProbeMap& map = m.after.map;
  const double cell = map.cellSize;  // 24 pixels
  const ProbeFigure &a = m.a, &b = m.b;
  auto solid = [&](int col, int row) {
    const int32_t t = map.at(col, row);
    return platformSolid(t, m.was.flags[0] && m.is.flags[0], m.was.flags[1] && m.is.flags[1]);
  };
  const int firstRow = std::max(int(a.y / cell), int(b.y / cell));
  const int lastRow = std::min(int((a.y + 17) / cell), int((b.y + 17) / cell));
  const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  for (int row = firstRow; row <= lastRow && row < map.rows; ++row)
    for (int col = 0; col < map.columns; ++col)
      // The box (x - 4 .. x + 1) wholly on one side of the cell before and on the other after.
      if (solid(col, row) && left + 1 < cell * col && right - 4 >= cell * (col + 1))
        return "platform figure passed through a solid cell";
  return "";
}

// A catch puts the player and the chaser back at their starts and freezes
// the game for 48 ticks.
bool caught(const GameProbe& after) {
  const ProbeFigure* chaser = after.figure("chaser");
  const ProbeNumber* freeze = after.number("freezeTimer");
  return chaser && freeze && freeze->value == 48 && chaser->x == 64 && chaser->y == 48;
}

// The chaser creeps one unit an axis an update.
std::string chaserMove(const Move& m) {
  if (caught(m.after)) return "";
  if (std::abs(m.b.x - m.a.x) > 1 || std::abs(m.b.y - m.a.y) > 1) return "chaser jumped";
  return "";
}

// The player moves 4 units a tick for each direction key held.
std::string bouncerMove(const Move& m) {
  if (caught(m.after)) return "";
  const int reach = 4 * m.ticks * directionEntries(m.game);
  if (std::abs(m.b.x - m.a.x) > reach || std::abs(m.b.y - m.a.y) > reach) return "bouncer player jumped";
  return "";
}

struct MoveRule {
  const char* figure;
  std::string (*check)(const Move&);
};
const MoveRule moveRules[] = {
    {"big grid walker", bigGridMove}, {"room figure", roomMove}, {"maze walker", mazeMove},
    {"platform figure", platformMove}, {"bouncer player", bouncerMove}, {"chaser", chaserMove},
};

// Checks every figure's move over one pass of ticks; returns what is wrong, or "".
std::string badMove(const Snapshot& was, const Snapshot& is, int ticks) {
  for (size_t i = 0; i < was.games.size() && i < is.games.size(); ++i) {
    const GameProbe &before = was.games[i], &after = is.games[i];
    for (size_t f = 0; f < before.figures.size() && f < after.figures.size(); ++f) {
      const ProbeFigure &a = before.figures[f], &b = after.figures[f];
      for (const MoveRule& rule : moveRules) {
        if (std::string(b.name) != rule.figure) continue;
        const std::string wrong = rule.check(Move{a, b, before, after, *gameList[i], ticks, was, is});
        if (!wrong.empty())
          return wrong + ": (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ") to (" +
                 std::to_string(b.x) + ", " + std::to_string(b.y) + ") in " + std::to_string(ticks) + " ticks";
      }
    }
  }
  return "";
}

// Whether a walled figure stands within a short walk of a wall, where a long
// pass would carry it through if the game let it.
bool wallsClose() {
  for (Game* g : gameList) {
    const GameProbe p = g->probe();
    if (const ProbeFigure* m = p.figure("maze walker")) {
      const int x = int(m->x), y = int(m->y);
      const double fx = m->x - x, fy = m->y - y;
      auto walled = [&](int cx, int cy) { return p.map.at(cx, cy) != 0; };
      if ((fx < 0.3 && walled(x - 1, y)) || (fx > 0.7 && walled(x + 1, y)) ||
          (fy < 0.3 && walled(x, y - 1)) || (fy > 0.7 && walled(x, y + 1)))
        return true;
    } else if (const ProbeFigure* f = p.figure("platform figure")) {
      for (double y : {f->y, f->y + 17})
        for (double x : {f->x - 16, f->x + 13}) {
          const int32_t t = p.map.under(x, y);
          if (t != ProbeMap::outside && platformSolid(t, button0Held, button1Held)) return true;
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
        for (int kind = 0; kind < gameKindCount; ++kind)
          if (kind != gameList[0]->kind) GameFactory(kind, 0, 0, 512, 384);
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
