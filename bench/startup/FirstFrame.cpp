// FirstFrame.cpp -- the game's real start-up and its first main-loop pass
// (the first frame swapped), then the end: what startup.sh times against the
// minimal program.
#include <SDL.h>

#include "core/MainLoop.h"
#include "core/Startup.h"

int main(int, char*[]) {
  init();
  LoopClock clock = startLoopClock();
  mainLoopPass(clock);
  shutdown();
  return 0;
}
