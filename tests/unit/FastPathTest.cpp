// FastPathTest.cpp -- the frame's fast paths against their plain references:
// SPDX-License-Identifier: MIT
// the palette conversion at every vector level this machine has, the inline
// generator against the C library's rand, the mirrored blit against the
// plain loops, the Bouncer noise against the per-pixel rand() loop, the
// vector Weird field against its per-pixel loop, the ray caster's stepped
// texture rows against the division, and the word-wide frame hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "core/Game.h"
#include "core/GameRandom.h"
#include "core/Remainder.h"
#include "games/Bouncer.h"
#include "games/RayCast1.h"
#include "games/Weird.h"
#include "gfx/PaletteConvert.h"
#include "gfx/TileBlitter.h"
#include "gfx/Tileset.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Seam.h"
#include "tests/unit/TestSupport.h"
#include "tools/capture/FrameHash.h"

namespace {

TEST(PaletteConvert, EveryVectorLevelMatchesTheScalarPath) {
  std::mt19937 random(11);
  // Every column height in use and a few awkward ones; bytes mostly in the
  // palette, some outside it (shown black and counted).
  const int sizes[][3] = {{256, 192, 256}, {240, 192, 256}, {128, 96, 128}, {64, 48, 64},
                          {32, 24, 32},    {37, 53, 64},    {5, 1, 8},      {16, 31, 32}};
  int levelsRun = 0;
  for (PaletteLevel level : {PaletteLevel::Ssse3, PaletteLevel::Avx2}) {
    if (!paletteLevelAvailable(level)) continue;
    ++levelsRun;
    for (const auto& size : sizes)
      for (int round = 0; round < 20; ++round) {
        std::vector<uint8_t> pixels(framebufferBytes);
        for (uint8_t& p : pixels) p = static_cast<uint8_t>(round % 4 ? random() % 16 : random() % 256);
        std::vector<uint8_t> expected(rgbBytes, 0x5a), got(rgbBytes, 0x5a);
        const int64_t expectedMisses = convertPaletteAt(PaletteLevel::Scalar, pixels.data(),
                                                        expected.data(), size[0], size[1], size[2]);
        const int64_t misses =
            convertPaletteAt(level, pixels.data(), got.data(), size[0], size[1], size[2]);
        ASSERT_EQ(misses, expectedMisses) << static_cast<int>(level) << " " << size[0];
        ASSERT_TRUE(expected == got) << static_cast<int>(level) << " " << size[0] << "x" << size[1];
      }
  }
  // This machine has both; a build that loses them should say so here.
  if (__builtin_cpu_supports("avx2")) {
    EXPECT_EQ(levelsRun, 2);
  }
}

// Frame after frame, with a few blocks or none changed, some bytes outside
// the palette now and then: the change-only conversion leaves rgb as a full
// conversion of the newest picture would, and counts the same misses.
TEST(PaletteConvert, ConvertingOnlyTheChangesGivesTheWholeConversion) {
  std::mt19937 random(5);
  const int sizes[][3] = {{256, 192, 256}, {64, 48, 64}, {37, 53, 64}, {5, 1, 8}};
  for (PaletteLevel level : {PaletteLevel::Scalar, PaletteLevel::Ssse3, PaletteLevel::Avx2}) {
    if (!paletteLevelAvailable(level)) continue;
    for (const auto& size : sizes) {
      const int w = size[0], h = size[1], s = size[2];
      std::vector<uint8_t> pixels(framebufferBytes, 0), shown(framebufferBytes, 0);
      std::vector<uint8_t> rgb(rgbBytes, 0), expected(rgbBytes, 0);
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
        const int64_t expectedMisses =
            convertPaletteAt(PaletteLevel::Scalar, pixels.data(), expected.data(), w, h, s);
        const int64_t misses =
            convertPaletteChangesAt(level, pixels.data(), shown.data(), rgb.data(), w, h, s);
        ASSERT_EQ(misses, expectedMisses) << static_cast<int>(level) << " " << w << " frame " << frame;
        ASSERT_TRUE(rgb == expected) << static_cast<int>(level) << " " << w << "x" << h << " frame "
                                     << frame;
      }
    }
  }
}

TEST(GameRandom, GivesTheLibrarySequenceSeededAndUnseeded) {
  // Unseeded, both run as if seeded with 1.
  gameRandom = GameRandom();
  std::srand(1);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(gameRand(), std::rand()) << "unseeded, draw " << i;
  std::mt19937 pick(3);
  std::vector<unsigned> seeds = {0, 1, 2, 7, 12345, 2147483647u, 2147483648u, 4294967295u};
  for (int i = 0; i < 200; ++i) seeds.push_back(static_cast<unsigned>(pick()));
  for (unsigned seed : seeds) {
    seedGameRandom(seed);
    std::srand(seed);
    // Single draws and peeked runs mixed, across many refills of the pool.
    for (int i = 0; i < 3000;) {
      if (i % 5 == 2) {
        const int k = 1 + i % 17;
        const uint32_t* words = peekGameRandom(17);
        for (int j = 0; j < k; ++j) ASSERT_EQ(static_cast<int>(words[j] >> 1), std::rand()) << seed;
        skipGameRandom(k);
        i += k;
      } else {
        ASSERT_EQ(gameRand(), std::rand()) << "seed " << seed << " draw " << i;
        ++i;
      }
    }
  }
}

TEST(GameRandom, EveryFillLevelGivesThePlainLoopsWords) {
  // Starts and ends that are not multiples of any vector width, ranges
  // shorter than a vector's warm-up, and whole pools; nothing past the end
  // is written.
  constexpr int lag = GameRandom::lag, size = lag + GameRandom::pool + 64;
  std::mt19937 random(8);
  std::vector<uint32_t> start(size), expected(size), words(size);
  for (uint32_t& w : start) w = random();
  const std::pair<int, int> ranges[] = {{31, 32}, {31, 47}, {31, 48}, {31, 63}, {31, 64},  {31, 95},
                                        {32, 79}, {33, 200}, {47, 1000}, {100, 117}, {31, lag + GameRandom::pool},
                                        {40, size - 1}, {31 + 4096, size - 3}};
  for (RandomFillLevel level : {RandomFillLevel::plain, RandomFillLevel::sse2}) {
    if (!randomFillLevelAvailable(level)) continue;
    for (auto [from, end] : ranges) {
      expected = start;
      for (int i = from; i < end; ++i) expected[i] = expected[i - 31] + expected[i - 3];
      words = start;
      fillRandomWordsAt(level, words.data(), from, end);
      ASSERT_TRUE(words == expected) << static_cast<int>(level) << " " << from << ".." << end;
    }
  }
}

TEST(GameRandom, PeeksOfAnySizeAcrossRefillsGiveTheLibrarySequence) {
  // Peeks around a chunk and the pool, drawing none, some or all of them,
  // so that refills compute on in place and move the kept words alike.
  constexpr int total = 600000;
  std::vector<int> library(total + GameRandom::pool);
  for (unsigned seed : {1u, 5u, 3000000000u}) {
    std::srand(seed);
    for (int& r : library) r = std::rand();
    seedGameRandom(seed);
    const int sizes[] = {GameRandom::pool, 1, GameRandom::chunk + 1, 17 * 3072, GameRandom::pool - 1,
                         GameRandom::chunk, 3, GameRandom::chunk - 1, 40000};
    int at = 0;
    for (int round = 0; at < total; ++round) {
      const int n = sizes[round % 9];
      const uint32_t* words = peekGameRandom(n);
      for (int j = 0; j < n; ++j)
        ASSERT_EQ(static_cast<int>(words[j] >> 1), library[at + j]) << seed << " round " << round << " word " << j;
      const int drawn = round % 4 == 0 ? n : round % 4 == 1 ? 0 : n * 3 / 4;
      skipGameRandom(drawn);
      at += drawn;
      if (round % 3 == 0) {
        ASSERT_EQ(gameRand(), library[at]) << seed << " round " << round;
        ++at;
      }
    }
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

TEST(Remainder, DrawRemaindersInVectorsMatchTheWordAtATimeLoop) {
  std::mt19937 random(8);
  // Words whose outputs (word >> 1) sit on and beside multiples of the
  // divisor, the ends of the range, and random ones; runs of every length
  // around the vector width.
  std::vector<uint32_t> divisors;
  for (uint32_t d = 1; d <= 300; ++d) divisors.push_back(d);
  for (uint32_t d : {1023u, 65535u, 65536u, 2147483647u, 2147483648u, 4294967295u}) divisors.push_back(d);
  for (uint32_t d : divisors) {
    std::vector<uint32_t> words = {0u, 1u, 2u, 0xfffffffeu, 0xffffffffu, 0x7fffffffu, 0x80000000u};
    for (uint32_t k : {1u, 2u, 1000u, 2147483647u / d})
      for (uint32_t below : {0u, 1u}) {
        const uint64_t x = uint64_t{k} * d - below;
        if (x <= 0x7fffffffu) words.push_back(static_cast<uint32_t>(2 * x + (k & 1)));
      }
    while (words.size() < 203) words.push_back(random());
    std::vector<uint32_t> fast(words.size(), 99), plain(words.size(), 99);
    const DrawRemainders vectors(d), loop(d, false);
    for (int count : {static_cast<int>(words.size()), 7, 8, 9, 16, 31, 32, 33}) {
      vectors(words.data(), count, fast.data());
      loop(words.data(), count, plain.data());
      ASSERT_EQ(fast, plain) << "divisor " << d << " count " << count;
      if (d > 256) continue;
      std::vector<uint8_t> bytes(words.size(), 99);
      vectors(words.data(), count, bytes.data());
      for (int i = 0; i < count; ++i) ASSERT_EQ(bytes[i], plain[i]) << "bytes, divisor " << d << " count " << count;
    }
    for (size_t i = 0; i < words.size(); ++i) ASSERT_EQ(plain[i], (words[i] >> 1) % d) << words[i] << " " << d;
  }
}

class FastPathGameTest : public ::testing::Test {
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

TEST_F(FastPathGameTest, MirroredBlitMatchesThePlainLoopsInEveryOrientation) {
  std::mt19937 random(9);
  // Tiles of every size the games use and odd ones, elements 0..16 with
  // plenty of transparent and black ones.
  Tileset.clear();
  for (int size : {1, 3, 8, 16, 17, 24, 31, 32, 33, 48, 64}) {
    Tile t = solidTile(size, 2, 2, 1);
    for (uint8_t& e : t.data) e = static_cast<uint8_t>(random() % 3 == 0 ? 0 : random() % 17);
    Tileset.push_back(t);
  }
  Canvas fast, plain;
  constexpr int canvasBytes = 64 * 64;
  for (int round = 0; round < 3000; ++round) {
    // Only the 64 x 64 framebuffer of this game is ever written.
    for (int k = 0; k < canvasBytes; ++k) fast.pixels[k] = plain.pixels[k] = static_cast<uint8_t>(random() % 16);
    const int tile = static_cast<int>(random() % Tileset.size());
    const int orientation = round % 8;
    const int row = static_cast<int>(random() % 2), column = static_cast<int>(random() % 2);
    const int x = static_cast<int>(random() % 100) - 18, y = static_cast<int>(random() % 100) - 18;
    drawTile(tile, &fast, row, column, x, y, orientation);
    drawTileScalar(tile, &plain, row, column, x, y, orientation);
    ASSERT_EQ(std::memcmp(fast.pixels, plain.pixels, framebufferBytes), 0)
        << "tile " << tile << " orientation " << orientation << " at " << x << "," << y;
  }
}

// The noise as one rand() call after another, with divisions, after
// drawing `before` numbers.
std::vector<uint8_t> referenceNoise(int n, unsigned seed, int before = 0) {
  std::vector<uint8_t> picture(64 * 64, 0);
  std::srand(seed);
  for (int i = 0; i < before; ++i) std::rand();
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 48; ++y) {
      int v = n;
      for (int k = 0; k < 8; ++k) {
        const int r = std::rand() % n;
        if (v >= r) v = std::rand() % n;
      }
      if (v > 0) picture[x * 64 + y] = static_cast<uint8_t>(3 + std::rand() % 3);
    }
  return picture;
}

TEST_F(FastPathGameTest, BouncerNoiseIsThePlainRandLoop) {
  Tileset.clear();  // no sprites: only the noise is drawn
  Bouncer game;
  // Beside the freeze's own values, n past the byte-wide remainders (drawn
  // one at a time); started at several places in the generator's pool.
  const int pool = GameRandom::pool;
  for (int n : {48, 47, 32, 17, 5, 2, 1, 256, 257, 100000})
    for (unsigned seed : {1u, 77u, 4000000000u})
      for (int before : {0, 1, pool - 310 - 1, pool - 310 + 5, 2 * pool - 310 - 60000}) {
        seedGameRandom(seed);
        for (int i = 0; i < before; ++i) gameRand();
        game.freezeTimer = n;
        game.draw();
        const std::vector<uint8_t> expected = referenceNoise(n, seed, before);
        for (int x = 0; x < 64; ++x)
          for (int y = 0; y < 48; ++y)
            ASSERT_EQ(std::memcmp(game.rgbPixels + 3 * (x * 64 + y), Palette[expected[x * 64 + y]], 3), 0)
                << "n " << n << " seed " << seed << " after " << before << " at " << x << "," << y;
        // The generator stands where the plain loop left the library's.
        ASSERT_EQ(gameRand(), std::rand()) << n << " " << seed << " " << before;
      }
}

TEST(FreezeNoise, AnyStartsOfTheSideWalksGiveTheSingleWalksPixels) {
  // The side walks start at guesses; whether they meet the right walk at
  // once, late or never, the pixels and the words drawn stay the same. The
  // guesses: the expected spacing, walks that start on top of each other,
  // a little off, past the end of the pixels, and (at n = 1, where every
  // pixel draws exactly 16 numbers) off by one, so that no walk ever meets.
  std::mt19937 random(4);
  std::vector<uint32_t> words(17 * 3072);
  std::vector<uint8_t> remainders(words.size());
  for (uint32_t n : {1u, 2u, 3u, 48u, 255u, 256u}) {
    for (uint32_t& w : words) w = random();
    // The plain walk over the same words, and where each pixel ends.
    std::vector<uint8_t> expected(3072);
    std::vector<int> ends(3072);
    int at = 0;
    for (int i = 0; i < 3072; ++i) {
      uint32_t v = n;
      for (int k = 0; k < 8; ++k)
        if (v >= (words[at++] >> 1) % n) v = (words[at++] >> 1) % n;
      expected[i] = v > 0 ? static_cast<uint8_t>(3 + (words[at++] >> 1) % 3) : 0;
      ends[i] = at;
    }
    for (int count : {3072, 1000, 37, 5, 1})
      for (double spacing : {0.0, 1.0, 16.0 * 768 + 1, 13.0 * count / 4 * 1.3, 1e12}) {
        std::vector<uint8_t> colours(static_cast<size_t>(count), 99);
        const int drawn = freezeNoise(words.data(), remainders.data(), n, count, colours.data(), spacing);
        ASSERT_EQ(drawn, ends[count - 1]) << "n " << n << " count " << count << " spacing " << spacing;
        ASSERT_TRUE(std::equal(colours.begin(), colours.end(), expected.begin()))
            << "n " << n << " count " << count << " spacing " << spacing;
      }
  }
}

TEST(WeirdField, VectorsPaintThePlainLoopsPicture) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> warp(-3.0f, 3.0f);
  std::uniform_real_distribution<double> phase(-40.0, 40.0);
  // No warp (the field's centre has no direction there), warps reached by
  // whole key steps, and arbitrary ones with arbitrary phases.
  std::vector<std::pair<float, float>> warps = {{0.0f, 0.0f}, {0.075f, 0.0f}, {0.0f, -0.15f}, {-1.5f, 0.75f}};
  for (int i = 0; i < 200; ++i) warps.emplace_back(warp(random), warp(random));
  for (const auto& [x, y] : warps)
    for (double p : {0.0, 40.0, -40.0, phase(random)}) {
      std::vector<uint8_t> fast(64 * 64, 99), plain(64 * 64, 99);
      drawWeirdField(x, y, p, fast.data(), 64, true);
      drawWeirdField(x, y, p, plain.data(), 64, false);
      ASSERT_EQ(fast, plain) << "warp " << x << "," << y << " phase " << p;
    }
}

TEST(SliceTextureRows, StepsGiveTheDivisionsQuotients) {
  // Every slice height up to well past the picture and some huge ones, slices
  // clipped or not, an odd picture height so that numerators start negative.
  std::vector<int32_t> heights;
  for (int32_t l = 1; l <= 400; ++l) heights.push_back(l);
  for (int32_t l : {1000, 65536, 1 << 30, 2147483647}) heights.push_back(l);
  for (int H : {48, 47})
    for (int32_t l : heights)
      for (int32_t from : {0, H / 2 - l / 2, H / 2 - l / 2 + 1}) {
        if (from < 0) continue;
        const int32_t to = H - 1;
        std::vector<int64_t> rows(static_cast<size_t>(to - from > 0 ? to - from : 0) + 1, -99);
        sliceTextureRows(H, l, from, to, rows.data());
        for (int32_t y = from; y < to; ++y)
          ASSERT_EQ(rows[static_cast<size_t>(y - from)], 8 * (2 * static_cast<int64_t>(y) - H + l) / l)
              << "H " << H << " height " << l << " from " << from << " row " << y;
      }
}

TEST(WallSliceFill, VectorsPaintThePlainLoopsColumn) {
  // Slice heights from a single row through the picture's height to walls
  // at no distance; tiles smaller than, equal to and larger than 16 (the
  // small ones take the plain loop either way, and must still match); every
  // texture column; the slice as the ray caster clips it, and parts of it
  // that start, end or lie inside it, down to single rows; pictures of
  // several even heights, so the slice sits at different places in the column.
  std::mt19937 random(12);
  std::vector<int32_t> heights;
  for (int32_t l = 1; l <= 160; ++l) heights.push_back(l);
  for (int32_t l : {255, 256, 1000, 4097, 65536, 1 << 30, 2147483647}) heights.push_back(l);
  constexpr int length = 64;
  for (int S : {4, 15, 16, 17, 32}) {
    // Texels of every kind: 0, 16 (black) and the colours between.
    std::vector<uint8_t> image(static_cast<size_t>(S) * S);
    for (uint8_t& b : image) b = static_cast<uint8_t>(random() % 17);
    for (int H : {48, 64, 30, 2})
      for (int32_t l : heights) {
        const int32_t start = std::max(H / 2 - l / 2, 0), end = std::min(H / 2 + l / 2, H - 1);
        std::vector<std::pair<int32_t, int32_t>> spans = {{start, end}, {start, end - 1},
                                                          {start + 1, end}, {start, start + 1},
                                                          {end - 1, end}, {start + 3, end - 5}};
        for (int k = 0; k < 4; ++k) {
          const int32_t a = start + static_cast<int32_t>(random() % (end - start + 1));
          spans.emplace_back(a, a + static_cast<int32_t>(random() % (end - a + 1)));
        }
        for (const auto& [from, to] : spans) {
          if (from < start || to > end) continue;
          for (int u = 0; u < S; ++u) {
            const uint8_t* texels = image.data() + static_cast<size_t>(u) * S;
            std::vector<uint8_t> fast(length), plain(length);
            for (int y = 0; y < length; ++y) fast[y] = plain[y] = static_cast<uint8_t>(40 + y);
            fillWallSlice(H, l, from, to, texels, S, fast.data(), length, true);
            fillWallSlice(H, l, from, to, texels, S, plain.data(), length, false);
            ASSERT_EQ(fast, plain) << "tile " << S << " H " << H << " height " << l << " rows "
                                   << from << ".." << to << " texture column " << u;
          }
        }
      }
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
