// Layout.h -- where each game's viewport goes, how viewports glide there, and
// the factory that adds games.
#pragma once

#include "core/Rect.h"

class Game;

// GameKind: the factory's index of each class.
enum GameKind : int {
  kindBigGrid = 0, kindSmallGrid = 1, kindSmallGrid2 = 2, kindRayCast1 = 3, kindPlatform = 4,
  kindBouncer = 5, kindWeird = 6, kindTetris = 7, kindFace = 8,
};

// LayoutTable[n - 1][i]: the place of the game at list position i when n games run.
extern const Rect LayoutTable[9][9];

// Creates a game of kind, appends it to gameList with viewport (x0, y0, x1, y1),
// sets gameCount, plays the arrival sound (not for kind 0) and re-targets every
// viewport. A request beyond nine games is ignored.
void GameFactory(int kind, int x0, int y0, int x1, int y1);

// Every game's targetViewport from the LayoutTable row for the current count.
void retargetAll();

// Moves game's viewport one step (7 %) toward its targetViewport.
void glide(Game& game);
