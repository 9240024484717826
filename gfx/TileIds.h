// TileIds.h -- the 30 tiles of the game, by their index in dat/tileset. The art
// SPDX-License-Identifier: MIT
// of each is in assets/tiles/ (its README says which file holds which tile).
#pragma once

enum TileId : int {
  tileBigGridWall = 0,
  tileBigGridWallEdges = 1,      // frame row m - 1: the rim for wall edge mask m
  tileBigGridPlayer = 2,
  tileBigGridTerminal = 3,       // row 0 ready, row 1 used; six frames each
  tileBigGridDoorA = 4,          // row 0 open, row 1 closed
  tileSmallGridWall = 5,
  tileSmallGridButton = 6,       // row 0 up, row 1 held down
  tileSmallGridFigure = 7,
  tileSmallGrid2Wall = 8,
  tileSmallGrid2Figure = 9,      // also Bouncer's player
  tileSmallGrid2Button = 10,     // row 0 up, row 1 held down
  tileBigGridDoorB = 11,         // row 0 open, row 1 closed
  tileTitle = 12,                // row 0 the name, row 1 the keys
  tileSmallGridFloor = 13,
  tileSmallGrid2Floor = 14,
  tileMazeWall = 15,             // row 1 the second light
  tileMazeDoor1 = 16,            // the door of SmallGrid2's button
  tileMazeDoor2 = 17,            // the door of Platform's button
  tileMazeTerminal = 18,         // row 0 ready, row 1 fired
  tileFace = 19,                 // column 0 neutral, 3 to 5 the looks
  tileBigGridStartPad = 20,
  tileSmallGridStartPad = 21,
  tileSmallGrid2StartPad = 22,
  tileTitleBreakup = 23,         // eight frames of the title breaking up
  tileBouncerChaser = 24,        // two steps of its legs
  tileTetrisBlock = 25,          // frame row c - 1 for cell value c
  tilePlatformFigure = 26,
  tilePlatformLevel = 27,        // frame row by cell: air, wall, bridges, button, start
  tileEndPicture = 28,           // eight columns, one picked at random every draw
  tilePause = 29,                // the card shown while the run is paused
};

constexpr int tileCount = 30;
