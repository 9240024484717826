// Slide.h -- the sprite slide of the grid walkers: an offset from the cell
// SPDX-License-Identifier: MIT
// centre that shrinks toward 0 by a fixed number of pixels a tick.
#pragma once

#include <cstdint>

// v moved by `by` toward 0, stopping at 0.
inline int32_t towardZero(int32_t v, int32_t by) {
  if (v > 0) return v > by ? v - by : 0;
  if (v < 0) return v < -by ? v + by : 0;
  return 0;
}
