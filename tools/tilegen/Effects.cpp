// Effects.cpp -- computed pictures: recolouring, scrolling, lettering, outlines, edge masks,
// SPDX-License-Identifier: MIT
// flicker.
#include "tools/tilegen/Effects.h"

#include <algorithm>

// Computes new pictures from existing ones, or draws into a frame the caller owns. The effects
// lean on two Picture rules: reads outside give transparent and writes outside are dropped, so
// rings, shadows and shifted bands need no edge checks of their own. Lettering measures the text
// first, builds a mask at font size, then scales and colours it. The flicker takes its random
// choices from one generator that is seeded once per call.
Picture swapped(const Picture& p, const std::map<uint8_t, uint8_t>& swaps) {
  Picture out = p;
  for (uint8_t& v : out.values) {
    const auto it = swaps.find(v);
    if (it != swaps.end()) v = it->second;
  }
  return out;
}

void scrollInto(Picture& frame, const Picture& piece, int x, int y, int w, int h, int offsetX,
                int offsetY) {
  // An empty piece would make the wrap below divide by zero.
  if (piece.width < 1 || piece.height < 1) return;
  // The % operator keeps the sign of v, so n is added and % taken again: for v = -1 and n = 8 that
  // is -1, then 7, then 7.
  auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const uint8_t v = piece.at(wrap(i + offsetX, piece.width), wrap(j + offsetY, piece.height));
      if (v != transparent) frame.set(x + i, y + j, v);
    }
}

namespace {

constexpr int glyphGap = 1;    // font pixels between letters
constexpr int spaceWidth = 3;  // font pixels of a space

const Picture* glyphFor(const PieceMap& pieces, char c) {
  const auto it = pieces.find(std::string("glyph-") + c);
  return it == pieces.end() ? nullptr : &it->second;
}

}  // namespace

// Must advance just as the pen in drawText does, or letters would miss the mask. Two glyphs 5 wide
// with a space between them give 5 + 1 + 3 + 1 + 5 = 15. A character without a glyph adds no width
// of its own, though its gap still counts.
int textWidth(const PieceMap& pieces, const std::string& text) {
  int width = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    const Picture* g = glyphFor(pieces, text[k]);
    width += text[k] == ' ' ? spaceWidth : (g ? g->width : 0);
    if (k + 1 < text.size()) width += glyphGap;
  }
  return width;
}

bool drawText(Picture& frame, const PieceMap& pieces, int cx, int top, const TextStyle& style,
              const std::string& text, std::string& error) {
  // First the letters as a mask at font size, then scaled, ringed and coloured.
  int height = 0;
  // Every character is checked before anything is drawn, so a missing glyph leaves the frame
  // untouched.
  for (char c : text) {
    if (c == ' ') continue;
    const Picture* g = glyphFor(pieces, c);
    if (!g) {
      error = std::string("no glyph for '") + c + "'";
      return false;
    }
    height = std::max(height, g->height);
  }
  const int width = textWidth(pieces, text);
  Picture mask(width, height);
  int pen = 0;
  for (char c : text) {
    if (c == ' ') {
      pen += spaceWidth + glyphGap;
      continue;
    }
    const Picture* g = glyphFor(pieces, c);
    // Shorter glyphs are pushed down so that all letters share a bottom line.
    stamp(mask, *g, pen, height - g->height);
    pen += g->width + glyphGap;
  }

  const int s = std::max(1, style.scale);
  const int w = width * s, h = height * s;
  const int left = cx - w / 2;
  // Tests a scaled pixel against the unscaled mask. The bounds come first because -1 / s rounds to
  // 0 for s above 1 and would wrongly hit the first column or row.
  auto inked = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && mask.at(x / s, y / s) != transparent;
  };
  // Shadow, ring and fill are painted in this order, so the ring covers the shadow where they
  // meet. The shadow moves by half the scale, at least 1: scale 4 gives 2.
  if (style.shadow != transparent) {
    const int d = std::max(1, s / 2);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (inked(x, y)) frame.set(left + x + d, top + y + d, style.shadow);
  }
  if (style.outline != transparent) {
    // Starts one pixel before the letters and ends one after them, so the ring can close around
    // their outer edges.
    for (int y = -1; y <= h; ++y)
      for (int x = -1; x <= w; ++x) {
        if (inked(x, y)) continue;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx) near = inked(x + dx, y + dy);
        if (near) frame.set(left + x, top + y, style.outline);
      }
  }
  const std::string fill = style.fill.empty() ? std::string(1, '\x06') : style.fill;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (inked(x, y)) {
        // Splits the height evenly among the fill colours: with 2 colours and h = 7, rows 0 to 3
        // take the first and rows 4 to 6 the second. As y stays below h, band stays inside fill.
        const size_t band = static_cast<size_t>(y) * fill.size() / static_cast<size_t>(h);
        frame.set(left + x, top + y, static_cast<uint8_t>(fill[band]));
      }
  return true;
}

Picture outlined(const Picture& p, uint8_t colour, int width) {
  Picture out = p;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (p.at(x, y) != transparent) continue;
      bool near = false;
      // Looks at p and not at out, so ring pixels already set do not make the ring grow. The
      // result keeps p's size, so a figure touching the edge gets no ring on that side.
      for (int dy = -width; dy <= width && !near; ++dy)
        for (int dx = -width; dx <= width && !near; ++dx) near = p.at(x + dx, y + dy) != transparent;
      if (near) out.set(x, y, colour);
    }
  return out;
}

std::vector<Picture> wallEdgeMasks(const Picture& floor, const Picture& leftEdge) {
  // Turning the left edge clockwise puts it on top, then right, then bottom.
  const Picture top = turnedClockwise(leftEdge);
  const Picture right = turnedClockwise(top);
  const Picture bottom = turnedClockwise(right);
  std::vector<Picture> masks;
  // Mask 0 has no picture, hence the start at 1: mask 5 is left plus right and lands at index 4.
  // Where edges overlap, the later stamp wins, so top covers left.
  for (int m = 1; m <= 15; ++m) {
    Picture p = floor;
    if (m & 1) stamp(p, leftEdge, 0, 0);
    if (m & 2) stamp(p, bottom, 0, 0);
    if (m & 4) stamp(p, right, 0, 0);
    if (m & 8) stamp(p, top, 0, 0);
    masks.push_back(p);
  }
  return masks;
}

namespace {

// A small fixed generator, so the frames come out the same on every machine.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) { next(); }
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Gives 0 to n - 1. For n of 0 or less it returns 0 without advancing the state.
  int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint32_t>(n)) : 0; }
  // below(100) gives 0 to 99, so 0 percent never succeeds and 100 always does.
  bool chance(int percent) { return below(100) < percent; }
};

}  // namespace

Picture flickered(const Picture& base, int intensity, uint32_t seed) {
  static const uint8_t glitchColours[] = {5, 13, 14, 12, 10};
  static const uint8_t noiseColours[] = {13, 5, 10, 14, 2, 12};
  Noise rng(seed);
  Picture out(base.width, base.height);
  // Intensity 50 gives 12, so a shifted band moves by -12 to 12 pixels.
  const int maxShift = 2 + intensity / 5;
  for (int y = 0; y < base.height;) {
    const int band = 2 + rng.below(14);
    const int shift = rng.chance(intensity) ? rng.below(2 * maxShift + 1) - maxShift : 0;
    const int mode = rng.below(100);
    // One draw settles both cases, so they exclude each other: at intensity 40, modes 0 to 9 drop
    // the band, 10 to 19 recolour it and the rest keep its colours.
    const bool dropped = mode < intensity / 4;
    const bool recoloured = !dropped && mode < intensity / 2;
    const uint8_t glitch = glitchColours[rng.below(5)];
    const bool scanlines = rng.chance(intensity / 3);
    for (int j = y; j < std::min(base.height, y + band); ++j) {
      // Skipped rows stay transparent, as out starts out empty.
      if (dropped || (scanlines && (j & 1))) continue;
      for (int x = 0; x < base.width; ++x) {
        // A positive shift moves the band right, and the columns it uncovers read as transparent.
        uint8_t v = base.at(x - shift, j);
        if (v == transparent) continue;
        if (recoloured && v != opaqueBlack) v = glitch;
        out.set(x, j, v);
      }
    }
    y += band;
  }
  // Sparse noise and a few bright streaks where the picture has content rows.
  const int dots = base.width * base.height * intensity / 2000;
  for (int k = 0; k < dots; ++k)
    out.set(rng.below(base.width), rng.below(base.height), noiseColours[rng.below(6)]);
  // The leading 1 means even intensity 0 draws a streak.
  const int streaks = 1 + intensity / 12;
  for (int k = 0; k < streaks; ++k) {
    const int y = rng.below(base.height);
    const int x0 = rng.below(base.width);
    const int length = 8 + rng.below(base.width / 3);
    const uint8_t c = rng.chance(50) ? 12 : 13;
    for (int x = x0; x < std::min(base.width, x0 + length); ++x)
      if (rng.chance(80)) out.set(x, y, c);
  }
  return out;
}
