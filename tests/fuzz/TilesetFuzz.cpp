// TilesetFuzz.cpp -- feeds arbitrary bytes to the tileset parser, then draws
// SPDX-License-Identifier: MIT
// every frame of every tile it kept, at awkward places and in every orientation.
#include <cstddef>
#include <cstdint>

#include "core/Game.h"
#include "gfx/TileBlitter.h"
#include "gfx/Tileset.h"
#include "tests/unit/SmallGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SmallGame game;
  Tileset = parseTileset(reinterpret_cast<const char*>(data), size);
  const int positions[][2] = {{0, 0}, {32, 24}, {63, 63}, {-5, 70}};
  for (int t = -1; t <= static_cast<int>(Tileset.size()); ++t) {
    const Tile* tile = tileAt(t);
    const int rows = tile ? tile->frameRows : 1;
    const int columns = tile ? tile->frameColumns : 1;
    for (int r = -1; r <= rows && r < 4; ++r)
      for (int c = -1; c <= columns && c < 4; ++c)
        for (const auto& p : positions)
          for (int o = 0; o < 8; ++o) drawTile(t, &game, r, c, p[0], p[1], o);
  }
  return 0;
}
