// PauseCard.cpp -- the paused picture: the games dimmed, and a card drawn and
// SPDX-License-Identifier: MIT
// presented the way a game's picture is, by a Game that is never in the GameList.
#include "core/PauseCard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/CoreState.h"
#include "core/Game.h"
#include "gfx/TileBlitter.h"
#include "gfx/TileIds.h"
#include "platform/Seam.h"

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

// The dimmed copies of the games' pictures, kept until the next pause: the
// seam may read a presented image until the next frame is drawn.
std::vector<std::vector<uint8_t>> dimmed;

}  // namespace

void drawPausedPicture() {
  platformClearScreen();
  dimmed.resize(gameList.size());
  for (size_t i = 0; i < gameList.size(); ++i) {
    Game& game = *gameList[i];
    const int s = game.textureSize();
    std::vector<uint8_t>& rgb = dimmed[i];
    rgb.assign(game.rgbPixels, game.rgbPixels + static_cast<size_t>(s) * s * 3);
    for (uint8_t& c : rgb) c = static_cast<uint8_t>(c >> 2);
    platformPresentGame(game.texture, rgb.data(), s, game.viewport);
  }
  // Made on the first pause, once the display is set up; it lives as long as
  // the process, as the display does.
  static PauseCard* card = new PauseCard;
  card->draw();
}
