// Rect.h -- a rectangle in virtual-screen units (1024 x 768, origin bottom-left, y up).
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

struct Rect {
  int32_t x0 = 0, y0 = 0;  // bottom-left corner
  int32_t x1 = 0, y1 = 0;  // top-right corner
};

inline bool operator==(const Rect& a, const Rect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
