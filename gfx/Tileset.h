// Tileset.h -- every picture the games draw, read once from "dat/tileset".
// SPDX-License-Identifier: MIT
//
// The file is whitespace-separated decimal integers: the tile count N, then per
// tile its side S, its frameRows R and frameColumns M, then R * M images of
// S * S values, listed as the drawn picture turned by 180 degrees (rows from the
// bottom up, each row from right to left). Values are Palette indices, 0 for
// transparent and 16 for opaque black; only the low 8 bits are kept.
//
// A damaged file never crashes or hangs the loader: reading stops at the first
// word that is not a number, at the end of the file, at a side or frame count
// beyond the limits below, or when memory runs out, and the tiles read
// completely until then are kept. The file is parsed as it is read, so memory
// grows with the tiles kept, not with the file: the tiles never hold more than
// twice the bytes read plus tilesetMemorySlack (a file of millions of empty
// tiles stops there, with the tiles before).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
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

// Limits on what one tile may ask for: a side of 256 and 1024 frames, 64 MiB.
constexpr int32_t maxTileSize = 256;
constexpr int32_t maxFramesPerTile = 1024;
// The fixed part of the tiles' memory bound.
constexpr size_t tilesetMemorySlack = size_t{16} << 20;

// Parses tileset text into tiles (see above). Returns the tiles read completely.
std::vector<Tile> parseTileset(const char* text, size_t length);

// The same, reading the open file from where it stands to where the tiles end.
std::vector<Tile> readTileset(std::FILE* file);

// Reads the data folder's tileset into the global Tileset. False when the path
// is missing or not a regular file (a FIFO never makes it wait), or the file
// cannot be read (start-up then ends with status 44).
bool loadTileset();

// The tile at index, or null when index is outside the Tileset.
const Tile* tileAt(int index);

// The global Tileset, read once at start-up; tests may replace it.
extern std::vector<Tile> Tileset;
