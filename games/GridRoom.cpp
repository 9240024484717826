// GridRoom.cpp -- the rules of the small grid rooms: steps, nudges, the button and the picture.
// SPDX-License-Identifier: MIT
#include "games/GridRoom.h"

#include "audio/Audio.h"
#include "core/Game.h"
#include "core/Keys.h"
#include "games/Slide.h"
#include "gfx/TileBlitter.h"

namespace {

constexpr int32_t stepCooldown = 14;  // ticks from one step's start to the next
constexpr int32_t buttonCheckBelow = 8;  // the button reacts once the slide is nearly over
constexpr int32_t slidePerTick = 2;
constexpr int32_t nudge = 2;  // lean toward a wall, pixels

int32_t cellType(const GridRoom& room, int x, int y) { return room.cells[x + gridRoomColumns * y]; }

// A step may go anywhere inside the table that is not a wall.
bool canEnter(const GridRoom& room, int x, int y) {
  if (x < 0 || x >= gridRoomColumns || y < 0 || y >= gridRoomRows) return false;
  return cellType(room, x, y) != gridWall;
}

// The figure's column as a fraction of the picture width, for panning.
float columnPan(const Game& game, int32_t cellX) { return game.panAt(cellX / 8.0); }

void playAt(const Game& game, const GridSound& sound, int32_t cellX) {
  playGameSound(sound.sampleId, sound.volume, columnPan(game, cellX));
}

}  // namespace

void updateGridRoom(Game& game, const GridRoom& room, GridFigure& f, int ticks) {
  bool held = *room.buttonHeld;
  for (int t = 0; t < ticks; ++t) {
    if (f.moveCooldown > 0) --f.moveCooldown;
    if (f.moveCooldown < buttonCheckBelow) {
      if (cellType(room, f.cellX, f.cellY) == gridButton) {
        if (!held) playAt(game, room.press, f.cellX);
        held = true;
      } else {
        if (held) playAt(game, room.release, f.cellX);
        held = false;
      }
    }
    f.offsetX = towardZero(f.offsetX, slidePerTick);
    f.offsetY = towardZero(f.offsetY, slidePerTick);
  }
  *room.buttonHeld = held;

  // The newest direction key that can move wins; blocked keys only nudge,
  // and among those the oldest one decides the nudge.
  bool canMove = false, bumped = false;
  int moveX = 0, moveY = 0, bumpX = 0, bumpY = 0;
  for (auto key = game.heldKeys.rbegin(); key != game.heldKeys.rend(); ++key) {
    int dx, dy;
    if (!keyDirection(*key, dx, dy)) continue;
    if (canEnter(room, f.cellX + dx, f.cellY + dy)) {
      canMove = true;
      moveX = dx;
      moveY = dy;
      break;
    }
    bumped = true;
    bumpX = dx;
    bumpY = dy;
  }
  if (f.moveCooldown != 0) return;
  if (canMove) {
    f.cellX += moveX;
    f.cellY += moveY;
    // The sprite starts on the old cell and slides into the new one.
    f.offsetX = -room.cellSize * moveX;
    f.offsetY = -room.cellSize * moveY;
    f.moveCooldown = stepCooldown;
    playAt(game, room.step, f.cellX);
  } else if (bumped) {
    f.offsetX = nudge * bumpX;
    f.offsetY = nudge * bumpY;
  }
}

void drawGridRoom(Game& game, const GridRoom& room, const GridFigure& f) {
  const int size = room.cellSize;
  const int half = size / 2;
  for (int x = 0; x < gridRoomColumns; ++x) {
    for (int y = 0; y < gridRoomRows; ++y) {
      int tile = -1, frameRow = 0;
      switch (cellType(room, x, y)) {
        case gridFloor: tile = room.floorTile; break;
        case gridWall: tile = room.wallTile; break;
        case gridButton:
          tile = room.buttonTile;
          frameRow = *room.buttonHeld ? 1 : 0;
          break;
        case gridStartPad: tile = room.padTile; break;
        default: break;  // outside the room: nothing
      }
      if (tile >= 0) drawTile(tile, &game, frameRow, 0, size * x + half, size * y + half, 4);
    }
  }
  drawTile(room.figureTile, &game, 0, 0, size * f.cellX + half + f.offsetX,
           size * f.cellY + half + f.offsetY, 4);
  game.endDissolve();
  game.Game::draw();
}

GameProbe probeGridRoom(const GridRoom& room, GridFigure& figure) {
  GameProbe p;
  p.numbers = {{"moveCooldown", figure.moveCooldown}};
  p.figures = {{"room figure", double(figure.cellX), double(figure.cellY), 0}};
  p.map = {room.cells, gridRoomColumns, gridRoomRows, 1, 1.0};
  return p;
}
