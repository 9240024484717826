// Tileset.cpp -- parsing "dat/tileset" into the Tileset as it is read.
// SPDX-License-Identifier: MIT
#include "gfx/Tileset.h"

#include <algorithm>
#include <new>

#include "core/DataPath.h"
#include "platform/Files.h"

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
// The text comes from memory, or from a file a buffer at a time, so a file is
// never held whole.
class IntReader {
 public:
  IntReader(const char* text, size_t length) : p_(text), end_(text + length), begin_(text) {}
  explicit IntReader(std::FILE* file) : file_(file), p_(buffer_), end_(buffer_) {}

  // Bytes of the text taken in so far (from a file: read into the buffer).
  size_t bytesRead() const { return file_ ? fetched_ : static_cast<size_t>(p_ - begin_); }

  bool next(int32_t& out) {
    if (takeShort(out)) return true;
    int c = peek();
    while (isSpace(c)) c = advance();
    bool negative = false;
    if (c == '+' || c == '-') {
      negative = c == '-';
      c = advance();
    }
    if (!isDigit(c)) return false;
    int64_t value = 0;
    while (isDigit(c)) {
      value = value * 10 + (c - '0');
      if (value > 2147483648LL) return false;
      c = advance();
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return false;
    out = static_cast<int32_t>(value);
    return true;
  }

 private:
  static constexpr int end = -1;
  static bool isSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');  // \t \n \v \f \r
  }
  static bool isDigit(int c) { return c >= '0' && c <= '9'; }

  // The common case, read straight from the buffer without the checks of
  // peek and advance: spaces, then a number of at most nine digits, all well
  // within what the buffer holds. False, having taken nothing, for anything
  // else, which the careful path above then reads. Start-up waits for the
  // parse, and in the page this makes it about a tenth quicker.
  bool takeShort(int32_t& out) {
    if (end_ - p_ < 32) return false;
    const char* const limit = end_ - 12;  // a sign, nine digits and the next character always fit
    const char* p = p_;
    while (p < limit && isSpace(static_cast<unsigned char>(*p))) ++p;
    if (p >= limit) return false;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (!isDigit(*p)) return false;
    int32_t value = 0;
    for (int digits = 0; digits < 9 && isDigit(*p); ++digits, ++p) value = value * 10 + (*p - '0');
    if (isDigit(*p)) return false;
    out = negative ? -value : value;
    p_ = p;
    return true;
  }

  // The next character without taking it, or end.
  int peek() {
    if (p_ == end_ && !refill()) return end;
    return static_cast<unsigned char>(*p_);
  }
  // Takes the next character and returns the one after it.
  int advance() {
    ++p_;
    return peek();
  }
  bool refill() {
    if (!file_) return false;
    const size_t n = std::fread(buffer_, 1, sizeof buffer_, file_);
    p_ = buffer_;
    end_ = buffer_ + n;
    fetched_ += n;
    return n > 0;
  }

  std::FILE* file_ = nullptr;
  char buffer_[65536];
  const char* p_;
  const char* end_;
  const char* begin_ = nullptr;
  size_t fetched_ = 0;
};

// Reads one tile's header and images; false when the tile is not complete.
bool readTile(IntReader& in, Tile& tile) {
  if (!in.next(tile.size) || !in.next(tile.frameRows) || !in.next(tile.frameColumns)) return false;
  if (tile.size < 0 || tile.size > maxTileSize || tile.frameRows < 0 || tile.frameColumns < 0 ||
      static_cast<int64_t>(tile.frameRows) * tile.frameColumns > maxFramesPerTile)
    return false;
  const size_t side = static_cast<size_t>(tile.size);
  const size_t imageBytes = side * side;
  const size_t images = static_cast<size_t>(tile.frameRows) * tile.frameColumns;
  // The buffer grows an image at a time as values arrive, so a header that
  // claims a huge tile in a short file costs no more memory than the file.
  for (size_t image = 0; image < images; ++image) {
    const size_t base = image * imageBytes;
    tile.data.resize(base + imageBytes, 0);
    for (size_t p = 0; p < side; ++p) {
      for (size_t q = 0; q < side; ++q) {
        int32_t value;
        if (!in.next(value)) return false;
        // The k-th value (p = row, q = column) goes to element (S-1-q, S-1-p).
        const size_t u = side - 1 - q;
        const size_t v = side - 1 - p;
        tile.data[base + u * side + v] = static_cast<uint8_t>(value & 0xFF);
      }
    }
  }
  return true;
}

std::vector<Tile> readTiles(IntReader& in) {
  std::vector<Tile> tiles;
  int32_t count = 0;
  if (!in.next(count) || count < 0) return tiles;
  // Every tile costs at least three numbers of the file, so the count needs
  // no limit of its own: a count beyond the tiles present ends at the end.
  // What the tiles hold (their list and their images) stays within twice
  // the text read plus tilesetMemorySlack: a tile list that would outgrow
  // it ends the reading as running out of memory does. Only many tiny tiles
  // come near it; an image costs at least two bytes of text a byte.
  size_t imageBytes = 0;
  for (int32_t t = 0; t < count; ++t) {
    try {
      Tile tile;
      if (!readTile(in, tile)) break;
      // When the list grows, the old and the new block are held at once.
      const size_t listBytes = tiles.size() < tiles.capacity()
                                   ? tiles.capacity() * sizeof(Tile)
                                   : (tiles.capacity() + std::max<size_t>(2 * tiles.capacity(), 1)) * sizeof(Tile);
      imageBytes += tile.data.capacity();
      if (listBytes + imageBytes > 2 * in.bytesRead() + tilesetMemorySlack) break;
      tiles.push_back(std::move(tile));
    } catch (const std::bad_alloc&) {
      break;  // out of memory: the tiles read completely so far are kept
    }
  }
  return tiles;
}

}  // namespace

std::vector<Tile> parseTileset(const char* text, size_t length) {
  IntReader in(text, length);
  return readTiles(in);
}

std::vector<Tile> readTileset(std::FILE* file) {
  IntReader in(file);
  return readTiles(in);
}

bool loadTileset() {
  std::FILE* f = openRegularFile(dataPath("tileset").c_str());
  if (!f) return false;
  std::vector<Tile> tiles = readTileset(f);
  // A file that opens but cannot be read is as good as missing.
  const bool readable = !std::ferror(f);
  std::fclose(f);
  if (!readable) return false;
  Tileset = std::move(tiles);
  return true;
}

const Tile* tileAt(int index) {
  if (index < 0 || index >= static_cast<int>(Tileset.size())) return nullptr;
  return &Tileset[static_cast<size_t>(index)];
}
