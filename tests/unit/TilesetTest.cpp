// TilesetTest.cpp -- the tileset file format, damaged files, and the blitter.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/FifoInPlace.h"
#include "tests/support/TestFolders.h"

#include "core/DataPath.h"
#include "gfx/TileBlitter.h"
#include "gfx/Tileset.h"
#include "tests/unit/SmallGame.h"
#include "tests/unit/TestSupport.h"

namespace {

std::vector<Tile> parse(const std::string& text) { return parseTileset(text.data(), text.size()); }

}  // namespace

TEST(Tileset, PlacementTurnsTheListedPictureByHalfATurn) {
  const auto tiles = parse("1\n2 1 1\n1 2\n3 4\n");
  ASSERT_EQ(tiles.size(), 1u);
  const uint8_t* img = tiles[0].image(0, 0);
  ASSERT_NE(img, nullptr);
  // Element (u, v) is byte u * 2 + v: (1,1) = 1, (0,1) = 2, (1,0) = 3, (0,0) = 4.
  EXPECT_EQ(img[1 * 2 + 1], 1);
  EXPECT_EQ(img[0 * 2 + 1], 2);
  EXPECT_EQ(img[1 * 2 + 0], 3);
  EXPECT_EQ(img[0 * 2 + 0], 4);

  // Drawn with orientation 4 at lower-left corner (10, 20): 1 at (11, 20),
  // 2 at (10, 20), 3 at (11, 21), 4 at (10, 21).
  resetWorld();
  Tileset = tiles;
  Game g;
  drawTile(0, &g, 0, 0, 11, 21, 4);
  EXPECT_EQ(pixelAt(g, 11, 20), 1);
  EXPECT_EQ(pixelAt(g, 10, 20), 2);
  EXPECT_EQ(pixelAt(g, 11, 21), 3);
  EXPECT_EQ(pixelAt(g, 10, 21), 4);
}

TEST(Tileset, FramesAndValues) {
  // Two frame rows, one column; low 8 bits kept: 272 -> 16, -1 -> 255.
  const auto tiles = parse("2  1 2 1  5 6   1 1 1  272");
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].frameRows, 2);
  EXPECT_EQ(tiles[0].image(0, 0)[0], 5);
  EXPECT_EQ(tiles[0].image(1, 0)[0], 6);
  EXPECT_EQ(tiles[0].image(2, 0), nullptr);
  EXPECT_EQ(tiles[0].image(0, 1), nullptr);
  EXPECT_EQ(tiles[0].image(-1, 0), nullptr);
  EXPECT_EQ(tiles[1].image(0, 0)[0], 16);
  EXPECT_EQ(parse("1 1 1 1 -1")[0].image(0, 0)[0], 255);
}

TEST(Tileset, DamagedFilesKeepTheTilesReadCompletely) {
  struct Case { const char* text; size_t tiles; };
  const Case cases[] = {
      {"", 0},
      {"0 1 1 1 9", 0},                 // N = 0: nothing after it is read
      {"-3 1 1 1 9", 0},                // negative count
      {"2 1 1 1 9 2 1 1 1 2", 1},       // second tile truncated
      {"2 1 1 1 9 1 1 1 x", 1},         // a word that is not a number
      {"2 1 1 1 9 -1 1 1", 1},          // negative size
      {"2 1 1 1 9 100000 1 1 0", 1},    // absurd size
      {"2 1 1 1 9 1 -2 1 0", 1},        // negative frame count
      {"2 1 1 1 9 1 100000 100000 0", 1},  // absurd frame count
      {"1 1 1 1 99999999999", 0},       // a value beyond 32 bits
      {"2000000000 1 1 1 3", 1},        // absurd tile count: reads what is there
      {"1 0 1 1", 1},                   // size 0: a tile with empty images
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.text).size(), c.tiles) << c.text;
}

TEST(Tileset, AValueReadsTheSameWithinALongTextAsNearItsEnd) {
  // Within a text, away from its last bytes, the reader takes a quicker
  // path: every sign, length, separator and damage of a value reads there as
  // it does at the end. -1: the one-pixel tile is not complete.
  struct Case { const char* value; int pixel; };
  const Case cases[] = {
      {"7", 7},          {"+7", 7},          {"-1", 255},          {"007", 7},
      {"272", 16},       {"123456789", 21},  {"2147483647", 255},  {"-2147483648", 0},
      {"12x", 12},       {"2147483648", -1}, {"99999999999", -1},  {"+-1", -1},
      {"x", -1},         {"-", -1},          {"\t\n\v\f\r 9", 9},
  };
  const std::string far(40, ' ');
  for (const Case& c : cases) {
    const std::string text = std::string("1 1 1 1 ") + c.value;
    for (const std::string& t : {text, far + text + far, text + "\n" + far}) {
      const auto tiles = parse(t);
      if (c.pixel < 0) {
        EXPECT_TRUE(tiles.empty()) << c.value;
      } else {
        ASSERT_EQ(tiles.size(), 1u) << c.value;
        EXPECT_EQ(tiles[0].image(0, 0)[0], c.pixel) << c.value;
      }
    }
  }
}

TEST(Tileset, HugeHeaderInATinyFileAllocatesLittle) {
  // 256 x 256 x 1024 frames would be 64 MiB; the buffer only grows as values arrive.
  const auto tiles = parse("1 256 32 32 1 2 3");
  EXPECT_TRUE(tiles.empty());
}

TEST(Tileset, EveryTileOfALongFileIsKept) {
  // No limit on the count: 1025 one-pixel tiles, each of its own value.
  std::string text = "1025";
  for (int t = 0; t < 1025; ++t) text += " 1 1 1 " + std::to_string(t);
  const auto tiles = parse(text);
  ASSERT_EQ(tiles.size(), 1025u);
  EXPECT_EQ(tiles[1024].image(0, 0)[0], 1024 & 0xFF);
  EXPECT_EQ(tiles[1023].image(0, 0)[0], 1023 & 0xFF);
}

TEST(Tileset, ImagesAreListedRowByRowOfFrames) {
  // R = 2, M = 3: the images come as (0,0) (0,1) (0,2) (1,0) (1,1) (1,2).
  const auto tiles = parse("1 1 2 3 10 11 12 20 21 22");
  ASSERT_EQ(tiles.size(), 1u);
  for (int r = 0; r < 2; ++r)
    for (int m = 0; m < 3; ++m) EXPECT_EQ(tiles[0].image(r, m)[0], 10 * (r + 1) + m) << r << "," << m;
}

TEST(Tileset, LoadReadsTheDataFolderAndReportsAMissingFile) {
  const std::string dir = freshTestFolder("tileset_load");
  std::system(("mkdir " + dir + "tileset").c_str());
  setDataFolder(dir);
  EXPECT_FALSE(loadTileset());  // a folder where the file should be cannot be read
  std::system(("rmdir " + dir + "tileset").c_str());
  EXPECT_FALSE(loadTileset());  // no file at all
  std::FILE* f = std::fopen((dir + "tileset").c_str(), "w");
  std::fputs("1 1 1 1 7", f);
  std::fclose(f);
  EXPECT_TRUE(loadTileset());
  ASSERT_NE(tileAt(0), nullptr);
  EXPECT_EQ(tileAt(0)->image(0, 0)[0], 7);
  EXPECT_EQ(tileAt(-1), nullptr);
  EXPECT_EQ(tileAt(1), nullptr);
  setDataFolder("dat/");
}

TEST(Tileset, AFileIsReadAsItIsParsed) {
  // Two tiles of side 256, more than the reader's buffer, with values and
  // signs that fall across its edges: the file gives what the text gives.
  std::string text = "3";
  for (int t = 0; t < 2; ++t) {
    text += "\n256 1 1\n";
    for (int k = 0; k < 256 * 256; ++k) text += std::to_string((k * 7 + t) % 300 - 20) + (k % 17 ? " " : "\n");
  }
  text += "1 1 1";  // a third tile that never ends
  setDataFolder(folderWithTileset("tileset_stream", text));
  ASSERT_TRUE(loadTileset());
  setDataFolder("dat/");
  const auto expected = parse(text);
  ASSERT_EQ(expected.size(), 2u);
  ASSERT_EQ(Tileset.size(), 2u);
  for (size_t t = 0; t < 2; ++t) EXPECT_EQ(Tileset[t].data, expected[t].data) << t;
}

TEST(Tileset, AFifoIsMissingAndNeverWaitedFor) {
  const std::string dir = freshTestFolder("tileset_fifo");
  setDataFolder(dir);
  {
    FifoInPlace fifo(dir + "tileset", "1 1 1 1 7");
    EXPECT_FALSE(loadTileset());
    EXPECT_FALSE(fifo.finish()) << "the loader waited for a writer";
  }
  setDataFolder("dat/");
}

TEST(TileBlitter, EveryOrientationOfATwoByTwoImage) {
  // The image as stored: element (u, v) = byte u * 2 + v, values 1..4.
  //   (0,0)=1 (0,1)=2 (1,0)=3 (1,1)=4 -> drawn with orientation 0 at corner
  //   (0, 0): pixel (x, y) shows element (x, y).
  Tile t = solidTile(2, 1, 1, 0);
  t.data = {1, 2, 3, 4};
  // Expected pixels (0,0), (1,0), (0,1), (1,1) for each orientation.
  const uint8_t expected[8][4] = {
      {1, 3, 2, 4},  // 0 as stored
      {2, 1, 4, 3},  // 1 quarter turn anticlockwise
      {4, 2, 3, 1},  // 2 half turn
      {3, 4, 1, 2},  // 3 quarter turn clockwise
      {2, 4, 1, 3},  // 4 mirrored top to bottom
      {1, 2, 3, 4},  // 5 mirrored across the rising diagonal
      {3, 1, 4, 2},  // 6 mirrored left to right
      {4, 3, 2, 1},  // 7 mirrored across the falling diagonal
  };
  for (int o = 0; o < 8; ++o) {
    resetWorld();
    Tileset = {t};
    Game g;
    drawTile(0, &g, 0, 0, 1, 1, o);
    const uint8_t got[4] = {pixelAt(g, 0, 0), pixelAt(g, 1, 0), pixelAt(g, 0, 1), pixelAt(g, 1, 1)};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], expected[o][k]) << "orientation " << o << " pixel " << k;
  }
}

TEST(TileBlitter, TransparentZeroOpaqueBlackSixteen) {
  resetWorld();
  Tile t = solidTile(3, 1, 1, 0);
  t.data = {16, 0, 16, 0, 5, 0, 16, 0, 16};
  Tileset = {t};
  Game g;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) g.pixels[x * 256 + y] = 9;
  drawTile(0, &g, 0, 0, 1, 1, 0);
  EXPECT_EQ(pixelAt(g, 0, 0), 0);  // 16 writes black
  EXPECT_EQ(pixelAt(g, 0, 1), 9);  // 0 leaves what was there
  EXPECT_EQ(pixelAt(g, 1, 1), 5);
  const std::vector<uint8_t> once(g.pixels, g.pixels + framebufferBytes);
  drawTile(0, &g, 0, 0, 1, 1, 0);
  EXPECT_TRUE(std::equal(once.begin(), once.end(), g.pixels));
}

TEST(TileBlitter, ClipsAgainstTheTextureSize) {
  resetWorld();
  Tileset = {solidTile(8, 1, 1, 7)};
  SmallGame g;
  drawTile(0, &g, 0, 0, 64, 48, 4);  // writes x 60..63, y 44..51
  int written = 0;
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y)
      if (g.pixels[x * 64 + y]) {
        ++written;
        EXPECT_TRUE(x >= 60 && x <= 63 && y >= 44 && y <= 51) << x << "," << y;
      }
  EXPECT_EQ(written, 4 * 8);
  for (int i = 64 * 64; i < framebufferBytes; ++i) ASSERT_EQ(g.pixels[i], 0);

  std::fill(g.pixels, g.pixels + framebufferBytes, 0);
  drawTile(0, &g, 0, 0, 0, 0, 4);  // only the upper-right quarter lands
  written = 0;
  for (int i = 0; i < framebufferBytes; ++i) written += g.pixels[i] != 0;
  EXPECT_EQ(written, 4 * 4);
  EXPECT_EQ(pixelAt(g, 3, 3), 7);
}

TEST(TileBlitter, MissingTileFrameOrOrientationDrawsNothing) {
  resetWorld();
  Tileset = {solidTile(4, 1, 2, 7), solidTile(0, 1, 1, 0)};
  Game g;
  const int calls[][4] = {{5, 0, 0, 4}, {-1, 0, 0, 4}, {0, 1, 0, 4}, {0, 0, 2, 4},
                          {0, -1, 0, 4}, {0, 0, 0, 8}, {0, 0, 0, -1}, {1, 0, 0, 4}};
  for (const auto& c : calls) drawTile(c[0], &g, c[1], c[2], 10, 10, c[3]);
  for (int i = 0; i < framebufferBytes; ++i) ASSERT_EQ(g.pixels[i], 0) << i;
}
