// Builder.h -- runs each tile's steps and gathers its finished frames.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "tools/tilegen/Picture.h"
#include "tools/tilegen/Sources.h"

struct BuiltTile {
  int size = 0;
  int frameRows = 0;
  int frameColumns = 0;
  int orientation = 4;
  std::vector<Picture> frames;  // frame (r, c) at r * frameColumns + c, upright
  std::vector<bool> present;    // which frames some step has made

  Picture& frame(int r, int c) { return frames[static_cast<size_t>(r * frameColumns + c)]; }
  const Picture& frame(int r, int c) const {
    return frames[static_cast<size_t>(r * frameColumns + c)];
  }
};

// Builds tiles 0..N-1 in index order (a step may only use tiles already built or
// its own finished frames). False, with error, on a gap in the indices, a bad step
// or a frame that no step made.
bool buildTiles(const ArtSources& sources, std::vector<BuiltTile>& tiles, std::string& error);
