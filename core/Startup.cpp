// Startup.cpp -- start-up, shutdown and the entry into the main loop.
#include "core/Startup.h"

#include <cstdlib>
#include <functional>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/GameFactory.h"
#include "core/GameRandom.h"
#include "core/MainLoop.h"
#include "core/ProcessEnd.h"
#include "core/ThreadStart.h"
#include "gfx/Tileset.h"
#include "platform/Platform.h"

float quadVertices[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
float quadTexCoords[12] = {0, 0, 0, 1, 0.75f, 1, 0, 0, 0.75f, 1, 0.75f, 0};

void setVideoMode() {
  int width = 0, height = 0;
  platformDesktopSize(width, height);
  // No desktop size, no surface or a driver nobody can see: end before any GL call.
  if (width <= 0 || height <= 0) endProcess(exitNoDisplay);
  if (!platformSetVideoMode(width, height)) endProcess(exitNoDisplay);
  // The viewport and projection follow the surface actually obtained.
  screenWidth = width;
  screenHeight = height;
  setupDisplay();
}

void setupDisplay() {
  platformSetupDisplay(screenWidth, screenHeight, quadVertices, quadTexCoords);
}

namespace {

#ifndef __EMSCRIPTEN__
std::thread asideThread;
#endif

}  // namespace

bool startAside(const std::function<void()>& work) {
#ifdef __EMSCRIPTEN__
  (void)work;
  return false;  // no threads there: the caller does the work itself
#else
  return startThread(asideThread, work);
#endif
}

void joinAside() {
#ifndef __EMSCRIPTEN__
  asideThread.join();
#endif
}

void init() {
  seedGameRandom(platformRandomSeed());
  // voiceLock and loaderLock are ready before anything runs (static mutexes).
  if (platformInitVideo() < 0) endProcess(exitVideoInit);
  platformRequestDoubleBuffer();
  setVideoMode();
  // The tileset is parsed on a helper thread while the first sounds decode;
  // a failed audio device still ends the run before a missing tileset does.
  bool tilesetLoaded = false;
  const bool aside = startAside([&tilesetLoaded] { tilesetLoaded = loadTileset(); });
  const bool audioOpen = initAudio();
  if (aside) joinAside();
  if (!audioOpen) endProcess(exitAudioDevice);
  if (!aside) tilesetLoaded = loadTileset();
  if (!tilesetLoaded) endProcess(exitNoTileset);
  GameFactory(kindBigGrid, 32, 64, 992, 704);
}

void shutdown() {
  closeAudio();
  platformQuit();
}

int quorvelMain() {
  init();
  mainLoop();
  shutdown();
  return 0;
}
