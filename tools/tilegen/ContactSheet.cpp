// ContactSheet.cpp -- lays the frames out in strips, one tile after another, and writes a PNG
// SPDX-License-Identifier: MIT
// in the game's own palette (transparent shows as a grey checkerboard).
#include "tools/tilegen/ContactSheet.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>

#include "gfx/Palette.h"
#include "tools/tilegen/Effects.h"
#include "tools/tilegen/Encoding.h"

namespace {

// Decodes the built frames back from file order, places them in lines from top to bottom, paints
// them on an RGB canvas and writes that as a PNG. Layout runs before painting because the canvas
// height is the y at which the last tile ends. The placed entries only point at the decoded
// pictures, so those must stay alive and unmoved until painting is over.
constexpr int sheetWidth = 1400;
constexpr int margin = 48;   // room for the tile label
constexpr int gap = 6;

struct Placed {
  const Picture* picture;
  int x, y, scale;
};

// Whole-number enlargement towards 128 pixels: size 16 gives 8, size 100 gives 1, and sizes over
// 128 are held at 1. The size must not be zero.
int scaleFor(int size) { return std::max(1, 128 / size); }

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), rgb_(static_cast<size_t>(w) * h * 3) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) put(x, y, 20, 20, 24);
  }
  void put(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint8_t* p = &rgb_[(static_cast<size_t>(y) * w_ + x) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
  void frame(const Placed& f) {
    const int S = f.picture->width, s = f.scale;
    for (int y = -1; y <= S * s; ++y)
      for (int x = -1; x <= S * s; ++x) {
        // The border lies one pixel outside the picture, in the gap between frames, so it covers
        // no picture pixel.
        if (x < 0 || y < 0 || x == S * s || y == S * s) {
          put(f.x + x, f.y + y, 70, 70, 84);
          continue;
        }
        const uint8_t v = f.picture->at(x / s, y / s);
        if (v == 0) {
          const bool light = ((x / 4) + (y / 4)) & 1;
          put(f.x + x, f.y + y, light ? 44 : 34, light ? 44 : 34, light ? 52 : 40);
        } else if (v >= 16) {
          put(f.x + x, f.y + y, 0, 0, 0);
        } else {
          put(f.x + x, f.y + y, Palette[v][0], Palette[v][1], Palette[v][2]);
        }
      }
  }
  void glyphs(const Picture& mask, int x0, int y0, int s) {
    for (int y = 0; y < mask.height * s; ++y)
      for (int x = 0; x < mask.width * s; ++x)
        if (mask.at(x / s, y / s)) put(x0 + x, y0 + y, 220, 220, 220);
  }
  bool save(const std::string& path) const {
    return stbi_write_png(path.c_str(), w_, h_, 3, rgb_.data(), w_ * 3) != 0;
  }

 private:
  int w_, h_;
  std::vector<uint8_t> rgb_;
};

}  // namespace

bool writeContactSheet(const std::string& path, const std::vector<BuiltTile>& tiles,
                       const PieceMap& pieces, std::string& error) {
  // Decode every frame first, as the game would see it.
  std::vector<std::vector<Picture>> shown(tiles.size());
  for (size_t t = 0; t < tiles.size(); ++t)
    for (const Picture& f : tiles[t].frames)
      shown[t].push_back(shownPicture(fileValues(f, tiles[t].orientation), tiles[t].size,
                                      tiles[t].orientation));

  // Lay out: a tile starts a new line; a tile with several columns puts each frame
  // row on its own line; lines wrap at the sheet's width.
  std::vector<Placed> placed;
  std::vector<std::pair<int, int>> labels;  // (tile, y)
  int y = gap;
  for (size_t t = 0; t < tiles.size(); ++t) {
    const BuiltTile& tile = tiles[t];
    const int s = scaleFor(tile.size), side = tile.size * s;
    labels.push_back({static_cast<int>(t), y});
    int x = margin;
    for (int r = 0; r < tile.frameRows; ++r) {
      // With one column the frame rows carry on along the same line, so a tile of 1 column and 4
      // rows reads as a strip.
      if (r > 0 && tile.frameColumns > 1) {
        x = margin;
        y += side + gap;
      }
      for (int c = 0; c < tile.frameColumns; ++c) {
        // A side of 128 advances x by 134 from 48, so ten frames fit and the eleventh, at 1388,
        // wraps.
        if (x + side > sheetWidth - gap) {
          x = margin;
          y += side + gap;
        }
        placed.push_back({&shown[t][static_cast<size_t>(r * tile.frameColumns + c)], x, y, s});
        x += side + gap;
      }
    }
    y += side + 3 * gap;
  }

  Canvas canvas(sheetWidth, y);
  for (const Placed& p : placed) canvas.frame(p);
  for (const auto& label : labels) {
    const std::string text = std::to_string(label.first);
    // Passing half the mask's width as the centre makes drawText start at column 0, for odd widths
    // too, since both halves round down alike.
    Picture mask(textWidth(pieces, text), 7);
    std::string unused;
    TextStyle plain;
    plain.fill = std::string(1, '\x06');
    // A label that cannot be lettered is left out, and the sheet is still written.
    if (!drawText(mask, pieces, mask.width / 2, 0, plain, text, unused)) continue;
    canvas.glyphs(mask, 6, label.second, 3);
  }
  if (!canvas.save(path)) {
    error = path + ": cannot write the PNG";
    return false;
  }
  return true;
}
