// PresentScene.cpp -- three games of different texture sizes, overlapping.
// SPDX-License-Identifier: MIT
#include "tests/xvfb/PresentScene.h"

#include <cstddef>

#include "platform/Seam.h"

namespace {

// Builds a fixed set of games with overlapping viewports and paints each from x, y and its index
// alone, so every call of drawScene gives the same picture. makeScene returns owning raw pointers,
// which stay valid for drawScene until deleteScene frees them. The order of the vector matters,
// since the index selects the pattern.
class Sized : public Game {
 public:
  Sized(int w, int h, int s) : w_(w), h_(h), s_(s) {}
  int width() override { return w_; }
  int height() override { return h_; }
  int textureSize() override { return s_; }

 private:
  int w_, h_, s_;
};

}  // namespace

std::vector<Game*> makeScene() {
  std::vector<Game*> games = {new Sized(256, 192, 256), new Sized(64, 48, 64), new Sized(32, 24, 32),
                              new Sized(240, 192, 256)};
  games[0]->viewport = Rect{0, 0, 600, 440};
  games[1]->viewport = Rect{424, 328, 1024, 768};
  games[2]->viewport = Rect{300, 200, 700, 500};
  games[3]->viewport = Rect{650, 20, 1010, 300};
  return games;
}

void deleteScene(const std::vector<Game*>& games) {
  for (Game* game : games) delete game;
}

void drawScene(const std::vector<Game*>& games) {
  platformClearScreen();
  for (size_t k = 0; k < games.size(); ++k) {
    Game& g = *games[k];
    const int s = g.textureSize();
    for (int x = 0; x < g.width(); ++x)
      for (int y = 0; y < g.height(); ++y) {
        // Stripes, checks and a diagonal, different per game, using every colour.
        int v;
        // The % 15 keeps odd squares within 1 to 15: x = 24, y = 0 gives 1 + 1 = 2.
        if (k == 0) v = ((x / 8 + y / 8) % 2) ? 1 + (x / 16) % 15 : 0;
        else if (k == 1) v = (x + 2 * y) % 16;
        else if (k == 2) v = x == y ? 6 : (y % 3 == 0 ? 3 : 0);
        else v = (x * 7 + y) % 13 + 2;
        // A step in x moves by the texture side, not the height: with s = 256, (1, 2) is element
        // 258.
        g.pixels[x * s + y] = static_cast<uint8_t>(v);
      }
    g.draw();
  }
  platformSwapBuffers();
}
