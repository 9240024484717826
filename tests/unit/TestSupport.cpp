// TestSupport.cpp -- the clean world for each test.
// SPDX-License-Identifier: MIT
#include "tests/unit/TestSupport.h"

#include "audio/AudioState.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/ProcessEnd.h"
#include "gfx/TileIds.h"
#include "platform/HeadlessPlatform.h"

// The plain assignments come after the resets so that they have the last word over whatever those
// calls leave behind.
void resetWorld() {
  resetCoreState();
  screenWidth = 1024;
  screenHeight = 768;
  headless::reset();
  resetAudioState();
  loadedCount = sampleCount;
  Tileset = testTileset();
}

// Visits each voice slot once, beginning just past lastVoice and ending on it, so the oldest claim
// comes out first. With lastVoice at 2 after two sounds, the walk goes 3, 4 and on, wraps to 0,
// then yields voices 1 and 2.
std::vector<PlayedSound> takeSounds() {
  std::vector<PlayedSound> sounds;
  // playSample hands voices out from lastVoice + 1 on; walk them in that order.
  int v = lastVoice;
  for (int i = 0; i < voiceCount; ++i) {
    v = (v + 1) % voiceCount;
    if (claimed[v]) {
      sounds.push_back(PlayedSound{voices[v].sampleId, voices[v].volume, voices[v].pan});
      claimed[v] = false;
    }
  }
  // With all claims released, numbering restarts: the next sound goes to voice 1.
  lastVoice = 0;
  return sounds;
}

Tile solidTile(int size, int rows, int columns, uint8_t value) {
  Tile t;
  t.size = size;
  t.frameRows = rows;
  t.frameColumns = columns;
  // The cast on the first factor makes the whole product size_t. A size of 0 gives empty data.
  t.data.assign(static_cast<size_t>(size) * size * rows * columns, value);
  return t;
}

std::vector<Tile> testTileset() {
  struct Shape { int size, rows, columns; };
  // Sizes and frame counts by tile index, as the games use them.
  static const Shape shapes[tileCount] = {
      {64, 1, 1}, {64, 15, 1}, {64, 1, 1}, {64, 2, 6}, {64, 2, 1},   // 0-4 BigGrid
      {16, 1, 1}, {16, 2, 1}, {16, 1, 1},                            // 5-7 SmallGrid
      {8, 1, 1}, {8, 1, 1}, {8, 2, 1},                               // 8-10 SmallGrid2
      {64, 2, 1}, {64, 2, 1},                                        // 11-12 BigGrid
      {16, 1, 1}, {8, 1, 1},                                         // 13-14 floors
      {16, 2, 2}, {16, 2, 2}, {16, 2, 2}, {16, 2, 2},                // 15-18 RayCast1
      {32, 1, 6},                                                    // 19 Face
      {64, 1, 1}, {16, 1, 1}, {8, 1, 1},                             // 20-22 start pads
      {64, 8, 1}, {8, 1, 2}, {8, 4, 1},                              // 23 flicker, 24 chaser, 25 Tetris
      {24, 1, 1}, {24, 9, 1},                                        // 26-27 Platform
      {64, 1, 8},                                                    // 28 end picture
      {128, 1, 1},                                                   // 29 paused card
  };
  std::vector<Tile> tiles;
  for (int i = 0; i < tileCount; ++i) {
    const Shape& s = shapes[i];
    Tile t = solidTile(s.size, s.rows, s.columns, 0);
    const size_t imageBytes = static_cast<size_t>(s.size) * s.size;
    for (int r = 0; r < s.rows; ++r)
      for (int c = 0; c < s.columns; ++c) {
        // Values stay within 1 to 15, so no test image holds 0, which drawTile treats as
        // transparent.
        const uint8_t value = static_cast<uint8_t>(testTileValue(i, r, c));
        // Images lie row by row of frames: in tile 3, with six columns of side 64, frame (1, 2)
        // starts at (1 * 6 + 2) * 4096 = 32768.
        uint8_t* img = t.data.data() + (static_cast<size_t>(r) * s.columns + c) * imageBytes;
        for (size_t k = 0; k < imageBytes; ++k) img[k] = value;
      }
    tiles.push_back(std::move(t));
  }
  return tiles;
}

namespace {
// Unwinds out of endProcess to the test's own catch, carrying the status.
void throwProcessEnded(int status) { throw ProcessEnded{status}; }
}  // namespace

void installProcessEndTrap() { onProcessEnd = throwProcessEnded; }

int shownColour(Game& game, int x, int y) {
  // Pixels are stored column by column, three bytes each: with a texture size of 256, (1, 2)
  // starts at byte 3 * 258 = 774.
  const uint8_t* rgb = game.rgbPixels + 3 * (x * game.textureSize() + y);
  // The lowest index wins if two palette entries share a colour.
  for (int i = 0; i < 16; ++i)
    if (rgb[0] == Palette[i][0] && rgb[1] == Palette[i][1] && rgb[2] == Palette[i][2]) return i;
  return -1;
}
