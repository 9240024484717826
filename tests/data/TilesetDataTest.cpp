// TilesetDataTest.cpp -- the generated "dat/tileset": it loads, and every tile has
// the size, frames and content that the games drawing it rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/Tileset.h"

namespace {

std::vector<Tile> loadGenerated() {
  std::ifstream file("dat/tileset", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string s = text.str();
  return parseTileset(s.data(), s.size());
}

const std::vector<Tile>& tiles() {
  static const std::vector<Tile> loaded = loadGenerated();
  return loaded;
}

const Tile& tile(int index) { return tiles()[static_cast<size_t>(index)]; }

bool isEmpty(const Tile& t, int r, int c) {
  const uint8_t* img = t.image(r, c);
  for (int k = 0; k < t.size * t.size; ++k)
    if (img[k] != 0) return false;
  return true;
}

bool sameImage(const Tile& a, int ra, int ca, const Tile& b, int rb, int cb) {
  if (a.size != b.size) return false;
  const uint8_t* x = a.image(ra, ca);
  const uint8_t* y = b.image(rb, cb);
  return std::equal(x, x + a.size * a.size, y);
}

// The value shown at offset (i, j) from the lower-left corner (j upward) when a
// game draws the image with orientation 4, as all but the chaser are drawn.
uint8_t shownAt(const Tile& t, int r, int c, int i, int j) {
  return t.image(r, c)[i * t.size + (t.size - 1 - j)];
}

class TilesetData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(tiles().size(), 29u) << "dat/tileset missing, unreadable or short";
  }
};

TEST_F(TilesetData, EveryTileHasTheSizeAndFramesItsGamesUse) {
  // Sizes are what fills a cell or a picture; frame counts are the least the
  // games index (more do no harm).
  struct Need {
    int tile, minSize, maxSize, rows, columns;
    const char* use;
  };
  const Need needs[] = {
      {0, 64, 64, 1, 1, "BigGrid wall"},
      {1, 64, 64, 15, 1, "BigGrid wall edges, one per mask"},
      {2, 64, 64, 1, 1, "BigGrid player"},
      {3, 64, 64, 2, 6, "BigGrid terminal, ready and used, (tickCount/2) mod 6"},
      {4, 64, 64, 2, 1, "BigGrid door A, open and closed"},
      {5, 16, 16, 1, 1, "SmallGrid wall"},
      {6, 16, 16, 2, 1, "SmallGrid button, up and pressed"},
      {7, 16, 16, 1, 1, "SmallGrid figure"},
      {8, 8, 8, 1, 1, "SmallGrid2 wall"},
      {9, 8, 8, 1, 1, "SmallGrid2 figure and Bouncer player"},
      {10, 8, 8, 2, 1, "SmallGrid2 button"},
      {11, 64, 64, 2, 1, "BigGrid door B"},
      {12, 192, 256, 2, 1, "the two title cards over 256 x 192"},
      {13, 16, 16, 1, 1, "SmallGrid floor"},
      {14, 8, 8, 1, 1, "SmallGrid2 floor"},
      {15, 16, 16, 2, 1, "maze wall, two faces"},
      {16, 16, 16, 2, 1, "maze door of button1Held, two faces"},
      {17, 16, 16, 2, 1, "maze door of button2Held, two faces"},
      {18, 16, 16, 2, 1, "maze terminal, ready and fired"},
      {19, 32, 32, 1, 6, "Face, columns 0, 3, 4, 5 over 32 x 24"},
      {20, 64, 64, 1, 1, "BigGrid start pad"},
      {21, 16, 16, 1, 1, "SmallGrid start pad"},
      {22, 8, 8, 1, 1, "SmallGrid2 start pad"},
      {23, 192, 256, 8, 1, "title flicker, rand() mod 8 rows"},
      {24, 8, 8, 1, 2, "Bouncer chaser, (tickCount/8) mod 2"},
      {25, 8, 8, 4, 1, "Tetris blocks, three colours and matched"},
      {26, 24, 24, 1, 1, "Platform figure"},
      {27, 24, 24, 9, 1, "Platform cells"},
      {28, 192, 256, 1, 8, "end picture, rand() mod 8 columns"},
  };
  for (const Need& n : needs) {
    SCOPED_TRACE(std::string("tile ") + std::to_string(n.tile) + ": " + n.use);
    const Tile& t = tile(n.tile);
    EXPECT_GE(t.size, n.minSize);
    EXPECT_LE(t.size, n.maxSize);
    EXPECT_GE(t.frameRows, n.rows);
    EXPECT_GE(t.frameColumns, n.columns);
  }
}

TEST_F(TilesetData, EveryValueIsAColourTransparentOrOpaqueBlack) {
  for (size_t t = 0; t < tiles().size(); ++t)
    for (size_t k = 0; k < tiles()[t].data.size(); ++k)
      ASSERT_LE(tiles()[t].data[k], 16) << "tile " << t << " byte " << k;
}

TEST_F(TilesetData, NoDrawnFrameIsEmpty) {
  for (int t = 0; t < static_cast<int>(tiles().size()); ++t) {
    const Tile& tl = tile(t);
    for (int r = 0; r < tl.frameRows; ++r)
      for (int c = 0; c < tl.frameColumns; ++c) {
        if (t == 19 && (c == 1 || c == 2)) continue;  // Face never draws these
        EXPECT_FALSE(isEmpty(tl, r, c)) << "tile " << t << " frame (" << r << ", " << c << ")";
      }
  }
}

TEST_F(TilesetData, AnimationFramesAllDiffer) {
  // Each sequence is shown frame after frame; two equal frames would stutter.
  struct Sequence {
    int tile;
    bool alongColumns;  // frames along the columns of every row, else along the rows
  };
  const Sequence sequences[] = {{3, true},  {16, true}, {17, true}, {18, true},
                                {23, false}, {24, true}, {28, true}};
  for (const Sequence& s : sequences) {
    const Tile& t = tile(s.tile);
    const int lines = s.alongColumns ? t.frameRows : 1;
    const int frames = s.alongColumns ? t.frameColumns : t.frameRows;
    for (int line = 0; line < lines; ++line)
      for (int a = 0; a < frames; ++a)
        for (int b = a + 1; b < frames; ++b) {
          const int ra = s.alongColumns ? line : a, ca = s.alongColumns ? a : 0;
          const int rb = s.alongColumns ? line : b, cb = s.alongColumns ? b : 0;
          EXPECT_FALSE(sameImage(t, ra, ca, t, rb, cb))
              << "tile " << s.tile << " frames (" << ra << ", " << ca << ") and (" << rb << ", "
              << cb << ")";
        }
  }
}

TEST_F(TilesetData, StatesThePlayerMustTellApartLookDifferent) {
  struct Pair {
    int tileA, rowA, columnA, tileB, rowB, columnB;
    const char* what;
  };
  const Pair pairs[] = {
      {3, 0, 0, 3, 1, 0, "terminal ready / used"},
      {4, 0, 0, 4, 1, 0, "door A open / closed"},
      {11, 0, 0, 11, 1, 0, "door B open / closed"},
      {4, 0, 0, 11, 0, 0, "door A / door B, open"},
      {4, 1, 0, 11, 1, 0, "door A / door B, closed"},
      {6, 0, 0, 6, 1, 0, "SmallGrid button up / pressed"},
      {10, 0, 0, 10, 1, 0, "SmallGrid2 button up / pressed"},
      {12, 0, 0, 12, 1, 0, "title / controls card"},
      {15, 0, 0, 15, 1, 0, "maze wall, the two lights"},
      {16, 0, 0, 16, 1, 0, "maze door 1, the two lights"},
      {17, 0, 0, 17, 1, 0, "maze door 2, the two lights"},
      {16, 0, 0, 17, 0, 0, "maze door 1 / door 2"},
      {18, 0, 0, 18, 1, 0, "maze terminal ready / fired"},
      {27, 2, 0, 27, 4, 0, "bridge 2 solid / ghost"},
      {27, 3, 0, 27, 5, 0, "bridge 3 solid / ghost"},
      {27, 2, 0, 27, 3, 0, "the two bridges"},
      {27, 6, 0, 27, 7, 0, "Platform button up / down"},
      {25, 0, 0, 25, 1, 0, "Tetris colours 1 / 2"},
      {25, 1, 0, 25, 2, 0, "Tetris colours 2 / 3"},
      {25, 0, 0, 25, 2, 0, "Tetris colours 1 / 3"},
      {25, 0, 0, 25, 3, 0, "Tetris colour 1 / matched"},
  };
  for (const Pair& p : pairs)
    EXPECT_FALSE(sameImage(tile(p.tileA), p.rowA, p.columnA, tile(p.tileB), p.rowB, p.columnB))
        << p.what;
}

TEST_F(TilesetData, EachFaceLookCoversWhateverAnotherLookDrewFirst) {
  // Face draws column 0, then the looks of the held keys, the earliest pressed
  // last; whatever order, the top look alone must decide the picture.
  const Tile& face = tile(19);
  const int S = face.size;
  auto drawn = [&](std::initializer_list<int> columns) {
    std::vector<uint8_t> picture(static_cast<size_t>(S) * S, 0);
    for (int c : columns) {
      const uint8_t* img = face.image(0, c);
      for (int k = 0; k < S * S; ++k)
        if (img[k] != 0) picture[static_cast<size_t>(k)] = img[k];
    }
    return picture;
  };
  const std::vector<uint8_t> neutral = drawn({0});
  for (int top : {3, 4, 5}) {
    EXPECT_NE(drawn({0, top}), neutral) << "look " << top << " changes nothing";
    for (int under : {3, 4, 5})
      EXPECT_EQ(drawn({0, under, top}), drawn({0, top})) << "look " << under << " shows through "
                                                         << top;
  }
}

TEST_F(TilesetData, PlatformFigureStandsInsideItsCollisionBox) {
  // Drawn centred 12 above the feet, the tile's offset (i, j) is (x - posX + 12,
  // y - posY); the box runs from posX - 4 to posX + 1 and from the feet 17 up.
  const Tile& figure = tile(26);
  bool touchesGround = false;
  for (int i = 0; i < figure.size; ++i)
    for (int j = 0; j < figure.size; ++j) {
      if (shownAt(figure, 0, 0, i, j) == 0) continue;
      EXPECT_TRUE(i >= 8 && i <= 13 && j <= 17) << "ink outside the box at (" << i << ", " << j << ")";
      touchesGround |= j == 0;
    }
  EXPECT_TRUE(touchesGround) << "the feet float above the ground";
}

TEST_F(TilesetData, WallEdgeRimsLieOnTheSidesTheirMaskNames) {
  // Frame m - 1 is drawn on a floor cell with walls at the sides of mask m: left 1,
  // below 2, right 4, above 8. A rim is a mostly inked strip two pixels deep.
  const Tile& edges = tile(1);
  const int S = edges.size;
  auto inkedShare = [&](int frame, int side) {
    int inked = 0;
    for (int along = 0; along < S; ++along)
      for (int depth = 0; depth < 2; ++depth) {
        int i = along, j = along;
        if (side == 1) i = depth;
        if (side == 2) j = depth;
        if (side == 4) i = S - 1 - depth;
        if (side == 8) j = S - 1 - depth;
        inked += shownAt(edges, frame, 0, i, j) != 0;
      }
    return inked / (2.0 * S);
  };
  for (int mask = 1; mask <= 15; ++mask)
    for (int side : {1, 2, 4, 8}) {
      const bool rim = inkedShare(mask - 1, side) > 0.5;
      EXPECT_EQ(rim, (mask & side) != 0) << "mask " << mask << ", side " << side;
    }
}

}  // namespace
