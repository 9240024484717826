// ContactSheet.h -- one PNG showing every frame of every tile as the games show it.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "tools/tilegen/Builder.h"
#include "tools/tilegen/Sources.h"

// Frames are decoded from their file values, scaled up, transparent shown as a
// dark checkerboard and opaque black as black, each tile labelled with its index
// in the font's glyphs. False, with error, when the PNG cannot be written.
bool writeContactSheet(const std::string& path, const std::vector<BuiltTile>& tiles,
                       const PieceMap& pieces, std::string& error);
