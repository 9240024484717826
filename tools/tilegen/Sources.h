// Sources.h -- reading the art sources: tile declarations, the images drawn for
// SPDX-License-Identifier: MIT
// them, the steps that derive further frames, and the named pieces those steps use.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/tilegen/Picture.h"

// One line of a tile's description after its "tile" line, in source order.
struct Step {
  std::string verb;                // image, scroll, shade, overlay, derive, text, generate
  std::vector<std::string> words;  // the words after the verb
  std::string text;                // text: the rest of the line after its eight words
  Picture grid;                    // image: the grid that followed the line
  std::string where;               // "file:line", for messages
};

struct TileSource {
  int index = -1;
  int size = 0;
  int frameRows = 0;
  int frameColumns = 0;
  int orientation = 4;  // how the games draw it (4 for all but one)
  std::vector<Step> steps;
  std::string where;
};

using PieceMap = std::map<std::string, Picture>;

struct ArtSources {
  std::map<int, TileSource> tiles;
  PieceMap pieces;
};

// Reads one source file into sources. On failure error says where and why.
bool readSourceFile(const std::string& path, ArtSources& sources, std::string& error);

// Reads a whole word as a decimal integer; false when it is not one.
bool toInt(const std::string& s, int& out);
