// FrameLoopsTest.cpp -- the frame's plain loops against their obvious forms:
// SPDX-License-Identifier: MIT
// the change-only palette conversion, the inline generator against the C
// library's rand, its fill loop, the remainder by multiplication, the
// blit against the orientation table, and the word-wide frame hash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "core/Game.h"
#include "core/GameRandom.h"
#include "core/Remainder.h"
#include "gfx/Orientation.h"
#include "gfx/PaletteConvert.h"
#include "gfx/TileBlitter.h"
#include "gfx/Tileset.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Seam.h"
#include "tests/unit/TestSupport.h"
#include "tools/capture/FrameHash.h"

namespace {

// Frame after frame, with a few blocks or none changed, some bytes outside
// the palette now and then: the change-only conversion leaves rgb as the
// byte-by-byte lookup of the newest picture, and counts its misses; the
// whole conversion gives the same.
TEST(PaletteConvert, ConvertingOnlyTheChangesGivesTheLookupOfTheWholePicture) {
  std::mt19937 random(5);
  const int sizes[][3] = {{256, 192, 256}, {240, 192, 256}, {64, 48, 64}, {37, 53, 64}, {5, 1, 8}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1], s = size[2];
    std::vector<uint8_t> pixels(framebufferBytes, 0), shown(framebufferBytes, 0);
    std::vector<uint8_t> rgb(rgbBytes, 0), whole(rgbBytes, 0), expected(rgbBytes, 0);
    for (int frame = 0; frame < 40; ++frame) {
      // Frame 0 is all black, as a new game's first; then a few changes,
      // sometimes a single byte, sometimes none at all.
      const int changes = frame == 0 ? 0 : static_cast<int>(random() % 6);
      for (int c = 0; c < changes; ++c) {
        const int x = static_cast<int>(random() % w), y = static_cast<int>(random() % h);
        const int run = 1 + static_cast<int>(random() % 40);
        for (int k = y; k < std::min(h, y + run); ++k)
          pixels[x * s + k] = static_cast<uint8_t>(frame % 7 == 3 ? random() % 256 : random() % 16);
      }
      int64_t expectedMisses = 0;
      for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
          const uint8_t p = pixels[x * s + y];
          expectedMisses += p > 15;
          std::memcpy(&expected[3 * (x * s + y)], Palette[p > 15 ? 0 : p], 3);
        }
      ASSERT_EQ(convertPaletteChanges(pixels.data(), shown.data(), rgb.data(), w, h, s), expectedMisses)
          << w << " frame " << frame;
      ASSERT_TRUE(rgb == expected) << w << "x" << h << " frame " << frame;
      ASSERT_EQ(convertPalette(pixels.data(), whole.data(), w, h, s), expectedMisses) << w;
      ASSERT_TRUE(whole == expected) << w << "x" << h << " frame " << frame;
    }
  }
}

TEST(GameRandom, GivesTheLibrarySequenceSeededAndUnseeded) {
  // Unseeded, both run as if seeded with 1; far enough for many refills.
  gameRandom = GameRandom();
  std::srand(1);
  for (int i = 0; i < 3 * GameRandom::chunk; ++i) ASSERT_EQ(gameRand(), std::rand()) << "unseeded, draw " << i;
  std::mt19937 pick(3);
  std::vector<unsigned> seeds = {0, 1, 2, 7, 12345, 2147483647u, 2147483648u, 4294967295u};
  for (int i = 0; i < 50; ++i) seeds.push_back(static_cast<unsigned>(pick()));
  for (unsigned seed : seeds) {
    seedGameRandom(seed);
    std::srand(seed);
    for (int i = 0; i < 2 * GameRandom::chunk + 100; ++i)
      ASSERT_EQ(gameRand(), std::rand()) << "seed " << seed << " draw " << i;
  }
}

TEST(GameRandom, TheFillLoopFollowsTheRecurrence) {
  // Ranges shorter than the nearer lag, of every small length, and long
  // ones; nothing outside the range is written.
  constexpr int lag = GameRandom::lag, size = lag + 5000;
  std::mt19937 random(8);
  std::vector<uint32_t> start(size), expected(size), words(size);
  for (uint32_t& w : start) w = random();
  const std::pair<int, int> ranges[] = {{31, 31}, {31, 32}, {31, 33}, {31, 34}, {31, 35}, {32, 79},
                                        {33, 200}, {47, 1000}, {31, size - 1}, {4096, size}};
  for (auto [from, end] : ranges) {
    expected = start;
    for (int i = from; i < end; ++i) expected[i] = expected[i - 31] + expected[i - 3];
    words = start;
    fillRandomWords(words.data(), from, end);
    ASSERT_TRUE(words == expected) << from << ".." << end;
  }
}

TEST(Remainder, MatchesTheDivisionForEveryDivisorInUseAndLargeOnes) {
  std::mt19937 random(5);
  std::vector<uint32_t> divisors;
  for (uint32_t d = 1; d <= 300; ++d) divisors.push_back(d);
  for (uint32_t d : {1000u, 65535u, 65537u, 2147483647u, 4294967295u}) divisors.push_back(d);
  for (uint32_t d : divisors) {
    const RemainderBy by(d);
    for (uint32_t x : {0u, 1u, d - 1, d, d + 1, 2147483647u, 4294967295u}) ASSERT_EQ(by(x), x % d) << x << " " << d;
    for (int i = 0; i < 2000; ++i) {
      const uint32_t x = random();
      ASSERT_EQ(by(x), x % d) << x << " " << d;
    }
  }
}

class FrameLoopsGameTest : public ::testing::Test {
 protected:
  void SetUp() override { resetWorld(); }
  void TearDown() override { resetWorld(); }
};

// A 64 x 64 game, so tiles can hang off every edge.
class Canvas : public Game {
 public:
  int width() override { return 64; }
  int height() override { return 48; }
  int textureSize() override { return 64; }
};

TEST_F(FrameLoopsGameTest, EveryOrientationDrawsWhatTheOrientationTableSays) {
  std::mt19937 random(9);
  // Tiles of every size the games use and odd ones, elements 0..16 with
  // plenty of transparent and black ones.
  Tileset.clear();
  for (int size : {1, 3, 8, 16, 17, 24, 31, 32, 33, 48, 64}) {
    Tile t = solidTile(size, 2, 2, 1);
    for (uint8_t& e : t.data) e = static_cast<uint8_t>(random() % 3 == 0 ? 0 : random() % 17);
    Tileset.push_back(t);
  }
  Canvas canvas;
  constexpr int T = 64;
  std::vector<uint8_t> expected(T * T);
  for (int round = 0; round < 3000; ++round) {
    for (int k = 0; k < T * T; ++k) canvas.pixels[k] = expected[k] = static_cast<uint8_t>(random() % 16);
    const int tile = static_cast<int>(random() % Tileset.size());
    const int orientation = round % 8;
    const int row = static_cast<int>(random() % 2), column = static_cast<int>(random() % 2);
    const int x = static_cast<int>(random() % 100) - 18, y = static_cast<int>(random() % 100) - 18;
    // Element by element, as the table and the tile's legend say.
    const Tile& t = Tileset[tile];
    const int S = t.size;
    const uint8_t* image = t.image(row, column);
    for (int i = 0; i < S; ++i)
      for (int j = 0; j < S; ++j) {
        const int px = x - S / 2 + i, py = y - S / 2 + j;
        if (px < 0 || px >= T || py < 0 || py >= T) continue;
        const ImageElement e = sourceElement(orientation, S, i, j);
        const uint8_t value = image[e.u * S + e.v];
        if (value != 0) expected[px * T + py] = value == 16 ? 0 : value;
      }
    drawTile(tile, &canvas, row, column, x, y, orientation);
    ASSERT_EQ(std::memcmp(canvas.pixels, expected.data(), T * T), 0)
        << "tile " << tile << " orientation " << orientation << " at " << x << "," << y;
  }
}

TEST(FrameHash, EveryByteOfEveryTextureAndViewportCounts) {
  headless::reset();
  std::vector<uint8_t> rgb(32 * 32 * 3, 7);
  auto hashOf = [&](const Rect& viewport) {
    platformClearScreen();
    platformPresentGame(1, rgb.data(), 32, viewport);
    platformSwapBuffers();
    return capture::foldFrame(capture::fnvOffset);
  };
  const Rect at{0, 0, 100, 100};
  const uint64_t base = hashOf(at);
  EXPECT_EQ(hashOf(at), base);
  EXPECT_NE(hashOf(Rect{0, 0, 100, 101}), base);
  for (size_t i : {size_t(0), size_t(5), size_t(31), size_t(32), size_t(1000), rgb.size() - 1}) {
    rgb[i] ^= 0x80;
    EXPECT_NE(hashOf(at), base) << i;
    rgb[i] ^= 0x80;
  }
  // Two different bytes trading places (within a word and across lanes).
  for (size_t a : {size_t(0), size_t(8)}) {
    rgb[a] = 1;
    const uint64_t before = hashOf(at);
    std::swap(rgb[a], rgb[a + 1]);
    EXPECT_NE(hashOf(at), before) << a;
    rgb[a] = rgb[a + 1] = 7;
  }
  headless::reset();
}

}  // namespace
