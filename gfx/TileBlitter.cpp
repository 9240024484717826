// TileBlitter.cpp -- the one drawing primitive the games share.
// SPDX-License-Identifier: MIT
#include "gfx/TileBlitter.h"

#include <algorithm>

#include "core/CpuClones.h"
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

// The part of the tile inside the T x T framebuffer.
struct Placement {
  const uint8_t* img;
  uint8_t* pixels;
  int S, T, x0, y0, iBegin, iEnd, jBegin, jEnd;
};

bool place(int tileIndex, Game* game, int frameRow, int frameColumn, int x, int y, int orientation,
           Placement& p) {
  p.T = game->textureSize();
  const Tile* tile = tileAt(tileIndex);
  if (!tile || orientation < 0 || orientation > 7) return false;
  p.img = tile->image(frameRow, frameColumn);
  p.S = tile->size;
  if (!p.img || p.S < 1) return false;
  p.pixels = game->pixels;
  const int half = p.S / 2;
  p.x0 = x - half;
  p.y0 = y - half;
  // Offsets (i, j) that land inside the framebuffer; the rest is clipped.
  p.iBegin = std::max(0, -p.x0);
  p.iEnd = std::min(p.S, p.T - p.x0);
  p.jBegin = std::max(0, -p.y0);
  p.jEnd = std::min(p.S, p.T - p.y0);
  return true;
}

void blitAny(const Placement& p, int orientation) {
  const SourceWalk walk = sourceWalk(orientation, p.S);
  // Columns are contiguous in the framebuffer, so walk j innermost.
  for (int i = p.iBegin; i < p.iEnd; ++i) {
    uint8_t* out = p.pixels + (p.x0 + i) * p.T + p.y0;
    const uint8_t* in = p.img + walk.start + i * walk.stepI;
    for (int j = p.jBegin; j < p.jEnd; ++j) {
      const uint8_t value = in[j * walk.stepJ];
      if (value == 0) continue;  // transparent
      out[j] = value == 16 ? 0 : value;
    }
  }
}

// Orientation 4 (mirrored top to bottom), the one nearly every call uses:
// each destination column is a source column read backwards. Every byte is
// written (0 rewrites what lies below), so the loop has no branch and the
// compiler makes vectors of it.
QUORVEL_CPU_CLONES void blitMirrored(const uint8_t* __restrict img, uint8_t* __restrict pixels, int S,
                                     int T, int x0, int y0, int iBegin, int iEnd, int jBegin, int jEnd) {
  for (int i = iBegin; i < iEnd; ++i) {
    uint8_t* __restrict out = pixels + (x0 + i) * T + y0;
    const uint8_t* __restrict column = img + i * S + S - 1;  // destination j reads column[-j]
    for (int j = jBegin; j < jEnd; ++j) {
      const uint8_t value = column[-j];
      out[j] = value == 0 ? out[j] : (value == 16 ? 0 : value);
    }
  }
}

}  // namespace

void drawTile(int tileIndex, Game* game, int frameRow, int frameColumn, int x, int y,
              int orientation) {
  Placement p;
  if (!place(tileIndex, game, frameRow, frameColumn, x, y, orientation, p)) return;
  if (orientation == 4)
    blitMirrored(p.img, p.pixels, p.S, p.T, p.x0, p.y0, p.iBegin, p.iEnd, p.jBegin, p.jEnd);
  else
    blitAny(p, orientation);
}
