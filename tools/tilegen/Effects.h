// Effects.h -- the pictures the generator computes rather than copies: recolouring,
// SPDX-License-Identifier: MIT
// scrolling screens, lettering, outlines, the wall-edge masks and the flicker frames.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/tilegen/Picture.h"
#include "tools/tilegen/Sources.h"

// p with every value found in swaps replaced by its partner.
Picture swapped(const Picture& p, const std::map<uint8_t, uint8_t>& swaps);

// Fills the window (x, y, w, h) of frame with piece, tiled and moved by
// (offsetX, offsetY): window pixel (i, j) shows piece pixel (i + offsetX, j + offsetY),
// wrapped. Transparent piece pixels leave the frame as it was.
void scrollInto(Picture& frame, const Picture& piece, int x, int y, int w, int h, int offsetX,
                int offsetY);

struct TextStyle {
  int scale = 1;         // each font pixel becomes scale x scale pixels
  std::string fill;      // colours in bands from the top of the letters down
  uint8_t outline = 0;   // one-pixel ring around the letters, 0 for none
  uint8_t shadow = 0;    // the letters again, one step down and right, 0 for none
};

// Letters a line of text from the font's "glyph-X" pieces, centred on cx with its
// top at top. False (with error) when a character has no glyph.
bool drawText(Picture& frame, const PieceMap& pieces, int cx, int top, const TextStyle& style,
              const std::string& text, std::string& error);

// The width in font pixels of text set in the font, glyph gaps included.
int textWidth(const PieceMap& pieces, const std::string& text);

// p ringed in colour: every transparent pixel within width pixels (across or
// diagonally) of an inked one takes the colour, so the figure keeps its
// silhouette on any floor.
Picture outlined(const Picture& p, uint8_t colour, int width);

// The 15 edge overlays: picture m - 1 is floor with the left-edge piece turned onto
// every side that mask m names (left 1, below 2, right 4, above 8).
std::vector<Picture> wallEdgeMasks(const Picture& floor, const Picture& leftEdge);

// A broken-up copy of base: bands shifted, dropped or recoloured, scanlines and
// sparse noise; intensity 0..100 sets how much of it. The same seed gives the same frame.
Picture flickered(const Picture& base, int intensity, uint32_t seed);
