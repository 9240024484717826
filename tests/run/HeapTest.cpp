// HeapTest.cpp -- the game's own heap stays flat over long simulated play:
// SPDX-License-Identifier: MIT
// the allocator's count of bytes in use, read along one long run and at the
// start of run after run. Headless: no GL library is in the process, so what
// is measured is the game's alone.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own allocator, which mallinfo2 does not see (its
// runtime has it; g++ ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/GameFactory.h"
#include "core/GameTable.h"
#include "core/Keys.h"
#include "core/MainLoop.h"
#include "core/ProcessEnd.h"
#include "core/Startup.h"
#include "platform/HeadlessPlatform.h"

namespace {

// Bytes the allocator has handed out and not had back.
size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

struct Ended {
  int status;
};
[[noreturn]] void throwEnded(int status) { throw Ended{status}; }

// Plays one run from a fresh start-up with random keys, all nine games in it
// from the start when nine is set, until it ends or ms milliseconds have
// passed; every: called after each pass with the milliseconds played.
// Returns the milliseconds played.
template <typename Every>
uint64_t playRun(std::mt19937& random, bool nine, uint64_t ms, Every every) {
  const int keys[] = {keyArrowLeft, keyArrowRight, keyArrowUp, keyArrowDown, keyA,
                      keyD,         keyS,          keyW,       keySpace};
  resetCoreState();
  headless::reset();
  onProcessEnd = throwEnded;
  uint64_t played = 0;
  try {
    init();
    waitForSampleLoader();  // every sound in the bank before the first reading
    every(played);
    if (nine)
      for (int kind = kindSmallGrid; kind <= kindFace; ++kind) GameFactory(kind, 0, 0, 512, 384);
    std::vector<int> held;
    LoopClock clock = startLoopClock();
    while (played < ms) {
      const uint32_t now = headless::now();
      if (random() % 8 == 0) {
        if (!held.empty() && random() % 2) {
          headless::pushKey(now, false, held.back());
          held.pop_back();
        } else {
          held.push_back(keys[random() % (sizeof keys / sizeof keys[0])]);
          headless::pushKey(now, true, held.back());
        }
      }
      headless::advance(20);
      mainLoopPass(clock);
      played += 20;
      every(played);
    }
  } catch (const Ended& e) {
    EXPECT_EQ(e.status, 0);
  }
  onProcessEnd = nullptr;
  closeAudio();
  return played;
}

}  // namespace

// Half an hour of one run (random keys from the first game on): the heap read
// every five minutes stays where it was while the same games run.
TEST(Heap, ALongRunKeepsTheHeapFlat) {
  std::mt19937 random(20261218);
  std::vector<size_t> readings;
  std::vector<size_t> games;
  playRun(random, false, 30 * 60000, [&](uint64_t played) {
    if (played > 0 && played % (5 * 60000) == 0) {
      readings.push_back(heapInUse());
      games.push_back(gameList.size());
    }
  });
  resetCoreState();
  ASSERT_EQ(readings.size(), 6u) << "the run ended early";
  // A game brought in by a terminal the random keys walked into costs its
  // pictures once; each reading is held to the first one taken with the same
  // games running.
  int compared = 0;
  for (size_t k = 1; k < readings.size(); ++k) {
    size_t first = k;
    while (first > 0 && games[first - 1] == games[k]) --first;
    if (first == k) continue;
    ++compared;
    EXPECT_LE(readings[k], readings[first] + 16 * 1024) << "at " << (k + 1) * 5 << " minutes";
  }
  EXPECT_GE(compared, 3) << "the games running changed at almost every reading";
}

// Ten minutes of runs with all nine games, each ended by its own timeline
// within a minute and followed by a fresh one: every run starts with
// the same heap, where one that kept anything of the runs before would climb.
TEST(Heap, RunAfterRunKeepsTheHeapFlat) {
  std::mt19937 random(20261219);
  std::vector<size_t> starts;
  for (uint64_t ms = 0; ms < 10 * 60000;)
    ms += playRun(random, true, 10 * 60000 - ms, [&](uint64_t played) {
      if (played == 0) starts.push_back(heapInUse());
    });
  resetCoreState();
  ASSERT_GE(starts.size(), 8u) << "too few runs to tell";
  // The first runs may still fill caches (the C library's, the allocator's).
  const auto [low, high] = std::minmax_element(starts.begin() + 3, starts.end());
  EXPECT_LE(*high - *low, 16u * 1024) << "from " << *low << " to " << *high << " bytes over "
                                      << starts.size() << " runs";
}
