// FirstFrame.cpp -- the game's real start-up and its main loop up to the
// SPDX-License-Identifier: MIT
// first frame swapped (the first pass that runs a tick; the passes before it
// only nap), then the end: what startup.sh times against the minimal program.
// Prints the wall clock (nanoseconds) at the first frame, so that the script
// can time start-up to it apart from the end of the process. With --all-sounds it also waits for every sound to be
// decoded and prints the sample bank's size, so that the peak resident memory
// of that run is the game's with its whole bank.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "audio/Audio.h"
#include "audio/SampleBank.h"
#include "core/CoreState.h"
#include "core/MainLoop.h"
#include "core/Startup.h"

int main(int argc, char* argv[]) {
  init();
  LoopClock clock = startLoopClock();
  while (tickCount == 0) mainLoopPass(clock);
  timespec at{};
  clock_gettime(CLOCK_REALTIME, &at);
  std::printf("first frame at %lld\n", static_cast<long long>(at.tv_sec) * 1000000000LL + at.tv_nsec);
  std::fflush(stdout);
  if (argc > 1 && std::strcmp(argv[1], "--all-sounds") == 0) {
    waitForSampleLoader();
    size_t bytes = 0;
    for (int id = 0; id < sampleCount; ++id) bytes += SampleBank[id].size() * sizeof(StereoFrame);
    std::printf("sample bank %zu bytes\n", bytes);
  }
  shutdown();
  return 0;
}
