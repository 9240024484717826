// TileBlitter.cpp -- the one drawing primitive the games share.
#include "gfx/TileBlitter.h"

#include "core/Game.h"
#include "gfx/Tileset.h"

void drawTile(int tileIndex, Game* game, int frameRow, int frameColumn, int x, int y,
              int orientation) {
  const int T = game->textureSize();
  const Tile* tile = tileAt(tileIndex);
  if (!tile || orientation < 0 || orientation > 7) return;
  const uint8_t* img = tile->image(frameRow, frameColumn);
  const int S = tile->size;
  if (!img || S < 1) return;
  const int half = S / 2;
  const int x0 = x - half;
  const int y0 = y - half;
  uint8_t* pixels = game->pixels;
  for (int j = 0; j < S; ++j) {
    const int dy = y0 + j;
    if (dy < 0 || dy >= T) continue;
    for (int i = 0; i < S; ++i) {
      const int dx = x0 + i;
      if (dx < 0 || dx >= T) continue;
      int u, v;
      switch (orientation) {
        case 0: u = i; v = j; break;
        case 1: u = j; v = S - 1 - i; break;
        case 2: u = S - 1 - i; v = S - 1 - j; break;
        case 3: u = S - 1 - j; v = i; break;
        case 4: u = i; v = S - 1 - j; break;
        case 5: u = j; v = i; break;
        case 6: u = S - 1 - i; v = j; break;
        default: u = S - 1 - j; v = S - 1 - i; break;
      }
      const uint8_t value = img[u * S + v];
      if (value == 0) continue;
      pixels[dx * T + dy] = value == 16 ? 0 : value;
    }
  }
}
