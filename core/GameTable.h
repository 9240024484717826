// GameTable.h -- the kinds of game and the table that makes them. The table
// SPDX-License-Identifier: MIT
// itself is defined with the games (games/GameTable.cpp), so the core reaches
// every game through this declaration alone.
//
// A new game gets the next kind here and its row in gameTable.
#pragma once

class Game;

// GameKind: a game's row in gameTable.
enum GameKind : int {
  kindBigGrid = 0, kindSmallGrid = 1, kindSmallGrid2 = 2, kindRayCast1 = 3, kindPlatform = 4,
  kindBouncer = 5, kindWeird = 6, kindTetris = 7, kindFace = 8,
};
constexpr int gameKindCount = 9;

struct GameEntry {
  GameKind kind;
  const char* name;  // the class's name, for pictures and reports
  Game* (*make)();   // a new game of this kind, not yet placed or listed
};

// Row k describes kind k.
extern const GameEntry gameTable[gameKindCount];
