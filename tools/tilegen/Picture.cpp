// Picture.cpp -- small pixel operations shared by the generator's effects.
// SPDX-License-Identifier: MIT
#include "tools/tilegen/Picture.h"

bool Picture::empty() const {
  for (uint8_t v : values)
    if (v != transparent) return false;
  return true;
}

void stamp(Picture& dst, const Picture& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy)
    for (int sx = 0; sx < src.width; ++sx) {
      const uint8_t v = src.at(sx, sy);
      if (v != transparent) dst.set(x + sx, y + sy, v);
    }
}

Picture turnedClockwise(const Picture& p) {
  Picture out(p.height, p.width);
  // The left column becomes the top row, read from the bottom up.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) out.set(p.height - 1 - y, x, p.at(x, y));
  return out;
}
