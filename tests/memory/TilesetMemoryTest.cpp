// TilesetMemoryTest.cpp -- the tileset reader when memory runs out part way.
// SPDX-License-Identifier: MIT
//
// This program replaces the global operator new with one that can be told to
// fail once a budget of bytes is spent, so it is a program of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "core/DataPath.h"
#include "gfx/Tileset.h"
#include "tests/support/TestFolders.h"

namespace {

// Bytes operator new may still hand out; negative: no limit.
long long budget = -1;

}  // namespace

// Not inlined, so that the compiler never pairs a malloc it can see with a
// delete of a new it cannot.
[[gnu::noinline]] void* operator new(size_t size) {
  if (budget >= 0) {
    if (static_cast<long long>(size) > budget) throw std::bad_alloc();
    budget -= static_cast<long long>(size);
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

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
