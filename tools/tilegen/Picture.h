// Picture.h -- an upright image of palette values, top row first, as the player sees it.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Values: 0 transparent, 1..15 palette colours, 16 opaque black.
constexpr uint8_t transparent = 0;
constexpr uint8_t opaqueBlack = 16;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> values;  // row-major from the top-left corner

  Picture() = default;
  Picture(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h, transparent) {}

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // 0 outside the picture, so effects may read past the edges.
  uint8_t at(int x, int y) const {
    return contains(x, y) ? values[static_cast<size_t>(y) * width + x] : transparent;
  }
  // Writes outside the picture are dropped.
  void set(int x, int y, uint8_t v) {
    if (contains(x, y)) values[static_cast<size_t>(y) * width + x] = v;
  }
  bool empty() const;
  bool operator==(const Picture& o) const {
    return width == o.width && height == o.height && values == o.values;
  }
};

// Draws src onto dst with src's top-left corner at (x, y); transparent values
// of src leave dst as it was.
void stamp(Picture& dst, const Picture& src, int x, int y);

// The picture turned a quarter turn clockwise (as seen on screen).
Picture turnedClockwise(const Picture& p);
