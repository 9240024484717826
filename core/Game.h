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

#include "core/Rect.h"
#include "gfx/Palette.h"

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
