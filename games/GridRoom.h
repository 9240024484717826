// GridRoom.h -- the walking, button and drawing rules shared by the two small
// SPDX-License-Identifier: MIT
// grid rooms (SmallGrid and SmallGrid2), which differ only in the values here.
#pragma once

#include <cstdint>

class Game;
struct GameProbe;

constexpr int gridRoomColumns = 8;
constexpr int gridRoomRows = 6;

// Cell types of a room table.
constexpr int32_t gridOutside = -1;  // behind the walls, never reached or drawn
constexpr int32_t gridFloor = 0;
constexpr int32_t gridWall = 1;
constexpr int32_t gridButton = 2;
constexpr int32_t gridStartPad = 3;

// Sound played through playGameSound, panned at the figure's column.
struct GridSound {
  int sampleId;
  float volume;
};

// Everything that tells one room apart from the other.
struct GridRoom {
  const int32_t* cells;  // 8 x 6 cell types, cell (x, y) at x + 8 y, row 0 at the bottom
  int cellSize;          // side of a cell in pixels; the sprite slides 2 pixels a tick
  bool* buttonHeld;      // the shared flag this room alone writes
  GridSound press;       // the figure has arrived on the button
  GridSound release;     // the figure has left it
  GridSound step;        // a step has begun
  int floorTile, wallTile, buttonTile, padTile, figureTile;
};

// The figure: its cell, the ticks until its next step may start, and the
// offset of its sprite from the cell centre in pixels.
struct GridFigure {
  int32_t cellX;
  int32_t cellY;
  int32_t moveCooldown;
  int32_t offsetX;
  int32_t offsetY;
};

// Advances the room by ticks (1..32): per tick the cooldown, the button and
// the slide, then one step decision from the held keys.
void updateGridRoom(Game& game, const GridRoom& room, GridFigure& figure, int ticks);

// Paints the cells and the figure, dissolves the picture at the end of a run
// and presents it.
void drawGridRoom(Game& game, const GridRoom& room, const GridFigure& figure);

// The room's probe: the figure's step cooldown (which may be written back), its
// cell, and the room's cells as the map.
GameProbe probeGridRoom(const GridRoom& room, GridFigure& figure);
