// PresentGl.cpp -- shows the comparison frame in a real full-screen GL window
// SPDX-License-Identifier: MIT
// until Escape or ten seconds.
#include <cstdio>

#include "core/Keys.h"
#include "core/Startup.h"
#include "platform/Seam.h"
#include "tests/xvfb/PresentScene.h"

int main() {
  if (platformInitVideo() < 0) return 4;
  platformRequestDoubleBuffer();
  int w = 0, h = 0;
  platformDesktopSize(w, h);
  if (w <= 0 || h <= 0 || !platformSetVideoMode(w, h)) return 5;
  platformSetupDisplay(w, h, quadVertices, quadTexCoords);
  const auto games = makeScene();
  const uint32_t start = platformTicks();
  bool escape = false;
  while (!escape && platformTicks() - start < 10000) {
    drawScene(games);
    PlatformEvent e;
    while (platformPollEvent(e))
      if (e.type == PlatformEvent::KeyDown && e.key == keyEscape) escape = true;
    platformDelay(50);
  }
  deleteScene(games);
  return 0;
}
