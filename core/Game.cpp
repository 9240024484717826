// Game.cpp -- the base class's buffers, presentation and held keys.
#include "core/Game.h"

#include <cstring>

#include "core/CoreState.h"
#include "platform/Platform.h"

Game::Game()
    : pixels(new uint8_t[framebufferBytes]()),
      rgbPixels(new uint8_t[rgbBytes]()),
      texture(platformCreateTexture(rgbPixels)) {}

Game::~Game() {
  delete[] pixels;
  delete[] rgbPixels;
}

void Game::draw() {
  const int w = width();
  const int h = height();
  const int s = textureSize();
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      const int i = x * s + y;
      const uint8_t p = pixels[i];
      // A byte outside the palette shows black rather than reading past it.
      const uint8_t* c = Palette[0];
      if (p < 16)
        c = Palette[p];
      else
        ++paletteMisses;
      uint8_t* out = rgbPixels + 3 * i;
      out[0] = c[0];
      out[1] = c[1];
      out[2] = c[2];
    }
  }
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
  return static_cast<float>((viewport.x0 + (viewport.x1 - viewport.x0) * fraction) / 1024 - 0.5);
}

void Game::endDissolve() {
  if (endPhase == 0) return;
  const int w = width();
  const int h = height();
  const int s = textureSize();
  for (int y = 0; y < h; ++y) {
    if ((33 * y) % 64 >= endPhase) continue;
    for (int x = 0; x < w; ++x) pixels[x * s + y] = 0;
  }
}
