// PauseCard.cpp -- the paused card: a picture drawn and presented the way a
// SPDX-License-Identifier: MIT
// game's is, by a Game that is never in the GameList.
#include "core/PauseCard.h"

#include "core/Game.h"
#include "gfx/TileBlitter.h"
#include "gfx/TileIds.h"

namespace {

// A 128 x 96 picture in a 128-texel texture. It takes no keys, ticks or part
// in the layout; Game gives it the framebuffer, the conversion to RGB and the
// presentation.
class PauseCard : public Game {
 public:
  PauseCard() { viewport = targetViewport = pauseCardViewport; }
  int width() override { return 128; }
  int height() override { return 96; }
  int textureSize() override { return 128; }
  void draw() override {
    drawTile(tilePause, this, 0, 0, width() / 2, height() / 2, 4);
    Game::draw();
  }
};

}  // namespace

void drawPauseCard() {
  // Made on the first pause, once the display is set up; it lives as long as
  // the process, as the display does.
  static PauseCard* card = new PauseCard;
  card->draw();
}
