// PresentSoft.cpp -- composes the comparison frame in software at WxH, through
// SPDX-License-Identifier: MIT
// the same quad arrays the GL side is given, and saves it.
//   present-soft WIDTH HEIGHT OUT.png
#include <cstdio>
#include <cstdlib>

#include "core/Startup.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Seam.h"
#include "tests/xvfb/PresentScene.h"
#include "tools/capture/Compositor.h"
#include "tools/capture/FileWriters.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  headless::Config config;
  config.displayWidth = std::atoi(argv[1]);
  config.displayHeight = std::atoi(argv[2]);
  headless::reset(config);
  platformSetupDisplay(config.displayWidth, config.displayHeight, quadVertices, quadTexCoords);
  const auto games = makeScene();
  drawScene(games);
  const bool written = capture::writePng(argv[3], capture::composeFrame(), config.displayWidth,
                                         config.displayHeight);
  deleteScene(games);
  return written ? 0 : 1;
}
