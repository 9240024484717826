// Encoding.cpp -- the loader's placement rule and the blitter's orientations, both ways.
#include "tools/tilegen/Encoding.h"

void sourceElement(int orientation, int size, int i, int j, int& u, int& v) {
  const int S = size;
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
}

std::vector<int> fileValues(const Picture& upright, int orientation) {
  const int S = upright.width;
  // Elements first: screen offset (i, j) is picture pixel (i, S-1-j), top row first.
  std::vector<int> element(static_cast<size_t>(S) * S, 0);
  for (int j = 0; j < S; ++j)
    for (int i = 0; i < S; ++i) {
      int u, v;
      sourceElement(orientation, S, i, j, u, v);
      element[static_cast<size_t>(u) * S + v] = upright.at(i, S - 1 - j);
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
      int u, v;
      sourceElement(orientation, S, i, j, u, v);
      out.set(i, S - 1 - j, static_cast<uint8_t>(element[static_cast<size_t>(u) * S + v]));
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
