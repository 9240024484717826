// TileBlitter.cpp -- the one drawing primitive the games share.
#include "gfx/TileBlitter.h"

#include <algorithm>

#include "core/Game.h"
#include "gfx/Orientation.h"
#include "gfx/Tileset.h"

namespace {

// Where an orientation reads its source: the element for destination offset
// (i, j) is byte start + i * stepI + j * stepJ of the image. The element's
// index u * S + v is linear in i and j, so three points of the orientation
// table give the whole walk.
struct SourceWalk {
  int start, stepI, stepJ;
};

SourceWalk sourceWalk(int orientation, int S) {
  auto index = [&](int i, int j) {
    const ImageElement e = sourceElement(orientation, S, i, j);
    return e.u * S + e.v;
  };
  const int start = index(0, 0);
  return {start, index(1, 0) - start, index(0, 1) - start};
}

}  // namespace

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
  // Offsets (i, j) that land inside the T x T framebuffer; the rest is clipped.
  const int iBegin = std::max(0, -x0), iEnd = std::min(S, T - x0);
  const int jBegin = std::max(0, -y0), jEnd = std::min(S, T - y0);
  const SourceWalk walk = sourceWalk(orientation, S);
  // Columns are contiguous in the framebuffer, so walk j innermost.
  for (int i = iBegin; i < iEnd; ++i) {
    uint8_t* out = game->pixels + (x0 + i) * T + y0;
    const uint8_t* in = img + walk.start + i * walk.stepI;
    for (int j = jBegin; j < jEnd; ++j) {
      const uint8_t value = in[j * walk.stepJ];
      if (value == 0) continue;  // transparent
      out[j] = value == 16 ? 0 : value;
    }
  }
}
