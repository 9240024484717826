// FirstFrame.cpp -- the game's real start-up and its first main-loop pass
// (the first frame swapped), then the end: what startup.sh times against the
// minimal program. With --all-sounds it also waits for every sound to be
// decoded and prints the sample bank's size, so that the peak resident memory
// of that run is the game's with its whole bank.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "audio/Audio.h"
#include "audio/SampleBank.h"
#include "core/MainLoop.h"
#include "core/Startup.h"

int main(int argc, char* argv[]) {
  init();
  LoopClock clock = startLoopClock();
  mainLoopPass(clock);
  if (argc > 1 && std::strcmp(argv[1], "--all-sounds") == 0) {
    waitForSampleLoader();
    size_t bytes = 0;
    for (int id = 0; id < sampleCount; ++id) bytes += SampleBank[id].size() * sizeof(StereoFrame);
    std::printf("sample bank %zu bytes\n", bytes);
  }
  shutdown();
  return 0;
}
