// FrameBench.cpp -- what a frame costs: each game's draw alone, and one whole
// SPDX-License-Identifier: MIT
// main-loop pass with nine games on the headless seam (no GL upload there, so
// the pass measures updates, glides, the Director, draws and palette conversion).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "core/CoreState.h"
#include "core/Director.h"
#include "core/Game.h"
#include "core/GameFactory.h"
#include "core/Keys.h"
#include "core/Layout.h"
#include "core/GameTable.h"
#include "gfx/TileIds.h"
#include "gfx/Tileset.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Seam.h"

namespace {

constexpr double tickSeconds = 0.025;

// Sizes and frame counts of the tiles the games draw, by tile index.
struct TileShape {
  int size, rows, columns;
};
constexpr TileShape tileShapes[tileCount] = {
    {64, 1, 1}, {64, 15, 1}, {64, 1, 1}, {64, 2, 6}, {64, 2, 1}, {16, 1, 1}, {16, 2, 1},
    {16, 1, 1}, {8, 1, 1},   {8, 1, 1},  {8, 2, 1},  {64, 2, 1}, {64, 2, 1}, {16, 1, 1},
    {8, 1, 1},  {16, 2, 2},  {16, 2, 2}, {16, 2, 2}, {16, 2, 2}, {32, 1, 6}, {64, 1, 1},
    {16, 1, 1}, {8, 1, 1},   {64, 8, 1}, {8, 1, 2},  {8, 4, 1},  {24, 1, 1}, {24, 9, 1},
    {64, 1, 8},  {128, 1, 1},
};

// Tiles of the right sizes with a mix of transparent (0), black (16) and
// coloured elements, for when the build has no generated tileset.
std::vector<Tile> syntheticTileset() {
  std::vector<Tile> tiles;
  for (const TileShape& s : tileShapes) {
    Tile t;
    t.size = s.size;
    t.frameRows = s.rows;
    t.frameColumns = s.columns;
    t.data.resize(static_cast<size_t>(s.size) * s.size * s.rows * s.columns);
    for (size_t k = 0; k < t.data.size(); ++k) t.data[k] = static_cast<uint8_t>((k * 7 + k / 5) % 17);
    tiles.push_back(std::move(t));
  }
  return tiles;
}

bool tilesFromFile = false;

// The generated tileset beside the executable when there is one, else
// synthetic tiles; read once.
const std::vector<Tile>& benchTileset() {
  static const std::vector<Tile> tiles = [] {
    if (loadTileset() && Tileset.size() >= static_cast<size_t>(tileCount)) {
      tilesFromFile = true;
      return Tileset;
    }
    return syntheticTileset();
  }();
  return tiles;
}

const char* tilesNote() { return tilesFromFile ? " (dat/tileset)" : " (synthetic tiles)"; }

// A fresh world: no games, the core counters and flags at their start values,
// the headless seam and the audio state reset, the bench tileset in place.
void resetCore() {
  resetCoreState();
  screenWidth = 1024;
  screenHeight = 768;
  headless::reset();
  resetAudioState();
  gameCount = 0;
  musicLevel = 0;
  Tileset = benchTileset();
}

// Sets the named number in every game that has one.
void setInEveryGame(const char* name, double value) {
  for (Game* g : gameList) {
    const GameProbe p = g->probe();
    if (const ProbeNumber* n = p.number(name)) n->set(value);
  }
}

// Every kind of the table up to nine, each gliding in from its own corner or
// edge so that the glides have work to do. By the time nine games are up the
// opening title has long ended, so it is skipped here (BM_GameDraw/0
// measures the first game with its title).
void addAllGames() {
  const int from[][4] = {{32, 64, 992, 704}, {400, 300, 600, 450}, {0, 0, 0, 0},
                         {1024, 768, 1024, 768}, {512, 384, 512, 384}, {0, 768, 0, 768}};
  for (int kind = 0; kind < gameKindCount; ++kind) {
    const int* f = from[kind < 1 ? 0 : 1 + kind % 5];
    GameFactory(kind, f[0], f[1], f[2], f[3]);
  }
  setInEveryGame("introTimer", 0);
}

void BM_GameDraw(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  resetCore();
  GameFactory(kind, 0, 0, 1024, 768);
  if (gameList.empty()) {
    state.SkipWithError("the factory made no game");
    return;
  }
  Game* game = gameList.back();
  game->viewport = game->targetViewport;
  for (auto _ : state) {
    platformClearScreen();  // the seam keeps one frame's quads, not every iteration's
    game->draw();
    ++tickCount;  // the animated games change their picture
  }
  state.SetLabel(std::string(gameTable[kind].name) + tilesNote());
  resetCore();
}
BENCHMARK(BM_GameDraw)->DenseRange(0, gameKindCount - 1);

// One main-loop pass of one tick with nine games: every update and glide, the
// Director, the audio hand-off, every draw. With range(0) = 1 all games hold
// Right and Up, so the moving games move; with range(0) = 2 the dodging game
// stays frozen under its noise (its "freezeTimer" held at the start of a
// freeze), the dearest picture of all. "of_tick" is the pass's
// share of one 25 ms tick (0.01 is 1 %).
void BM_NineGamePassHeadless(benchmark::State& state) {
  resetCore();
  addAllGames();
  if (gameList.size() != static_cast<size_t>(maxGames)) {
    state.SkipWithError("fewer than nine games");
    return;
  }
  if (state.range(0) == 1)
    for (Game* g : gameList) {
      g->keyDown(keyArrowRight);
      g->keyDown(keyArrowUp);
    }
  std::vector<ProbeNumber> freezes;  // found once: a probe is not free
  if (state.range(0) == 2)
    for (Game* g : gameList) {
      const GameProbe p = g->probe();
      if (const ProbeNumber* n = p.number("freezeTimer")) freezes.push_back(*n);
    }
  for (auto _ : state) {
    for (const ProbeNumber& n : freezes) n.set(48);  // the start of a freeze: the densest noise
    for (size_t i = 0; i < gameList.size(); ++i) {
      gameList[i]->update(1);
      glide(*gameList[i]);
    }
    directorPass(1);
    // Hold the timeline among the shuffles (steps 6 to 9) so that a long
    // benchmark keeps measuring a run in progress, not the finished end picture.
    if (timelineStep > 9) timelineStep = 6;
    tickCount += 1;
    syncAudio();
    platformClearScreen();
    for (size_t i = 0; i < gameList.size(); ++i) gameList[i]->draw();
    platformSwapBuffers();
  }
  static const char* const labels[] = {"idle", "keys held", "frozen under noise"};
  state.SetLabel(labels[state.range(0)] + std::string(tilesNote()));
  state.counters["of_tick"] = benchmark::Counter(
      tickSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  resetCore();
}
BENCHMARK(BM_NineGamePassHeadless)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
