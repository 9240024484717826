// Game.h -- the base class of the nine mini-games: framebuffer, texture,
// SPDX-License-Identifier: MIT
// viewport and the keys being held.
//
// A game paints Palette indices into pixels (column-major, y upward: pixel
// (x, y) is pixels[x * textureSize() + y]) and ends its draw with Game::draw,
// which converts the picture to RGB, uploads it and shows it in the viewport.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "core/Rect.h"
#include "gfx/Palette.h"

// A number of a game's state, by name: its value when the probe was taken,
// and the way back to the field it came from, for the few that tools set
// (the title to skip, a freeze to hold).
class ProbeNumber {
 public:
  ProbeNumber(const char* name, int32_t& field) : name(name), value(field), int_(&field) {}
  ProbeNumber(const char* name, float& field) : name(name), value(field), float_(&field) {}
  // Writes the field (rounded toward zero for an integer one).
  void set(double v) const;

  const char* name;
  double value;

 private:
  int32_t* int_ = nullptr;
  float* float_ = nullptr;
};

// Something that moves in a game: where it stood when the probe was taken,
// in the units of the game's map (cells, maze units, pixels or quarter pixels).
struct ProbeFigure {
  const char* name;
  double x, y;
  int level;  // the map level it is on, 0 for a map of one level
};

// The map a game's figures walk on, if it has one: cell (column, row) of
// level is cells[column + columns (row + rows level)], row 0 at the bottom;
// a cell covers cellSize figure units each way.
struct ProbeMap {
  static constexpr int32_t outside = INT32_MIN;  // at() beyond the map's edges
  const int32_t* cells = nullptr;
  int columns = 0, rows = 0, levels = 0;
  double cellSize = 1.0;
  int32_t at(int column, int row, int level = 0) const;
  // The cell holding point (x, y) of level, in figure units.
  int32_t under(double x, double y, int level = 0) const;
};

// What the run driver, the soak and the benchmarks read of a game without
// knowing its class: named numbers, figures and the map.
struct GameProbe {
  std::vector<ProbeNumber> numbers;
  std::vector<ProbeFigure> figures;
  ProbeMap map;
  // The number or figure of that name, or null.
  const ProbeNumber* number(const char* name) const;
  const ProbeFigure* figure(const char* name) const;
};

class Game {
 public:
  Game();
  virtual ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  virtual void draw();            // present pixels; subclasses paint first
  virtual void update(int ticks); // advance by 1..32 ticks of 25 ms
  virtual void keyDown(int key);  // append key to heldKeys
  virtual void keyUp(int key);    // remove every entry equal to key
  virtual int width();            // picture width in pixels (256)
  virtual int height();           // picture height in pixels (192)
  virtual int textureSize();      // framebuffer stride and texture side (256)
  virtual GameProbe probe();      // its numbers, figures and map; none here

  // Stereo pan of the point at a horizontal fraction of this game's viewport:
  // -0.5 at the left edge of the display, 0.5 at the right edge.
  float panAt(double fraction) const;

  // Clears the picture rows that the end of a run has dissolved so far:
  // pixel (x, y) inside width() x height() goes black when (33 y) mod 64 < endPhase.
  void endDissolve();

  std::list<int> heldKeys;  // key codes held now, oldest first
  Rect viewport;            // where the game is drawn now
  Rect targetViewport;      // where the viewport glides to
  uint8_t* pixels;          // 65 536 bytes of Palette indices
  uint8_t* rgbPixels;       // 196 608 bytes, the RGB texture image
  uint8_t* shownPixels;     // 65 536 bytes: the indices rgbPixels shows now
  unsigned texture;         // the texture name
  int kind = -1;            // its GameKind (GameTable.h), set by GameFactory; else -1
};

// Framebuffer and staging sizes shared by every game.
constexpr int framebufferBytes = 65536;
constexpr int rgbBytes = 256 * 256 * 3;
