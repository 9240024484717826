// Startup.cpp -- start-up, shutdown and the entry into the main loop.
// SPDX-License-Identifier: MIT
#include "core/Startup.h"

#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/Game.h"
#include "core/GameFactory.h"
#include "core/GameRandom.h"
#include "core/MainLoop.h"
#include "core/ProcessEnd.h"
#include "core/ThreadStart.h"
#include "gfx/TileIds.h"
#include "gfx/Tileset.h"
#include "platform/Seam.h"

float quadVertices[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
float quadTexCoords[12] = {0, 0, 0, 1, 0.75f, 1, 0, 0, 0.75f, 1, 0.75f, 0};

bool setVideoMode() {
  int width = 0, height = 0;
  platformDesktopSize(width, height);
  // No desktop size, no surface or a driver nobody can see: end before any GL call.
  if (width <= 0 || height <= 0) return false;
  if (!platformSetVideoMode(width, height)) return false;
  // The viewport and projection follow the surface actually obtained.
  screenWidth = width;
  screenHeight = height;
  setupDisplay();
  return true;
}

void setupDisplay() {
  platformSetupDisplay(screenWidth, screenHeight, quadVertices, quadTexCoords);
}

namespace {

// Made once and never destroyed, as the sound loader's thread is: whatever
// ends the process while the helper runs (Xlib's exit(1) inside
// SDL_SetVideoMode when the X server goes away, any exit handler), a joinable
// std::thread's destructor would end it with abort (status 134) instead.
std::thread& asideThread() {
  static std::thread* const thread = new std::thread;
  return *thread;
}

// An exit() during start-up (Xlib's) runs the static destructors; the helper
// is waited for first, so that none of them destroys what it is still
// writing (the Tileset, the sample bank's state). Registered after every
// global object exists, so it runs before their destructors. Its work is
// bounded: it reads regular files only.
void joinAsideAtExit() {
  std::thread& thread = asideThread();
  if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}

// The tileset as read ahead of start-up (readTilesetAhead): unread, read, or
// found unusable. Taken by the next start-up only.
enum class TilesetAhead { unread, loaded, failed };
TilesetAhead tilesetAhead = TilesetAhead::unread;

// Start-up's reading of the tileset: what was read ahead, or the file now.
bool readTileset(TilesetAhead ahead) {
  return ahead == TilesetAhead::unread ? loadTileset() : ahead == TilesetAhead::loaded;
}

}  // namespace

void readTilesetAhead() { tilesetAhead = loadTileset() ? TilesetAhead::loaded : TilesetAhead::failed; }

bool startAside(const std::function<void()>& work) {
  static const bool joinedAtExit = std::atexit(joinAsideAtExit) == 0;
  (void)joinedAtExit;
  return startThread(asideThread(), work);
}

void joinAside() {
  if (asideThread().joinable()) asideThread().join();
}

void init() {
  seedGameRandom(platformRandomSeed());
  // voiceLock and loaderLock are ready before anything runs (static mutexes).
  // The tileset is parsed and the first sounds decoded on a helper thread
  // while the display comes up, which takes far longer. What they found is
  // looked at only afterwards, so the statuses keep their order: no video
  // or no display first, then a failed audio device (1), then no usable tileset (44).
  const TilesetAhead ahead = std::exchange(tilesetAhead, TilesetAhead::unread);
  bool tilesetLoaded = false;
  const bool aside = startAside([&tilesetLoaded, ahead] {
    prepareAudio();
    tilesetLoaded = readTileset(ahead);
  });
  // The helper writes into this frame and the sample bank: it is waited for
  // before the process can end.
  auto endAfterAside = [aside](int status) {
    if (aside) joinAside();
    endProcess(status);
  };
  if (platformInitVideo() < 0) endAfterAside(exitVideoInit);
  platformRequestDoubleBuffer();
  if (!setVideoMode()) endAfterAside(exitNoDisplay);
  if (aside) {
    joinAside();
  } else {
    prepareAudio();
    tilesetLoaded = readTileset(ahead);
  }
  if (!startAudio()) endProcess(exitAudioDevice);
  // A tileset with fewer tiles than the games draw (empty, random bytes, cut
  // short) would show a black screen and end with 0: it is no tileset.
  if (!tilesetLoaded || Tileset.size() < static_cast<size_t>(tileCount)) endProcess(exitNoTileset);
  GameFactory(kindBigGrid, 32, 64, 992, 704);
}

void shutdown() {
  closeAudio();
  // With the mixer stopped nothing reads the games: a run that ends by the
  // window's close button hands back what it holds, as one ended by Escape
  // never needs to (that end leaves at once).
  for (Game* g : gameList) delete g;
  gameList.clear();
  platformQuit();
}

int quorvelMain() {
  init();
  mainLoop();
  shutdown();
  return 0;
}
