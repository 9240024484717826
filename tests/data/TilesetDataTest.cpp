// TilesetDataTest.cpp -- the generated "dat/tileset": it loads, and every tile has
// SPDX-License-Identifier: MIT
// the size, frames and content that the games drawing it rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/Palette.h"
#include "gfx/TileIds.h"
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

constexpr uint8_t opaqueBlack = 16;

class TilesetData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(tiles().size(), static_cast<size_t>(tileCount))
        << "dat/tileset missing, unreadable or short";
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
      {tileBigGridWall, 64, 64, 1, 1, "BigGrid wall"},
      {tileBigGridWallEdges, 64, 64, 15, 1, "BigGrid wall edges, one per mask"},
      {tileBigGridPlayer, 64, 64, 1, 1, "BigGrid player"},
      {tileBigGridTerminal, 64, 64, 2, 6, "BigGrid terminal, ready and used, (tickCount/2) mod 6"},
      {tileBigGridDoorA, 64, 64, 2, 1, "BigGrid door A, open and closed"},
      {tileSmallGridWall, 16, 16, 1, 1, "SmallGrid wall"},
      {tileSmallGridButton, 16, 16, 2, 1, "SmallGrid button, up and pressed"},
      {tileSmallGridFigure, 16, 16, 1, 1, "SmallGrid figure"},
      {tileSmallGrid2Wall, 8, 8, 1, 1, "SmallGrid2 wall"},
      {tileSmallGrid2Figure, 8, 8, 1, 1, "SmallGrid2 figure and Bouncer player"},
      {tileSmallGrid2Button, 8, 8, 2, 1, "SmallGrid2 button"},
      {tileBigGridDoorB, 64, 64, 2, 1, "BigGrid door B"},
      {tileTitle, 192, 256, 2, 1, "the two title cards over 256 x 192"},
      {tileSmallGridFloor, 16, 16, 1, 1, "SmallGrid floor"},
      {tileSmallGrid2Floor, 8, 8, 1, 1, "SmallGrid2 floor"},
      {tileMazeWall, 16, 16, 2, 1, "maze wall, two faces"},
      {tileMazeDoor1, 16, 16, 2, 1, "maze door of button1Held, two faces"},
      {tileMazeDoor2, 16, 16, 2, 1, "maze door of button2Held, two faces"},
      {tileMazeTerminal, 16, 16, 2, 1, "maze terminal, ready and fired"},
      {tileFace, 32, 32, 1, 6, "Face, columns 0, 3, 4, 5 over 32 x 24"},
      {tileBigGridStartPad, 64, 64, 1, 1, "BigGrid start pad"},
      {tileSmallGridStartPad, 16, 16, 1, 1, "SmallGrid start pad"},
      {tileSmallGrid2StartPad, 8, 8, 1, 1, "SmallGrid2 start pad"},
      {tileTitleBreakup, 192, 256, 8, 1, "title flicker, rand() mod 8 rows"},
      {tileBouncerChaser, 8, 8, 1, 2, "Bouncer chaser, (tickCount/8) mod 2"},
      {tileTetrisBlock, 8, 8, 4, 1, "Tetris blocks, three colours and matched"},
      {tilePlatformFigure, 24, 24, 1, 1, "Platform figure"},
      {tilePlatformLevel, 24, 24, 9, 1, "Platform cells"},
      {tileEndPicture, 192, 256, 1, 8, "end picture, rand() mod 8 columns"},
      {tilePause, 128, 128, 1, 1, "the paused card over 128 x 96"},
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
        if (t == tileFace && (c == 1 || c == 2)) continue;  // Face never draws these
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
  const Sequence sequences[] = {
      {tileBigGridTerminal, true}, {tileMazeDoor1, true},     {tileMazeDoor2, true},
      {tileMazeTerminal, true},    {tileTitleBreakup, false}, {tileBouncerChaser, true},
      {tileEndPicture, true}};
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
      {tileBigGridTerminal, 0, 0, tileBigGridTerminal, 1, 0, "terminal ready / used"},
      {tileBigGridDoorA, 0, 0, tileBigGridDoorA, 1, 0, "door A open / closed"},
      {tileBigGridDoorB, 0, 0, tileBigGridDoorB, 1, 0, "door B open / closed"},
      {tileBigGridDoorA, 0, 0, tileBigGridDoorB, 0, 0, "door A / door B, open"},
      {tileBigGridDoorA, 1, 0, tileBigGridDoorB, 1, 0, "door A / door B, closed"},
      {tileSmallGridButton, 0, 0, tileSmallGridButton, 1, 0, "SmallGrid button up / pressed"},
      {tileSmallGrid2Button, 0, 0, tileSmallGrid2Button, 1, 0, "SmallGrid2 button up / pressed"},
      {tileTitle, 0, 0, tileTitle, 1, 0, "title / controls card"},
      {tileMazeWall, 0, 0, tileMazeWall, 1, 0, "maze wall, the two lights"},
      {tileMazeDoor1, 0, 0, tileMazeDoor1, 1, 0, "maze door 1, the two lights"},
      {tileMazeDoor2, 0, 0, tileMazeDoor2, 1, 0, "maze door 2, the two lights"},
      {tileMazeDoor1, 0, 0, tileMazeDoor2, 0, 0, "maze door 1 / door 2"},
      {tileMazeTerminal, 0, 0, tileMazeTerminal, 1, 0, "maze terminal ready / fired"},
      {tilePlatformLevel, 2, 0, tilePlatformLevel, 4, 0, "bridge 2 solid / ghost"},
      {tilePlatformLevel, 3, 0, tilePlatformLevel, 5, 0, "bridge 3 solid / ghost"},
      {tilePlatformLevel, 2, 0, tilePlatformLevel, 3, 0, "the two bridges"},
      {tilePlatformLevel, 6, 0, tilePlatformLevel, 7, 0, "Platform button up / down"},
      {tileTetrisBlock, 0, 0, tileTetrisBlock, 1, 0, "Tetris colours 1 / 2"},
      {tileTetrisBlock, 1, 0, tileTetrisBlock, 2, 0, "Tetris colours 2 / 3"},
      {tileTetrisBlock, 0, 0, tileTetrisBlock, 2, 0, "Tetris colours 1 / 3"},
      {tileTetrisBlock, 0, 0, tileTetrisBlock, 3, 0, "Tetris colour 1 / matched"},
  };
  for (const Pair& p : pairs)
    EXPECT_FALSE(sameImage(tile(p.tileA), p.rowA, p.columnA, tile(p.tileB), p.rowB, p.columnB))
        << p.what;
}

TEST_F(TilesetData, EachFaceLookCoversWhateverAnotherLookDrewFirst) {
  // Face draws column 0, then the looks of the held keys, the earliest pressed
  // last; whatever order, the top look alone must decide the picture.
  const Tile& face = tile(tileFace);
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

TEST_F(TilesetData, PlatformFigureIsDrawnInPairsAroundItsCollisionBox) {
  // Drawn centred 12 above the feet, the tile's offset (i, j) is (x - posX + 12,
  // y - posY); the box runs from posX - 4 to posX + 1 (columns 8..13) and from
  // the feet 17 up. The figure may overhang the box by three columns a side.
  const Tile& figure = tile(tilePlatformFigure);
  bool touchesGround = false;
  int left = figure.size, right = -1;
  for (int i = 0; i < figure.size; ++i)
    for (int j = 0; j < figure.size; ++j) {
      const uint8_t v = shownAt(figure, 0, 0, i, j);
      if (v == 0) continue;
      EXPECT_TRUE(i >= 5 && i <= 16 && j <= 17) << "ink outside the box at (" << i << ", " << j << ")";
      touchesGround |= j == 0;
      left = std::min(left, i);
      right = std::max(right, i);
      // Its colours come in 2 x 2 blocks on even offsets, the grain of its level.
      if (v != opaqueBlack) {
        EXPECT_EQ(v, shownAt(figure, 0, 0, i & ~1, j & ~1)) << "a lone pixel at (" << i << ", " << j << ")";
      }
    }
  EXPECT_TRUE(touchesGround) << "the feet float above the ground";
  EXPECT_GE(right - left + 1, 10) << "too narrow to read with nine games";
}

TEST_F(TilesetData, HeroesOnBusyFloorsAreRingedInOpaqueBlack) {
  // Every coloured pixel of the figure meets only ink, so no floor, wall rim or
  // star shows against it; only under the feet the tile's edge meets the ground.
  for (int t : {tileBigGridPlayer, tileSmallGridFigure, tilePlatformFigure}) {
    const Tile& figure = tile(t);
    const int S = figure.size;
    int rim = 0;
    for (int i = 0; i < S; ++i)
      for (int j = 0; j < S; ++j) {
        const uint8_t v = shownAt(figure, 0, 0, i, j);
        rim += v == opaqueBlack;
        if (v == 0 || v == opaqueBlack) continue;
        const int around[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
        for (const auto& n : around) {
          if (n[1] < 0) continue;  // below the feet
          const bool inked = n[0] >= 0 && n[0] < S && n[1] < S && shownAt(figure, 0, 0, n[0], n[1]) != 0;
          EXPECT_TRUE(inked) << "tile " << t << ": colour at (" << i << ", " << j
                             << ") meets the floor at (" << n[0] << ", " << n[1] << ")";
        }
      }
    EXPECT_GT(rim, 0) << "tile " << t;
  }
}

TEST_F(TilesetData, WallsAreFlatFillsNotCheckerboards) {
  // A checkerboard at the tile's grain (pixel pairs in BigGrid, pixels in
  // Platform) vibrates as the view moves; a 2 x 2 window of grain cells whose
  // diagonals match and differ from each other is one.
  struct Wall {
    int tile, row, grain;
  };
  for (const Wall& w : {Wall{tileBigGridWall, 0, 2}, Wall{tilePlatformLevel, 1, 1}}) {
    const Tile& t = tile(w.tile);
    int checkers = 0;
    for (int i = 0; i + 2 * w.grain <= t.size; i += w.grain)
      for (int j = 0; j + 2 * w.grain <= t.size; j += w.grain) {
        const uint8_t a = shownAt(t, w.row, 0, i, j), b = shownAt(t, w.row, 0, i + w.grain, j);
        const uint8_t c = shownAt(t, w.row, 0, i, j + w.grain);
        const uint8_t d = shownAt(t, w.row, 0, i + w.grain, j + w.grain);
        checkers += a == d && b == c && a != b;
      }
    EXPECT_EQ(checkers, 0) << "tile " << w.tile << " frame row " << w.row;
  }
}

TEST_F(TilesetData, EndPictureFlickersInAtMostTwoFramesOfEight) {
  // BigGrid draws a random column on every draw. A column is a glitch when more
  // than 1 % of the seen picture (rows 32..223 of 256) differs from the clean
  // column 0; with more than two the picture strobes.
  const Tile& end = tile(tileEndPicture);
  const int seen = end.size * 192;
  int glitches = 0;
  for (int c = 1; c < end.frameColumns; ++c) {
    int differing = 0;
    for (int i = 0; i < end.size; ++i)
      for (int j = 32; j < 224; ++j) differing += shownAt(end, 0, c, i, j) != shownAt(end, 0, 0, i, j);
    glitches += differing * 100 > seen;
  }
  EXPECT_LE(glitches, 2);
}

// Rec. 709 luma of a value, with opaque black as black.
double luma(uint8_t v) {
  const uint8_t* c = Palette[v < 16 ? v : 0];
  return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

uint8_t mostCommon(const Tile& t, int r, int c) {
  int counts[17] = {};
  const uint8_t* img = t.image(r, c);
  for (int k = 0; k < t.size * t.size; ++k) ++counts[std::min<int>(img[k], 16)];
  return static_cast<uint8_t>(std::max_element(counts, counts + 17) - counts);
}

// The share of the seen picture (rows 32..223 of a 256 tile, drawn over the
// whole screen on black) whose luma changes by more than 40 of 255 from one
// frame to the other.
double flashingShare(const Tile& t, int ra, int ca, const Tile& u, int rb, int cb) {
  int changed = 0;
  for (int i = 0; i < t.size; ++i)
    for (int j = 32; j < 224; ++j)
      changed += std::abs(luma(shownAt(t, ra, ca, i, j)) - luma(shownAt(u, rb, cb, i, j))) > 40.0;
  return changed / (t.size * 192.0);
}

TEST_F(TilesetData, PicturesDrawnAtRandomEveryFrameDoNotFlash) {
  // BigGrid draws these with a frame chosen at random on every draw, so any
  // frame may follow any other (and the title's breakup follows the controls
  // card): from one to the next at most 5 % of the screen may change its
  // brightness markedly, or the picture strobes.
  struct Frame {
    int tile, row, column;
  };
  std::vector<std::vector<Frame>> sets;
  std::vector<Frame> breakup = {{tileTitle, 1, 0}};
  for (int r = 0; r < tile(tileTitleBreakup).frameRows; ++r) breakup.push_back({tileTitleBreakup, r, 0});
  std::vector<Frame> end;
  for (int c = 0; c < tile(tileEndPicture).frameColumns; ++c) end.push_back({tileEndPicture, 0, c});
  for (const std::vector<Frame>& frames : {breakup, end})
    for (size_t a = 0; a < frames.size(); ++a)
      for (size_t b = a + 1; b < frames.size(); ++b) {
        const Frame& x = frames[a];
        const Frame& y = frames[b];
        EXPECT_LE(flashingShare(tile(x.tile), x.row, x.column, tile(y.tile), y.row, y.column), 0.05)
            << "tile " << x.tile << " (" << x.row << ", " << x.column << ") to tile " << y.tile << " ("
            << y.row << ", " << y.column << ")";
      }
}

TEST_F(TilesetData, MazeWallStandsOnABrightFloorLineWithNoBlack) {
  // The maze's floor and sky are black: black mortar would make the wall float.
  // Its bottom row is the floor line, brighter than anything else on the face,
  // and the face keeps most of itself dark so it does not glare.
  const Tile& wall = tile(tileMazeWall);
  const int S = wall.size;
  for (int face = 0; face < 2; ++face) {
    SCOPED_TRACE("face " + std::to_string(face));
    const uint8_t line = shownAt(wall, face, 0, 0, 0);
    const double stone = luma(mostCommon(wall, face, 0));
    int bright = 0;
    for (int i = 0; i < S; ++i)
      for (int j = 0; j < S; ++j) {
        const uint8_t v = shownAt(wall, face, 0, i, j);
        EXPECT_TRUE(v != 0 && v != opaqueBlack) << "black at (" << i << ", " << j << ")";
        if (j == 0) {
          EXPECT_EQ(v, line) << "the floor line breaks at " << i;
        } else {
          EXPECT_LT(luma(v), luma(line)) << "as bright as the floor line at (" << i << ", " << j << ")";
        }
        bright += luma(v) > stone;
      }
    EXPECT_LE(bright * 100, 15 * S * S) << "bright pixels cover " << bright << " of " << S * S;
  }
}

TEST_F(TilesetData, PadsReadAsPadsNotAsWallsOrFigures) {
  // SmallGrid2's button, up: a hollow ring round a small core, lighter than
  // its room's walls and in none of their main colour, so it reads as
  // something to step on.
  const Tile& button = tile(tileSmallGrid2Button);
  const uint8_t wallColour = mostCommon(tile(tileSmallGrid2Wall), 0, 0);
  for (int i = 0; i < button.size; ++i)
    for (int j = 0; j < button.size; ++j) {
      const uint8_t v = shownAt(button, 0, 0, i, j);
      const bool middle = i >= 2 && i <= 5 && j >= 2 && j <= 5;
      const bool core = i >= 3 && i <= 4 && j >= 3 && j <= 4;
      if (middle && !core) {
        EXPECT_EQ(v, 0) << "the ring is filled at (" << i << ", " << j << ")";
      } else if (v != 0 && v != opaqueBlack) {
        EXPECT_TRUE(v != wallColour && luma(v) > luma(wallColour))
            << "wall-like ring at (" << i << ", " << j << ")";
      }
    }
  // BigGrid's start pad shares no colour with the figure that stands on it.
  bool heroColour[17] = {};
  const Tile& hero = tile(tileBigGridPlayer);
  for (uint8_t v : hero.data) heroColour[std::min<int>(v, 16)] = true;
  for (uint8_t v : tile(tileBigGridStartPad).data)
    if (v != 0 && v != opaqueBlack) {
      EXPECT_FALSE(heroColour[v]) << "the pad wears the figure's colour " << int(v);
    }
}

double brightest(const Tile& t, int r, int c) {
  double most = 0.0;
  for (int i = 0; i < t.size; ++i)
    for (int j = 0; j < t.size; ++j) most = std::max(most, luma(shownAt(t, r, c, i, j)));
  return most;
}

TEST_F(TilesetData, ButtonsAreTheBrightestThingsInTheirRooms) {
  // A button, up, is what the player looks for: its core is white, brighter
  // than the room's walls, floor and start pad, and the wall wears none of
  // the colours the button adds to its floor (they link it to what it opens).
  struct Room {
    int button, wall, floor, pad;
    const char* name;
  };
  const Room rooms[] = {{tileSmallGridButton, tileSmallGridWall, tileSmallGridFloor, tileSmallGridStartPad, "SmallGrid"},
                        {tileSmallGrid2Button, tileSmallGrid2Wall, tileSmallGrid2Floor, tileSmallGrid2StartPad,
                         "SmallGrid2"}};
  for (const Room& room : rooms) {
    SCOPED_TRACE(room.name);
    const Tile& button = tile(room.button);
    const int middle = button.size / 2;
    EXPECT_EQ(shownAt(button, 0, 0, middle, middle), 6) << "no white core";
    const double shine = brightest(button, 0, 0);
    for (int other : {room.wall, room.floor, room.pad})
      EXPECT_GT(shine, brightest(tile(other), 0, 0)) << "tile " << other << " outshines the button";
    bool onFloor[17] = {};
    for (uint8_t v : tile(room.floor).data) onFloor[std::min<int>(v, 16)] = true;
    bool inWall[17] = {};
    for (uint8_t v : tile(room.wall).data) inWall[std::min<int>(v, 16)] = true;
    for (uint8_t v : std::vector<uint8_t>(button.image(0, 0), button.image(0, 0) + button.size * button.size))
      if (v != 0 && v != opaqueBlack && !onFloor[v]) {
        EXPECT_FALSE(inWall[v]) << "the wall wears the button's colour " << int(v);
      }
  }
}

TEST_F(TilesetData, WallEdgeRimsLieOnTheSidesTheirMaskNames) {
  // Frame m - 1 is drawn on a floor cell with walls at the sides of mask m: left 1,
  // below 2, right 4, above 8. A rim is a mostly inked strip two pixels deep.
  const Tile& edges = tile(tileBigGridWallEdges);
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
