// PresentSoft.cpp -- composes the comparison frame in software at WxH and saves it.
//   present-soft WIDTH HEIGHT OUT.png
#include <cstdio>
#include <cstdlib>

#include "platform/HeadlessPlatform.h"
#include "tests/xvfb/PresentScene.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  headless::Config config;
  config.displayWidth = std::atoi(argv[1]);
  config.displayHeight = std::atoi(argv[2]);
  headless::reset(config);
  drawScene(makeScene());
  return headless::writePng(argv[3], headless::composeFrame(), config.displayWidth,
                            config.displayHeight) ? 0 : 1;
}
