// Layout.h -- where each game's viewport goes and how viewports glide there.
// SPDX-License-Identifier: MIT
#pragma once

#include "core/Rect.h"

class Game;

// LayoutTable[n - 1][i]: the place of the game at list position i when n games run.
extern const Rect LayoutTable[9][9];

// Every game's targetViewport from the LayoutTable row for the current count.
void retargetAll();

// Moves game's viewport one step (7 %) toward its targetViewport.
void glide(Game& game);
