// StartupTest.cpp -- start-up in order, and the exit status of each failure.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

#include "audio/Audio.h"
#include "audio/SampleBank.h"
#include "core/CoreState.h"
#include "core/DataPath.h"
#include "core/ProcessEnd.h"
#include "core/Startup.h"
#include "core/ThreadStart.h"
#include "gfx/TileIds.h"
#include "gfx/Tileset.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/TestFolders.h"
#include "tests/unit/TestSupport.h"

namespace {

// A data folder whose tileset holds tiles one-pixel tiles.
std::string dataWithTiles(int tiles) {
  std::string text = std::to_string(tiles) + "\n";
  for (int t = 0; t < tiles; ++t) text += "1 1 1 5\n";
  return folderWithTileset("startup_dat_" + std::to_string(tiles), text);
}

std::string dataWithTileset() { return dataWithTiles(tileCount); }

// The exit status of a start-up, or -1 when it went through; beforeInit runs
// just before it, with the world reset.
int startupStatus(const headless::Config& config, const std::string& dataFolder,
                  const std::function<void()>& beforeInit = {}) {
  resetWorld();
  headless::reset(config);
  setDataFolder(dataFolder);
  if (beforeInit) beforeInit();
  installProcessEndTrap();
  int status = -1;
  try {
    init();
  } catch (const ProcessEnded& e) {
    status = e.status;
  }
  closeAudio();
  setDataFolder("dat/");
  return status;
}

}  // namespace

TEST(Startup, EachFailureHasItsOwnStatus) {
  const std::string good = dataWithTileset();
  headless::Config noVideo, noMode, noAudio, fine;
  noVideo.videoFails = true;
  noMode.noVisibleMode = true;
  noAudio.audioFails = true;
  const std::string missing = ::testing::TempDir() + "no_such_folder/";
  EXPECT_EQ(startupStatus(noVideo, good), exitVideoInit);
  EXPECT_EQ(startupStatus(noMode, good), exitNoDisplay);
  EXPECT_FALSE(headless::displaySetUp());  // no GL state was touched
  EXPECT_EQ(startupStatus(noAudio, good), exitAudioDevice);
  // The tileset and the first sounds are read on a helper thread while the
  // display comes up, or after it when no thread can be made or the seam runs
  // none; either way the statuses keep their order, and a run that ends early
  // has waited for the helper (one left running would end the next start-up
  // at once).
  const auto usualThread = makeThread;
  enum Threads { usual, noRoom, seamHasNone };
  for (Threads threads : {usual, noRoom, seamHasNone}) {
    SCOPED_TRACE(threads == usual ? "tileset on a helper thread" : threads == noRoom ? "no thread" : "no threads on the seam");
    if (threads == noRoom)
      makeThread = [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      };
    headless::Config video = noVideo, mode = noMode, ok = fine, audio = noAudio;
    for (headless::Config* c : {&video, &mode, &ok, &audio}) c->noThreads = threads == seamHasNone;
    EXPECT_EQ(startupStatus(video, missing), exitVideoInit);
    EXPECT_EQ(startupStatus(mode, missing), exitNoDisplay);
    EXPECT_EQ(startupStatus(ok, missing), exitNoTileset);
    EXPECT_EQ(startupStatus(audio, missing), exitAudioDevice);
    EXPECT_EQ(startupStatus(ok, good), -1);
    EXPECT_EQ(Tileset.size(), static_cast<size_t>(tileCount));  // the little file, read in place of the test tiles
    // Without threads no loader runs: the later sounds wait for the seam's own loop.
    waitForSampleLoader();
    if (threads != usual) {
      EXPECT_EQ(loaderCount, startSampleCount);
    }
    makeThread = usualThread;
  }
}

// The page reads the tileset while it waits for its first sounds: the next
// start-up takes what was read then, from wherever it was read, and looks at
// it where it always does; the one after reads the data folder again.
TEST(Startup, ATilesetReadAheadServesTheNextStartUpOnly) {
  const std::string good = dataWithTileset();
  const std::string missing = ::testing::TempDir() + "no_such_folder/";
  // Reads ahead from folder, then gives start-up the folder it was given.
  auto readAheadFrom = [](const std::string& folder, const std::string& then) {
    return [folder, then] {
      setDataFolder(folder);
      readTilesetAhead();
      setDataFolder(then);
    };
  };
  headless::Config withThread, noThreads, noMode;
  noThreads.noThreads = true;
  noMode.noThreads = true;
  noMode.noVisibleMode = true;
  for (const headless::Config& config : {withThread, noThreads}) {
    SCOPED_TRACE(config.noThreads ? "no threads" : "a helper thread");
    EXPECT_EQ(startupStatus(config, missing, readAheadFrom(good, missing)), -1);
    EXPECT_EQ(Tileset.size(), static_cast<size_t>(tileCount));  // the little file, not the test tiles
    EXPECT_EQ(startupStatus(config, missing), exitNoTileset);
    EXPECT_EQ(startupStatus(config, good, readAheadFrom(missing, good)), exitNoTileset);
    EXPECT_EQ(startupStatus(config, good), -1);
  }
  // A start-up that ends before it looks at the tileset has taken it all the same.
  EXPECT_EQ(startupStatus(noMode, good, readAheadFrom(missing, good)), exitNoDisplay);
  EXPECT_EQ(startupStatus(noThreads, good), -1);
}

// A tileset that opens but holds fewer tiles than the games draw would show
// nothing and end with 0: it ends start-up as a missing one does.
TEST(Startup, TooFewTilesIsNoTileset) {
  headless::Config fine;
  for (int tiles : {0, 1, tileCount - 1}) {
    SCOPED_TRACE(tiles);
    EXPECT_EQ(startupStatus(fine, dataWithTiles(tiles)), exitNoTileset);
  }
  EXPECT_EQ(startupStatus(fine, dataWithTiles(tileCount)), -1);
  // Random bytes read as no tiles at all.
  EXPECT_EQ(startupStatus(fine, folderWithTileset("startup_dat_noise", "\x9f\x03garbage 17")),
            exitNoTileset);
}

TEST(Startup, ZeroDesktopSizeIsNoDisplay) {
  headless::Config zero;
  zero.displayWidth = 0;
  zero.displayHeight = 0;
  EXPECT_EQ(startupStatus(zero, dataWithTileset()), exitNoDisplay);
}

TEST(Startup, CreatesTheFirstGameInsetAndGlidingOutward) {
  headless::Config config;
  config.displayWidth = 1280;
  config.displayHeight = 720;
  ASSERT_EQ(startupStatus(config, dataWithTileset()), -1);
  EXPECT_EQ(screenWidth, 1280);
  EXPECT_EQ(screenHeight, 720);
  EXPECT_TRUE(headless::displaySetUp());
  ASSERT_EQ(gameList.size(), 1u);
  EXPECT_EQ(gameList[0]->viewport, (Rect{32, 64, 992, 704}));
  EXPECT_EQ(gameList[0]->targetViewport, (Rect{0, 0, 1024, 768}));
  EXPECT_EQ(gameCount, 1);
}

// The window's close button ends the main loop and the program returns from
// main, so the leak check at exit sees what shutdown left: it hands back the
// games (Escape leaves at once and needs not).
TEST(Startup, ShutdownHandsBackTheGames) {
  ASSERT_EQ(startupStatus(headless::Config(), dataWithTileset()), -1);
  ASSERT_EQ(gameList.size(), 1u);
  shutdown();
  EXPECT_TRUE(gameList.empty());
}
