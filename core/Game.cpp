// Game.cpp -- the base class's buffers, presentation and held keys.
// SPDX-License-Identifier: MIT
#include "core/Game.h"

#include <cmath>
#include <cstring>

#include "core/CoreState.h"
#include "gfx/PaletteConvert.h"
#include "platform/Seam.h"

// Turns the palette indices a subclass paints into the RGB image shown in its viewport, and looks
// up named values in a game's probe. A subclass paints pixels, may black out rows with
// endDissolve, then calls draw, which converts what differs from shownPixels, presents the result
// and clears pixels. The conversion relies on shownPixels and rgbPixels describing the same
// picture, so both start as zeros.
Game::Game()
    : pixels(new uint8_t[framebufferBytes]()),
      rgbPixels(new uint8_t[rgbBytes]()),
      shownPixels(new uint8_t[framebufferBytes]()),  // all 0: black, as rgbPixels starts
      texture(platformCreateTexture(rgbPixels)) {}

Game::~Game() {
  delete[] pixels;
  delete[] rgbPixels;
  delete[] shownPixels;
}

void Game::draw() {
  const int w = width();
  const int h = height();
  const int s = textureSize();
  // Most of a picture is what the last frame showed; only the rest is converted.
  paletteMisses += convertPaletteChanges(pixels, shownPixels, rgbPixels, w, h, s);
  // The next frame starts from index 0 everywhere, so a game must repaint its whole picture each
  // time.
  std::memset(pixels, 0, static_cast<size_t>(s) * s);
  platformPresentGame(texture, rgbPixels, s, viewport);
}

void Game::update(int) {}

void Game::keyDown(int key) { heldKeys.push_back(key); }

void Game::keyUp(int key) { heldKeys.remove(key); }

int Game::width() { return 256; }
int Game::height() { return 192; }
int Game::textureSize() { return 256; }

float Game::panAt(double fraction) const {
  // A viewport from x 0 to 512 at fraction 0.5 gives 256 / 1024 - 0.5 = -0.25.
  return static_cast<float>((viewport.x0 + (viewport.x1 - viewport.x0) * fraction) / 1024 - 0.5);
}

void Game::endDissolve() {
  if (endPhase == 0) return;
  const int w = width();
  const int h = height();
  const int s = textureSize();
  // Which rows are gone, then every column masked with it: columns are
  // contiguous in the framebuffer, rows are not.
  uint8_t keep[framebufferBytes / 256];
  // Because 33 is odd, 64 successive rows get 64 different thresholds: rows 0, 1 and 2 vanish at
  // phases 1, 34 and 3, and from 64 on the whole picture is black.
  for (int y = 0; y < h; ++y) keep[y] = (33 * y) % 64 < endPhase ? 0 : 0xff;
  for (int x = 0; x < w; ++x) {
    uint8_t* column = pixels + x * s;
    for (int y = 0; y < h; ++y) column[y] &= keep[y];
  }
}

GameProbe Game::probe() { return {}; }

void ProbeNumber::set(double v) const {
  if (int_) *int_ = static_cast<int32_t>(v);
  if (float_) *float_ = static_cast<float>(v);
}

int32_t ProbeMap::at(int column, int row, int level) const {
  if (!cells || column < 0 || column >= columns || row < 0 || row >= rows || level < 0 || level >= levels)
    return outside;
  return cells[column + columns * (row + rows * level)];
}

int32_t ProbeMap::under(double x, double y, int level) const {
  const double column = std::floor(x / cellSize), row = std::floor(y / cellSize);
  // Tested before the cast to int, so huge values and NaN also give outside; floor sends -0.5 to
  // column -1, where a cast would give 0.
  if (!(column >= 0 && column < columns && row >= 0 && row < rows)) return outside;
  return at(static_cast<int>(column), static_cast<int>(row), level);
}

const ProbeNumber* GameProbe::number(const char* name) const {
  for (const ProbeNumber& n : numbers)
    if (std::strcmp(n.name, name) == 0) return &n;
  return nullptr;
}

const ProbeFigure* GameProbe::figure(const char* name) const {
  for (const ProbeFigure& f : figures)
    if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}
