// Encoding.h -- from upright pictures to the order of values in "dat/tileset", and back.
// SPDX-License-Identifier: MIT
//
// The loader stores the k-th value of an image (row p = k / S, column q = k % S)
// at element (S-1-q, S-1-p), and drawTile shows element (u, v) at screen offset
// (i, j) by its orientation table, gfx/Orientation.h, the one the blitter walks.
// The generator works out, for the orientation a tile is drawn with, which value
// must come k-th so the player sees the picture upright; the contact sheet runs
// the same rules forward to show what the game shows.
#pragma once

#include <string>
#include <vector>

#include "tools/tilegen/Builder.h"
#include "tools/tilegen/Picture.h"

// The S * S values of an upright picture in file order, for a tile drawn with orientation.
std::vector<int> fileValues(const Picture& upright, int orientation);

// What the game shows for S * S values in file order drawn with orientation, upright.
Picture shownPicture(const std::vector<int>& values, int size, int orientation);

// The whole tileset file.
std::string tilesetText(const std::vector<BuiltTile>& tiles);
