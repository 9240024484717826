// Startup.cpp -- start-up, shutdown and the entry into the main loop.
#include "core/Startup.h"

#include <cstdlib>

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/GameRandom.h"
#include "core/Layout.h"
#include "core/MainLoop.h"
#include "core/ProcessEnd.h"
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

void init() {
  seedGameRandom(platformRandomSeed());
  // voiceLock and loaderLock are ready before anything runs (static mutexes).
  if (platformInitVideo() < 0) endProcess(exitVideoInit);
  platformRequestDoubleBuffer();
  setVideoMode();
  if (!initAudio()) endProcess(exitAudioDevice);
  if (!loadTileset()) endProcess(exitNoTileset);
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
