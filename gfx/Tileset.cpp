// Tileset.cpp -- parsing "dat/tileset" into the Tileset.
#include "gfx/Tileset.h"

#include <cstdio>

#include "core/DataPath.h"

std::vector<Tile> Tileset;

const uint8_t* Tile::image(int frameRow, int frameColumn) const {
  if (size < 1 || frameRow < 0 || frameRow >= frameRows || frameColumn < 0 ||
      frameColumn >= frameColumns)
    return nullptr;
  const size_t imageBytes = static_cast<size_t>(size) * size;
  return data.data() + (static_cast<size_t>(frameRow) * frameColumns + frameColumn) * imageBytes;
}

namespace {

// Reads integers the way formatted extraction does: optional sign, decimal
// digits, separated by white space. Fails on anything else or on overflow.
class IntReader {
 public:
  IntReader(const char* text, size_t length) : p_(text), end_(text + length) {}

  bool next(int32_t& out) {
    while (p_ < end_ && isSpace(*p_)) ++p_;
    const char* q = p_;
    bool negative = false;
    if (q < end_ && (*q == '+' || *q == '-')) negative = (*q++ == '-');
    if (q >= end_ || *q < '0' || *q > '9') return false;
    int64_t value = 0;
    while (q < end_ && *q >= '0' && *q <= '9') {
      value = value * 10 + (*q++ - '0');
      if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return false;
    out = static_cast<int32_t>(value);
    p_ = q;
    return true;
  }

 private:
  static bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }
  const char* p_;
  const char* end_;
};

}  // namespace

std::vector<Tile> parseTileset(const char* text, size_t length) {
  std::vector<Tile> tiles;
  IntReader in(text, length);
  int32_t count = 0;
  if (!in.next(count) || count < 0) return tiles;
  if (count > maxTiles) count = maxTiles;
  for (int32_t t = 0; t < count; ++t) {
    Tile tile;
    if (!in.next(tile.size) || !in.next(tile.frameRows) || !in.next(tile.frameColumns)) break;
    if (tile.size < 0 || tile.size > maxTileSize || tile.frameRows < 0 || tile.frameColumns < 0 ||
        static_cast<int64_t>(tile.frameRows) * tile.frameColumns > maxFramesPerTile)
      break;
    const size_t side = static_cast<size_t>(tile.size);
    const size_t imageBytes = side * side;
    const size_t images = static_cast<size_t>(tile.frameRows) * tile.frameColumns;
    bool complete = true;
    // The buffer grows with the values actually read, so a header that claims
    // a huge tile in a short file costs no more memory than the file itself.
    for (size_t image = 0; image < images && complete; ++image) {
      const size_t base = image * imageBytes;
      tile.data.resize(base + imageBytes, 0);
      for (size_t p = 0; p < side && complete; ++p) {
        for (size_t q = 0; q < side; ++q) {
          int32_t value;
          if (!in.next(value)) {
            complete = false;
            break;
          }
          // The k-th value (p = row, q = column) goes to element (S-1-q, S-1-p).
          const size_t u = side - 1 - q;
          const size_t v = side - 1 - p;
          tile.data[base + u * side + v] = static_cast<uint8_t>(value & 0xFF);
        }
      }
    }
    if (!complete) break;
    tiles.push_back(std::move(tile));
  }
  return tiles;
}

bool loadTileset() {
  std::FILE* f = std::fopen(dataPath("tileset").c_str(), "rb");
  if (!f) return false;
  std::string text;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  // A file that opens but cannot be read (a folder, say) is as good as missing.
  const bool readable = !std::ferror(f);
  std::fclose(f);
  if (!readable) return false;
  Tileset = parseTileset(text.data(), text.size());
  return true;
}

const Tile* tileAt(int index) {
  if (index < 0 || index >= static_cast<int>(Tileset.size())) return nullptr;
  return &Tileset[static_cast<size_t>(index)];
}
