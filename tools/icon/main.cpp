// main.cpp -- tile-icon: one frame of a tile from the game's tileset as a square
// SPDX-License-Identifier: MIT
// PNG with transparency, for the desktop icon.
//
//   tile-icon TILESET TILE SIZE OUT.png [X Y SIDE]
// Draws frame (0, 0) of TILE upright, as the games draw it (orientation 4),
// scaled to SIZE x SIZE pixels: whole-pixel enlargement, or the average of each
// covered block when SIZE is smaller than the tile. With X Y SIDE it draws only
// the SIDE x SIDE square whose top-left corner is (X, Y) of the upright frame
// (the game's icon is the title card's grid of nine coloured screens). Exits 0
// on success, 1 when the tileset or the tile is missing or the PNG cannot be
// written, 2 on bad arguments.
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Game.h"
#include "gfx/Tileset.h"

namespace {

int failure(const std::string& message) {
  std::fprintf(stderr, "tile-icon: %s\n", message.c_str());
  return 1;
}

// The RGBA of tile pixel (x, y), top row first, as the player sees it: the
// blitter shows element (u, v) at column u and row v from the top.
void upright(const Tile& tile, int x, int y, int rgba[4]) {
  const uint8_t value = tile.image(0, 0)[static_cast<size_t>(x) * tile.size + y];
  if (value == 0) {
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
    return;
  }
  const uint8_t* c = Palette[value < 16 ? value : 0];
  rgba[0] = c[0];
  rgba[1] = c[1];
  rgba[2] = c[2];
  rgba[3] = 255;
}

// The square of the upright frame to draw: its top-left corner and side.
struct Square {
  int x, y, side;
};

std::vector<uint8_t> render(const Tile& tile, const Square& square, int size) {
  const int s = square.side;
  std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The block of tile pixels this output pixel covers (at least one).
      const int x0 = x * s / size, y0 = y * s / size;
      const int x1 = std::max(x0 + 1, (x + 1) * s / size), y1 = std::max(y0 + 1, (y + 1) * s / size);
      long sum[4] = {0, 0, 0, 0};
      for (int v = y0; v < y1; ++v)
        for (int u = x0; u < x1; ++u) {
          int c[4];
          upright(tile, square.x + u, square.y + v, c);
          for (int k = 0; k < 3; ++k) sum[k] += c[k] * c[3];  // weighted by coverage
          sum[3] += c[3];
        }
      uint8_t* p = out.data() + (static_cast<size_t>(y) * size + x) * 4;
      const long n = static_cast<long>(x1 - x0) * (y1 - y0);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(sum[3] ? sum[k] / sum[3] : 0);
      p[3] = static_cast<uint8_t>(sum[3] / n);
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 8) {
    std::fprintf(stderr, "usage: tile-icon TILESET TILE SIZE OUT.png [X Y SIDE]\n");
    return 2;
  }
  const int index = std::atoi(argv[2]);
  const int size = std::atoi(argv[3]);
  if (size < 1 || size > 1024) return failure("size must be 1 to 1024");
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) return failure(std::string(argv[1]) + ": cannot read");
  const std::string data = text.str();
  const std::vector<Tile> tiles = parseTileset(data.c_str(), data.size());
  if (index < 0 || index >= static_cast<int>(tiles.size()) || !tiles[static_cast<size_t>(index)].image(0, 0))
    return failure("no tile " + std::string(argv[2]) + " in " + argv[1]);
  const Tile& tile = tiles[static_cast<size_t>(index)];
  Square square{0, 0, tile.size};
  if (argc == 8) {
    square = Square{std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])};
    if (square.side < 1 || square.x < 0 || square.y < 0 || square.x + square.side > tile.size ||
        square.y + square.side > tile.size) {
      std::fprintf(stderr, "tile-icon: the square must lie inside the %d-pixel tile\n", tile.size);
      return 2;
    }
  }
  const std::vector<uint8_t> rgba = render(tile, square, size);
  if (!stbi_write_png(argv[4], size, size, 4, rgba.data(), size * 4))
    return failure(std::string(argv[4]) + ": cannot write");
  return 0;
}
