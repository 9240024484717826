// PaletteConvert.cpp -- the palette lookup, of a whole picture or of its changed blocks.
// SPDX-License-Identifier: MIT
#include "gfx/PaletteConvert.h"

#include <algorithm>
#include <cstring>

#include "gfx/Palette.h"

namespace {

// Rows per block of the change-only conversion: a game changes a few small
// areas a frame, so most blocks match what is shown and cost one comparison.
constexpr int block = 32;

int64_t convertColumn(const uint8_t* __restrict in, uint8_t* __restrict out, int h) {
  int64_t misses = 0;
  for (int y = 0; y < h; ++y) {
    const uint8_t p = in[y];
    // A byte outside the palette shows black rather than reading past it.
    const uint8_t* c = Palette[p < 16 ? p : 0];
    misses += p > 15;
    out[3 * y] = c[0];
    out[3 * y + 1] = c[1];
    out[3 * y + 2] = c[2];
  }
  return misses;
}

}  // namespace

int64_t convertPalette(const uint8_t* pixels, uint8_t* rgb, int w, int h, int s) {
  int64_t misses = 0;
  for (int x = 0; x < w; ++x) misses += convertColumn(pixels + x * s, rgb + 3 * x * s, h);
  return misses;
}

int64_t convertPaletteChanges(const uint8_t* pixels, uint8_t* shown, uint8_t* rgb, int w, int h,
                              int s) {
  int64_t outside = 0;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; y += block) {
      const int at = x * s + y, rows = std::min(block, h - y);
      const uint8_t* now = pixels + at;
      if (std::memcmp(now, shown + at, static_cast<size_t>(rows)) == 0) {
        for (int k = 0; k < rows; ++k) outside += now[k] > 15;
        continue;
      }
      outside += convertColumn(now, rgb + 3 * at, rows);
      std::memcpy(shown + at, now, static_cast<size_t>(rows));
    }
  return outside;
}
