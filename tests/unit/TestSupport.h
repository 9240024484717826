// TestSupport.h -- a clean world for each test: no games, a small test tileset,
// SPDX-License-Identifier: MIT
// audio state reset with every sample "loaded", and the sounds games asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Game.h"
#include "gfx/Tileset.h"

struct PlayedSound {
  int sampleId;
  float volume;
  float pan;
};

// Clears gameList (deleting its games), the core counters, the button flags,
// the headless seam and the audio state; marks all 46 samples as loaded so that
// playSample claims voices. The Tileset becomes testTileset().
void resetWorld();

// The sounds claimed since the last resetWorld or takeSounds, in order; frees
// their voices.
std::vector<PlayedSound> takeSounds();

// A tileset of 30 tiles with the sizes and frame counts the games use; every
// image is filled with the value 1 + (tile index mod 15), frame (r, c) adding
// r * 4 + c (mod 15), so any drawn pixel tells which tile and frame it came from.
std::vector<Tile> testTileset();

// The fill value of frame (r, c) of tile `tile` in testTileset().
inline int testTileValue(int tile, int r, int c) { return 1 + (tile + r * 4 + c) % 15; }

// The palette index the last draw of game showed at (x, y), read back from
// its texture image; -1 when it is no palette colour.
int shownColour(Game& game, int x, int y);

// A tile of side size with rows x columns frames, every element set to value.
Tile solidTile(int size, int rows, int columns, uint8_t value);

// What endProcess throws while installProcessEndTrap() is in force, so a test
// can see the status instead of losing its process.
struct ProcessEnded {
  int status;
};
void installProcessEndTrap();

// Framebuffer pixel (x, y) of a game.
inline uint8_t pixelAt(Game& game, int x, int y) { return game.pixels[x * game.textureSize() + y]; }
