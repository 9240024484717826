// Builder.cpp -- the steps of the art sources: image, scroll, shade, overlay,
// SPDX-License-Identifier: MIT
// derive, text, outline and generate (described in assets/tiles/README.md).
#include "tools/tilegen/Builder.h"

#include <cstdio>
#include <map>

#include "tools/tilegen/Effects.h"
#include "tools/tilegen/Legend.h"
#include "tools/tilegen/Sources.h"

namespace {

// Builds every tile's frames by running its source steps in order. buildTiles takes the tiles by
// rising number and gives each one a TileSteps, whose run picks a handler by the step's verb.
// Handlers share the tile's present flags: drawing sets them, and a step may read only frames
// already set, in this tile or in a lower-numbered one, so the order of steps and tiles matters. A
// handler that fails returns false with a reason in why; buildTiles puts the step's place before
// it and stops.
class TileSteps {
 public:
  // Keeps references only, so all three must outlive this object. The tile must be an element of
  // tiles, because self() works out its number from its address.
  TileSteps(const ArtSources& sources, std::vector<BuiltTile>& tiles, BuiltTile& tile)
      : sources_(sources), tiles_(tiles), tile_(tile) {}

  bool run(const Step& step, std::string& why) {
    // Must start empty: several handlers test why.empty() to see whether a helper has already
    // given a precise reason, and fill in their usage line only if not.
    why.clear();
    const auto& w = step.words;
    if (step.verb == "image") return image(w, step.grid, why);
    if (step.verb == "scroll") return scroll(w, why);
    if (step.verb == "shade") return shade(w, why);
    if (step.verb == "overlay") return overlay(w, why);
    if (step.verb == "derive") return derive(w, why);
    if (step.verb == "text") return text(w, step.text, why);
    if (step.verb == "outline") return outline(w, why);
    if (step.verb == "generate") return generate(w, why);
    why = "unknown step";
    return false;
  }

 private:
  bool ints(const std::vector<std::string>& w, size_t first, size_t count, int* out,
            std::string& why) {
    // Checked before any word is read. Asking for 2 numbers from word 3 needs at least 5 words;
    // further words are left for the caller to judge.
    if (w.size() < first + count) {
      why = "too few numbers";
      return false;
    }
    for (size_t k = 0; k < count; ++k)
      if (!toInt(w[first + k], out[k])) {
        why = "'" + w[first + k] + "' is not a number";
        return false;
      }
    return true;
  }
  bool inRange(int r, int c, std::string& why) {
    if (r < 0 || c < 0 || r >= tile_.frameRows || c >= tile_.frameColumns) {
      why = "frame (" + std::to_string(r) + ", " + std::to_string(c) + ") outside the tile";
      return false;
    }
    return true;
  }
  // Frames are stored row by row: with 4 columns, frame (1, 2) is entry 6. There is no bounds
  // check here, so the caller must have checked r and c.
  bool has(int r, int c) { return tile_.present[static_cast<size_t>(r * tile_.frameColumns + c)]; }
  // Replaces whatever picture the frame had and sets its flag with it, so present stays in step
  // with the frames.
  void put(int r, int c, const Picture& p) {
    tile_.frame(r, c) = p;
    tile_.present[static_cast<size_t>(r * tile_.frameColumns + c)] = true;
  }
  // The frame to draw onto: itself if made, otherwise a blank one.
  Picture& canvas(int r, int c) {
    // The blank frame counts as made at once, so one overlay or text step is enough to satisfy the
    // final check in buildTiles.
    if (!has(r, c)) put(r, c, Picture(tile_.size, tile_.size));
    return tile_.frame(r, c);
  }
  // The pointer leads into the const sources, so it stays valid while tiles are being drawn; null
  // means why has been set.
  const Picture* piece(const std::string& name, std::string& why) {
    const auto it = sources_.pieces.find(name);
    if (it == sources_.pieces.end()) {
      why = "no piece named '" + name + "'";
      return nullptr;
    }
    return &it->second;
  }
  bool swaps(const std::vector<std::string>& w, size_t first, std::map<uint8_t, uint8_t>& out,
             std::string& why) {
    // Takes all words from first to the end. None at all is accepted and leaves the map empty.
    for (size_t k = first; k < w.size(); ++k)
      if (!parseSwap(w[k], out)) {
        why = "'" + w[k] + "' is not a colour swap like 8:e";
        return false;
      }
    return true;
  }
  // "T:r:c" names frame (r, c) of an already finished tile T, or of this tile.
  const Picture* frameNamed(const std::string& name, std::string& why) {
    int t, r, c;
    if (std::sscanf(name.c_str(), "%d:%d:%d", &t, &r, &c) != 3) {
      why = "'" + name + "' is not a frame like 12:0:0";
      return nullptr;
    }
    return frameOf(t, r, c, why);
  }
  const Picture* frameOf(int t, int r, int c, std::string& why) {
    // While tile 5 is built, tiles 0 to 4 are complete and tile 5 itself may be read where its
    // frames are made; tile 6 or a negative number gives null. The bounds are tested before
    // present is indexed.
    const BuiltTile* src = t == self() ? &tile_ : t >= 0 && t < self() ? &tiles_[static_cast<size_t>(t)] : nullptr;
    if (!src || r < 0 || c < 0 || r >= src->frameRows || c >= src->frameColumns ||
        !src->present[static_cast<size_t>(r * src->frameColumns + c)]) {
      why = "frame " + std::to_string(t) + ":" + std::to_string(r) + ":" + std::to_string(c) +
            " is not made yet";
      return nullptr;
    }
    return &src->frame(r, c);
  }
  // The tile's number is its position in the vector, so it holds only while tile_ lives inside
  // tiles_.
  int self() const { return static_cast<int>(&tile_ - tiles_.data()); }

  bool image(const std::vector<std::string>& w, const Picture& grid, std::string& why) {
    int rc[2];
    if (!ints(w, 0, 2, rc, why) || !inRange(rc[0], rc[1], why)) return false;
    // Unlike the steps that draw over a frame, image refuses one that exists, so it has to come
    // before any overlay or text on the same frame.
    if (has(rc[0], rc[1])) {
      why = "frame given twice";
      return false;
    }
    put(rc[0], rc[1], grid);
    return true;
  }

  // scroll ROW PIECE X Y W H DX DY: column c shows the piece moved by c * (DX, DY).
  bool scroll(const std::vector<std::string>& w, std::string& why) {
    int r;
    int box[6];
    if (w.size() != 8 || !toInt(w[0], r) || !ints(w, 2, 6, box, why)) {
      if (why.empty()) why = "scroll ROW PIECE X Y W H DX DY";
      return false;
    }
    // Two failures meet here: inRange explains a bad row itself, while a frame not made yet leaves
    // why empty and gets the message below.
    if (!inRange(r, 0, why) || !has(r, 0)) {
      if (why.empty()) why = "scroll needs image (ROW, 0) first";
      return false;
    }
    const Picture* p = piece(w[1], why);
    if (!p) return false;
    // A copy, because the loop draws the piece into column 0 first; the later columns must start
    // from the picture without it.
    const Picture base = tile_.frame(r, 0);
    for (int c = 0; c < tile_.frameColumns; ++c) {
      // A column made earlier keeps its own picture and gets the piece on top. With DX 2 and DY 0,
      // columns 0, 1 and 2 show the piece moved by 0, 2 and 4.
      if (!has(r, c)) put(r, c, base);
      scrollInto(tile_.frame(r, c), *p, box[0], box[1], box[2], box[3], c * box[4], c * box[5]);
    }
    return true;
  }

  // shade ROW from ROW0 SWAPS...: every column of ROW is ROW0's recoloured.
  bool shade(const std::vector<std::string>& w, std::string& why) {
    int r, r0;
    std::map<uint8_t, uint8_t> map;
    if (w.size() < 3 || !toInt(w[0], r) || w[1] != "from" || !toInt(w[2], r0)) {
      why = "shade ROW from ROW0 SWAPS...";
      return false;
    }
    // Testing column 0 is enough for both rows, since the loop stays within the tile's columns.
    if (!inRange(r, 0, why) || !inRange(r0, 0, why) || !swaps(w, 3, map, why)) return false;
    for (int c = 0; c < tile_.frameColumns; ++c) {
      if (!has(r0, c)) {
        why = "shade needs every column of row " + w[2];
        return false;
      }
      put(r, c, swapped(tile_.frame(r0, c), map));
    }
    return true;
  }

  // overlay ROW COLUMN PIECE X Y [SWAPS...]: the piece, recoloured, drawn with its
  // top-left at (X, Y).
  bool overlay(const std::vector<std::string>& w, std::string& why) {
    int rc[2], xy[2];
    std::map<uint8_t, uint8_t> map;
    if (w.size() < 5 || !ints(w, 0, 2, rc, why) || !ints(w, 3, 2, xy, why)) {
      if (why.empty()) why = "overlay ROW COLUMN PIECE X Y [SWAPS...]";
      return false;
    }
    if (!inRange(rc[0], rc[1], why) || !swaps(w, 5, map, why)) return false;
    const Picture* p = piece(w[2], why);
    if (!p) return false;
    // canvas comes after every check, so a rejected overlay does not leave a blank frame marked as
    // made.
    stamp(canvas(rc[0], rc[1]), swapped(*p, map), xy[0], xy[1]);
    return true;
  }

  // derive ROW COLUMN from TILE ROW0 COLUMN0 [SWAPS...]: a recoloured copy.
  bool derive(const std::vector<std::string>& w, std::string& why) {
    int rc[2], src[3];
    std::map<uint8_t, uint8_t> map;
    if (w.size() < 6 || w[2] != "from" || !ints(w, 0, 2, rc, why) || !ints(w, 3, 3, src, why)) {
      if (why.empty()) why = "derive ROW COLUMN from TILE ROW0 COLUMN0 [SWAPS...]";
      return false;
    }
    if (!inRange(rc[0], rc[1], why) || !swaps(w, 6, map, why)) return false;
    const Picture* p = frameOf(src[0], src[1], src[2], why);
    if (!p) return false;
    // put replaces the whole picture, so a source of another width would break the tile's frame
    // size.
    if (p->width != tile_.size) {
      why = "the frame derived from has another size";
      return false;
    }
    put(rc[0], rc[1], swapped(*p, map));
    return true;
  }

  // text ROW COLUMN CX TOP SCALE FILL OUTLINE SHADOW TEXT
  bool text(const std::vector<std::string>& w, const std::string& words, std::string& why) {
    int nums[5];
    if (!ints(w, 0, 5, nums, why) || !inRange(nums[0], nums[1], why)) return false;
    TextStyle style;
    style.scale = nums[4];
    // FILL may hold several characters. Each is stored in style.fill as its colour value, not as
    // the letter; '.' and characters outside the legend are refused.
    for (char c : w[5]) {
      const int v = valueOfLegendChar(c);
      if (v <= 0) {
        why = "fill colours must be legend characters other than '.'";
        return false;
      }
      style.fill += static_cast<char>(v);
    }
    // A word that is not exactly one character becomes '?', which is meant to fail the test below
    // like any character outside the legend.
    const int outline = valueOfLegendChar(w[6].size() == 1 ? w[6][0] : '?');
    const int shadow = valueOfLegendChar(w[7].size() == 1 ? w[7][0] : '?');
    if (outline < 0 || shadow < 0) {
      why = "outline and shadow are single legend characters ('.' for none)";
      return false;
    }
    style.outline = static_cast<uint8_t>(outline);
    style.shadow = static_cast<uint8_t>(shadow);
    return drawText(canvas(nums[0], nums[1]), sources_.pieces, nums[2], nums[3], style, words, why);
  }

  // outline ROW COLUMN COLOUR [WIDTH]: the frame ringed in COLOUR, WIDTH pixels deep (1).
  bool outline(const std::vector<std::string>& w, std::string& why) {
    int rc[2], width = 1;
    if (w.size() < 3 || w.size() > 4 || !ints(w, 0, 2, rc, why) ||
        (w.size() == 4 && !ints(w, 3, 1, &width, why))) {
      if (why.empty()) why = "outline ROW COLUMN COLOUR [WIDTH]";
      return false;
    }
    if (!inRange(rc[0], rc[1], why)) return false;
    const int colour = valueOfLegendChar(w[2].size() == 1 ? w[2][0] : '?');
    // Zero, the value of '.', is refused here although text accepts it for its outline: a ring
    // needs a colour.
    if (colour <= 0 || width < 1) {
      why = "the outline is one legend character other than '.', at least 1 pixel wide";
      return false;
    }
    if (!has(rc[0], rc[1])) {
      why = "outline needs the frame made first";
      return false;
    }
    put(rc[0], rc[1], outlined(tile_.frame(rc[0], rc[1]), static_cast<uint8_t>(colour), width));
    return true;
  }

  // The generator's name stays in w[0], so the handlers count their own words from 1.
  bool generate(const std::vector<std::string>& w, std::string& why) {
    if (w.empty()) {
      why = "generate WHAT ...";
      return false;
    }
    if (w[0] == "wall-edges") return wallEdges(w, why);
    if (w[0] == "flicker") return flicker(w, why);
    why = "unknown generator '" + w[0] + "'";
    return false;
  }

  // generate wall-edges FLOOR LEFT-EDGE: frame (m - 1, 0) for edge mask m.
  bool wallEdges(const std::vector<std::string>& w, std::string& why) {
    if (w.size() != 3 || tile_.frameRows < 15) {
      why = "generate wall-edges FLOOR LEFT-EDGE, in a tile of 15 rows";
      return false;
    }
    const Picture* floor = piece(w[1], why);
    // The second piece is looked up only if the first was found, so why names the first one
    // missing.
    const Picture* left = floor ? piece(w[2], why) : nullptr;
    if (!left) return false;
    if (floor->width != tile_.size || floor->height != tile_.size || left->width != tile_.size ||
        left->height != tile_.size) {
      why = "edge pieces must be the tile's size";
      return false;
    }
    const std::vector<Picture> masks = wallEdgeMasks(*floor, *left);
    // Mask 1 goes to row 0 and mask 15 to row 14; mask 0 has no frame. In a tile with more rows,
    // other steps must make the rest.
    for (int m = 0; m < 15; ++m) put(m, 0, masks[static_cast<size_t>(m)]);
    return true;
  }

  // generate flicker rows|columns INTENSITY SEED SOURCE...: every frame of row 0
  // (columns) or column 0 (rows) not made yet becomes a flickered copy of the
  // sources, taken in turn.
  bool flicker(const std::vector<std::string>& w, std::string& why) {
    int nums[2];
    // Five words guarantee at least one source, so the remainder by copies.size() below never
    // divides by zero.
    if (w.size() < 5 || (w[1] != "rows" && w[1] != "columns") || !ints(w, 2, 2, nums, why)) {
      if (why.empty()) why = "generate flicker rows|columns INTENSITY SEED SOURCE...";
      return false;
    }
    std::vector<const Picture*> bases;
    for (size_t k = 4; k < w.size(); ++k) {
      const Picture* p = frameNamed(w[k], why);
      if (!p) return false;
      if (p->width != tile_.size) {
        why = "flicker sources must be the tile's size";
        return false;
      }
      bases.push_back(p);
    }
    // Copies first: a source may be one of this tile's own frames.
    std::vector<Picture> copies;
    for (const Picture* p : bases) copies.push_back(*p);
    const bool alongRows = w[1] == "rows";
    const int count = alongRows ? tile_.frameRows : tile_.frameColumns;
    for (int k = 0; k < count; ++k) {
      const int r = alongRows ? k : 0, c = alongRows ? 0 : k;
      // A skipped frame still uses up its k, so sources and seeds depend on position alone. With
      // two sources and frame 0 already made, frame 1 takes the second source and frame 2 the
      // first.
      if (has(r, c)) continue;
      const Picture& base = copies[static_cast<size_t>(k) % copies.size()];
      // Each frame gets its own seed, the same on every run: SEED 7 at k = 3 gives 7 * 131 + 3 =
      // 920.
      put(r, c, flickered(base, nums[0], static_cast<uint32_t>(nums[1] * 131 + k)));
    }
    return true;
  }

  const ArtSources& sources_;
  std::vector<BuiltTile>& tiles_;
  BuiltTile& tile_;
};

}  // namespace

bool buildTiles(const ArtSources& sources, std::vector<BuiltTile>& tiles, std::string& error) {
  const int count = static_cast<int>(sources.tiles.size());
  // Sized once, before any TileSteps exists: growing the vector later would break the references
  // and the numbering by address.
  tiles.assign(static_cast<size_t>(count), BuiltTile());
  for (int t = 0; t < count; ++t) {
    // With count entries, finding each of 0..count - 1 proves there are no gaps. Tiles 0, 1 and 3
    // make count 3, and the search for 2 fails.
    const auto it = sources.tiles.find(t);
    if (it == sources.tiles.end()) {
      error = "tile " + std::to_string(t) + " is missing (tiles must be numbered 0.." +
              std::to_string(count - 1) + ")";
      return false;
    }
    const TileSource& src = it->second;
    BuiltTile& tile = tiles[static_cast<size_t>(t)];
    tile.size = src.size;
    tile.frameRows = src.frameRows;
    tile.frameColumns = src.frameColumns;
    tile.orientation = src.orientation;
    const size_t frames = static_cast<size_t>(src.frameRows) * src.frameColumns;
    tile.frames.assign(frames, Picture(src.size, src.size));
    // The blank pictures do not count as made; only a step can set these flags.
    tile.present.assign(frames, false);
    TileSteps steps(sources, tiles, tile);
    for (const Step& step : src.steps) {
      std::string why;
      if (!steps.run(step, why)) {
        error = step.where + ": " + why;
        return false;
      }
    }
    // Catches frames no step reached. The flat index is turned back into row and column for the
    // message: with 4 columns, f = 6 is frame (1, 2).
    for (size_t f = 0; f < frames; ++f)
      if (!tile.present[f]) {
        error = src.where + ": tile " + std::to_string(t) + " frame (" +
                std::to_string(f / static_cast<size_t>(src.frameColumns)) + ", " +
                std::to_string(f % static_cast<size_t>(src.frameColumns)) + ") is never made";
        return false;
      }
  }
  return true;
}
