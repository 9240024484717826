// TilesetFuzz.cpp -- feeds arbitrary bytes to the tileset parser, and to the
// SPDX-License-Identifier: MIT
// FILE* reader the game uses, checks that both keep the same tiles, then draws
// every frame of every tile kept, at awkward places and in every orientation.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/Game.h"
#include "gfx/TileBlitter.h"
#include "gfx/Tileset.h"
#include "tests/unit/SmallGame.h"

namespace {

bool sameTiles(const std::vector<Tile>& a, const std::vector<Tile>& b) {
  if (a.size() != b.size()) return false;
  for (size_t t = 0; t < a.size(); ++t)
    if (a[t].size != b[t].size || a[t].frameRows != b[t].frameRows ||
        a[t].frameColumns != b[t].frameColumns || a[t].data != b[t].data)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SmallGame game;
  Tileset = parseTileset(reinterpret_cast<const char*>(data), size);
  // The same bytes through the stream reader (fmemopen refuses an empty buffer).
  if (size > 0) {
    std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) std::abort();
    const std::vector<Tile> read = readTileset(f);
    std::fclose(f);
    if (!sameTiles(read, Tileset)) std::abort();
  }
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
