// GameTable.h -- the kinds of game and the table that makes them. The table
// SPDX-License-Identifier: MIT
// itself is defined with the games (games/GameTable.cpp), so the core reaches
// every game through this declaration alone.
//
// A new game gets the next kind here (before gameKindCount) and its row in
// gameTable; nothing else lists the kinds.
#pragma once

class Game;

// GameKind: a game's row in gameTable. The run names the kinds it spawns
// (start-up, the terminals, the Director); the rest walks the table.
enum GameKind : int {
  kindBigGrid, kindSmallGrid, kindSmallGrid2, kindRayCast1, kindPlatform,
  kindBouncer, kindWeird, kindTetris, kindFace,
  gameKindCount  // how many kinds there are
};

struct GameEntry {
  GameKind kind;
  const char* name;  // the kind's name (its class's), for pictures, traces and reports
  Game* (*make)();   // a new game of this kind, not yet placed or listed
};

// Row k describes kind k.
extern const GameEntry gameTable[gameKindCount];
