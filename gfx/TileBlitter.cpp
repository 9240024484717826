// TileBlitter.cpp -- the one drawing primitive the games share.
// SPDX-License-Identifier: MIT
#include "gfx/TileBlitter.h"

#include <algorithm>

#include "core/VectorBuild.h"
#if QUORVEL_X86_VECTORS
#include <immintrin.h>
#endif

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

void blitScalar(const Placement& p, int orientation) {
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

#if QUORVEL_X86_VECTORS

bool vectorBlitAvailable() {
  static const bool available = __builtin_cpu_supports("sse4.1");
  return available;
}

// Orientation 4 (mirrored top to bottom), the one nearly every call uses:
// each destination column is a source column read backwards, so sixteen
// (or eight) bytes at a time are loaded, reversed with a byte shuffle and
// merged: 0 keeps what lies below, 16 writes 0, anything else writes itself.
// A column whose length is no multiple of the vector ends with one vector
// that overlaps the one before it: merging the same source twice changes
// nothing, and that last vector reads what lies below before the one it
// overlaps is stored, since a load that half overlaps a fresh store waits
// for the store to reach the cache.
__attribute__((target("sse4.1"))) inline __m128i merged(__m128i source, __m128i below) {
  const __m128i keep = _mm_cmpeq_epi8(source, _mm_setzero_si128());
  const __m128i written = _mm_andnot_si128(_mm_cmpeq_epi8(source, _mm_set1_epi8(16)), source);
  return _mm_blendv_epi8(written, below, keep);
}

// Destination bytes j .. j + 15, merged from source bytes S - 16 - j .. S - 1 - j reversed.
__attribute__((target("sse4.1"))) inline __m128i merged16(const uint8_t* column, const uint8_t* out,
                                                         int S, int j) {
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m128i source = _mm_shuffle_epi8(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + S - 16 - j)), reverse);
  return merged(source, _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + j)));
}

// The same for eight bytes (in the low half).
__attribute__((target("sse4.1"))) inline __m128i merged8(const uint8_t* column, const uint8_t* out,
                                                        int S, int j) {
  const __m128i reverse = _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i source = _mm_shuffle_epi8(
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(column + S - 8 - j)), reverse);
  return merged(source, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + j)));
}

__attribute__((target("sse4.1"))) inline void store16(uint8_t* out, int j, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), v);
}

__attribute__((target("sse4.1"))) inline void store8(uint8_t* out, int j, __m128i v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + j), v);
}

__attribute__((target("sse4.1"))) void blitMirroredSse41(const Placement& p) {
  // Locals, not p's fields: the stores into the framebuffer could alias them.
  const int S = p.S, T = p.T, jBegin = p.jBegin, jEnd = p.jEnd, span = jEnd - jBegin;
  uint8_t* out = p.pixels + (p.x0 + p.iBegin) * T + p.y0;
  const uint8_t* column = p.img + p.iBegin * S;  // destination j reads column[S - 1 - j]
  for (int i = p.iBegin; i < p.iEnd; ++i, out += T, column += S) {
    if (span >= 16) {
      const int last = jEnd - 16;
      const __m128i tail = merged16(column, out, S, last);
      for (int j = jBegin; j < last; j += 16) store16(out, j, merged16(column, out, S, j));
      store16(out, last, tail);
    } else if (span >= 8) {
      const __m128i head = merged8(column, out, S, jBegin);
      const __m128i tail = merged8(column, out, S, jEnd - 8);
      store8(out, jBegin, head);
      store8(out, jEnd - 8, tail);
    } else {
      for (int j = jBegin; j < jEnd; ++j) {
        const uint8_t value = column[S - 1 - j];
        if (value == 0) continue;
        out[j] = value == 16 ? 0 : value;
      }
    }
  }
}

bool wideBlitAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

// Thirty-two bytes at a time for columns of 32 or more: the same merge, the
// reversal a byte shuffle within each half and then a swap of the halves.
__attribute__((target("avx2"))) inline __m256i merged32(const uint8_t* column, const uint8_t* out,
                                                       int S, int j) {
  const __m256i reverse = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                           15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m256i halves = _mm256_shuffle_epi8(
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column + S - 32 - j)), reverse);
  const __m256i source = _mm256_permute4x64_epi64(halves, 0x4E);
  const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + j));
  const __m256i keep = _mm256_cmpeq_epi8(source, _mm256_setzero_si256());
  const __m256i written =
      _mm256_andnot_si256(_mm256_cmpeq_epi8(source, _mm256_set1_epi8(16)), source);
  return _mm256_blendv_epi8(written, below, keep);
}

__attribute__((target("avx2"))) void blitMirroredAvx2(const Placement& p) {
  const int S = p.S, T = p.T, jBegin = p.jBegin, jEnd = p.jEnd;
  uint8_t* out = p.pixels + (p.x0 + p.iBegin) * T + p.y0;
  const uint8_t* column = p.img + p.iBegin * S;
  const int last = jEnd - 32;
  for (int i = p.iBegin; i < p.iEnd; ++i, out += T, column += S) {
    const __m256i tail = merged32(column, out, S, last);
    for (int j = jBegin; j < last; j += 32)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), merged32(column, out, S, j));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + last), tail);
  }
}

#endif  // QUORVEL_X86_VECTORS

}  // namespace

void drawTileScalar(int tileIndex, Game* game, int frameRow, int frameColumn, int x, int y,
                    int orientation) {
  Placement p;
  if (place(tileIndex, game, frameRow, frameColumn, x, y, orientation, p)) blitScalar(p, orientation);
}

void drawTile(int tileIndex, Game* game, int frameRow, int frameColumn, int x, int y,
              int orientation) {
  Placement p;
  if (!place(tileIndex, game, frameRow, frameColumn, x, y, orientation, p)) return;
#if QUORVEL_X86_VECTORS
  if (orientation == 4 && p.jEnd - p.jBegin >= 32 && wideBlitAvailable()) {
    blitMirroredAvx2(p);
    return;
  }
  if (orientation == 4 && vectorBlitAvailable()) {
    blitMirroredSse41(p);
    return;
  }
#endif
  blitScalar(p, orientation);
}
