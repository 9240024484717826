// Tileset.h -- every picture the games draw, read once from "dat/tileset".
//
// The file is whitespace-separated decimal integers: the tile count N, then per
// tile its side S, its frameRows R and frameColumns M, then R * M images of
// S * S values, listed as the drawn picture turned by 180 degrees (rows from the
// bottom up, each row from right to left). Values are Palette indices, 0 for
// transparent and 16 for opaque black; only the low 8 bits are kept.
//
// A damaged file never crashes or hangs the loader: reading stops at the first
// word that is not a number, at the end of the file, or at a count or size
// beyond the limits below, and the tiles read completely until then are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Tile {
  int32_t size = 0;          // side S of every image, pixels
  int32_t frameRows = 0;     // R
  int32_t frameColumns = 0;  // M
  std::vector<uint8_t> data; // R * M images of S * S bytes, image (r, m) at (r * M + m) * S * S

  // Image (frameRow, frameColumn): element (u, v) is byte u * S + v, u along
  // the framebuffer's x and v along its y when drawn with orientation 0.
  // Null when the frame does not exist.
  const uint8_t* image(int frameRow, int frameColumn) const;
};

// Limits on what a tileset file may ask for.
constexpr int32_t maxTiles = 1024;
constexpr int32_t maxTileSize = 256;
constexpr int32_t maxFramesPerTile = 1024;

// Parses tileset text into tiles (see above). Returns the tiles read completely.
std::vector<Tile> parseTileset(const char* text, size_t length);

// Reads the data folder's tileset into the global Tileset. False when the file
// cannot be opened or read (start-up then ends with status 44).
bool loadTileset();

// The tile at index, or null when index is outside the Tileset.
const Tile* tileAt(int index);

// The global Tileset, read once at start-up; tests may replace it.
extern std::vector<Tile> Tileset;
