// GameFactory.h -- adds a game of a kind to the running games.
// SPDX-License-Identifier: MIT
#pragma once

#include "core/GameTable.h"

// Creates a game of kind (from gameTable), sets its kind, appends it to
// gameList with viewport (x0, y0, x1, y1), sets gameCount, plays the arrival
// sound (not for kind 0) and re-targets every viewport. A request beyond nine
// games, or for a kind outside the table, is ignored.
void GameFactory(int kind, int x0, int y0, int x1, int y1);
