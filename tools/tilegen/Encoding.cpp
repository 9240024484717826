// Encoding.cpp -- the loader's placement rule and the blitter's orientations, both ways.
// SPDX-License-Identifier: MIT
#include "tools/tilegen/Encoding.h"

#include "gfx/Orientation.h"

std::vector<int> fileValues(const Picture& upright, int orientation) {
  const int S = upright.width;
  // Elements first: screen offset (i, j) is picture pixel (i, S-1-j), top row first.
  std::vector<int> element(static_cast<size_t>(S) * S, 0);
  for (int j = 0; j < S; ++j)
    for (int i = 0; i < S; ++i) {
      const ImageElement e = sourceElement(orientation, S, i, j);
      element[static_cast<size_t>(e.u) * S + e.v] = upright.at(i, S - 1 - j);
    }
  std::vector<int> values;
  values.reserve(element.size());
  for (int p = 0; p < S; ++p)
    for (int q = 0; q < S; ++q)
      values.push_back(element[static_cast<size_t>(S - 1 - q) * S + (S - 1 - p)]);
  return values;
}

Picture shownPicture(const std::vector<int>& values, int size, int orientation) {
  const int S = size;
  std::vector<int> element(static_cast<size_t>(S) * S, 0);
  for (int k = 0; k < S * S; ++k) {
    const int p = k / S, q = k % S;
    element[static_cast<size_t>(S - 1 - q) * S + (S - 1 - p)] = values[static_cast<size_t>(k)];
  }
  Picture out(S, S);
  for (int j = 0; j < S; ++j)
    for (int i = 0; i < S; ++i) {
      const ImageElement e = sourceElement(orientation, S, i, j);
      out.set(i, S - 1 - j, static_cast<uint8_t>(element[static_cast<size_t>(e.u) * S + e.v]));
    }
  return out;
}

std::string tilesetText(const std::vector<BuiltTile>& tiles) {
  // One line per image row keeps the file easy to look into.
  std::string out = std::to_string(tiles.size()) + "\n";
  for (const BuiltTile& t : tiles) {
    out += std::to_string(t.size) + " " + std::to_string(t.frameRows) + " " +
           std::to_string(t.frameColumns) + "\n";
    for (const Picture& frame : t.frames) {
      const std::vector<int> values = fileValues(frame, t.orientation);
      for (size_t k = 0; k < values.size(); ++k) {
        out += std::to_string(values[k]);
        out += (k + 1) % static_cast<size_t>(t.size) == 0 ? '\n' : ' ';
      }
    }
  }
  return out;
}
