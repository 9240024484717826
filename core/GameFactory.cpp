// GameFactory.cpp -- making a game from the table and giving it its place.
// SPDX-License-Identifier: MIT
#include "core/GameFactory.h"

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/Game.h"
#include "core/Layout.h"

void GameFactory(int kind, int x0, int y0, int x1, int y1) {
  // The layout and the shuffle cover nine games; the run never asks for more.
  if (static_cast<int>(gameList.size()) >= maxGames) return;
  if (kind < 0 || kind >= gameKindCount) return;
  Game* game = gameTable[kind].make();
  game->kind = kind;
  gameList.push_back(game);
  gameCount = static_cast<int32_t>(gameList.size());
  game->viewport = Rect{x0, y0, x1, y1};
  if (kind > 0) playGameSound(sampleTerminal, 0.25f, static_cast<float>((x0 + x1) / 2048.0 - 0.5));
  retargetAll();
}
