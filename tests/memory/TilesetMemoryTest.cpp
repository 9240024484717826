// TilesetMemoryTest.cpp -- the tileset reader when memory runs out part way.
// SPDX-License-Identifier: MIT
//
// This program replaces the global operator new with one that can be told to
// fail once a budget of bytes is spent, and that keeps the peak of the bytes
// held, so it is a program of its own.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "gfx/Tileset.h"
#include "tests/support/TestFolders.h"

namespace {

// Bytes operator new may still hand out; negative: no limit.
long long budget = -1;

// Bytes held through operator new now, and the most held since peak was last set.
size_t held = 0;
size_t peak = 0;

}  // namespace

// Not inlined, so that the compiler never pairs a malloc it can see with a
// delete of a new it cannot.
[[gnu::noinline]] void* operator new(size_t size) {
  if (budget >= 0) {
    if (static_cast<long long>(size) > budget) throw std::bad_alloc();
    budget -= static_cast<long long>(size);
  }
  if (void* p = std::malloc(size ? size : 1)) {
    held += malloc_usable_size(p);
    if (held > peak) peak = held;
    return p;
  }
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  if (p) held -= malloc_usable_size(p);
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

// A data folder whose tileset is a count of tiles followed by that many
// empty tiles ("0 0 0"): the least text a tile can take, so the most tiles a
// file of its size can hold. Returns the file's size.
size_t writeEmptyTiles(const std::string& name, int tiles) {
  setDataFolder(folderWithTileset(name, ""));
  std::FILE* f = std::fopen(dataPath("tileset").c_str(), "w");
  std::fprintf(f, "%d", tiles);
  for (int t = 0; t < tiles; ++t) std::fputs(" 0 0 0", f);
  const long size = std::ftell(f);
  std::fclose(f);
  return static_cast<size_t>(size);
}

// The first number of the "VmSize:" line of /proc/self/status, in bytes.
size_t addressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "VmSize:") {
      size_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
  return 0;
}

}  // namespace

TEST(TilesetMemory, AFailedAllocationKeepsTheTilesReadSoFar) {
  // Ten tiles of 64 x 64, each filled with its number.
  std::string text = "10";
  for (int t = 0; t < 10; ++t) {
    text += " 64 1 1";
    for (int k = 0; k < 64 * 64; ++k) text += " " + std::to_string(t + 1);
  }
  // Room for a few tiles' images, not for ten.
  budget = 5 * 64 * 64;
  std::vector<Tile> tiles;
  bool threw = false;
  try {
    tiles = parseTileset(text.data(), text.size());
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  budget = -1;
  EXPECT_FALSE(threw);
  EXPECT_GE(tiles.size(), 1u);
  EXPECT_LT(tiles.size(), 10u);
  for (size_t t = 0; t < tiles.size(); ++t) {
    ASSERT_EQ(tiles[t].data.size(), 64u * 64) << t;
    for (uint8_t value : tiles[t].data) ASSERT_EQ(value, t + 1) << t;
  }
  // With memory back, the same text gives every tile.
  EXPECT_EQ(parseTileset(text.data(), text.size()).size(), 10u);

  // From a file, on the same budget, which is a quarter of the file's size:
  // the file is parsed as it is read, never held whole.
  setDataFolder(folderWithTileset("tileset_memory", text));
  budget = 5 * 64 * 64;
  bool loaded = false;
  try {
    loaded = loadTileset();
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  budget = -1;
  setDataFolder("dat/");
  EXPECT_FALSE(threw);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Tileset.size(), tiles.size());
}

// Three million empty tiles in 18 MB of text: the tiles' list alone would
// cost 120 MB (and twice that while it grows); it stops at the bound.
TEST(TilesetMemory, ManyEmptyTilesCostAtMostTwiceTheFile) {
  const size_t fileSize = writeEmptyTiles("tileset_empty_tiles", 3000000);
  Tileset.clear();
  Tileset.shrink_to_fit();
  const size_t before = held;
  peak = held;
  ASSERT_TRUE(loadTileset());
  setDataFolder("dat/");
  EXPECT_LE(peak - before, 2 * fileSize + tilesetMemorySlack + (1 << 20));
  EXPECT_GT(Tileset.size(), 100000u);  // the tiles before the bound are kept
  for (const Tile& tile : Tileset) ASSERT_EQ(tile.size, 0);
  Tileset.clear();
  Tileset.shrink_to_fit();
}

// The same file with the address space cut to what the program holds, twice
// the file, the fixed part and 48 MiB to go on with: the reading ends at the
// same tile as without the limit (at the bound, not where memory ran out)
// and leaves room for the rest of start-up. (AddressSanitizer's shadow
// memory makes an address-space limit meaningless, so not under it.)
TEST(TilesetMemory, ManyEmptyTilesUnderAnAddressSpaceLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under AddressSanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "under AddressSanitizer";
#endif
#endif
  const size_t fileSize = writeEmptyTiles("tileset_empty_tiles_limited", 3000000);
  ASSERT_TRUE(loadTileset());
  const size_t unlimited = Tileset.size();
  Tileset.clear();
  Tileset.shrink_to_fit();
  const size_t room = size_t{48} << 20;
  rlimit usual{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &usual), 0);
  rlimit tight = usual;
  tight.rlim_cur = addressSpaceInUse() + 2 * fileSize + tilesetMemorySlack + room;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  const bool loaded = loadTileset();
  bool roomLeft = true;
  try {
    std::vector<char> rest(room / 2, 1);
    roomLeft = rest.back() == 1;
  } catch (const std::bad_alloc&) {
    roomLeft = false;
  }
  ASSERT_EQ(setrlimit(RLIMIT_AS, &usual), 0);
  setDataFolder("dat/");
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(roomLeft) << "the tileset took the memory start-up needs next";
  EXPECT_EQ(Tileset.size(), unlimited);
  Tileset.clear();
  Tileset.shrink_to_fit();
}
