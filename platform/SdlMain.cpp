// SdlMain.cpp -- the program's entry: SDL's own main, which reads the command
// SPDX-License-Identifier: MIT
// line and runs the game.
// SDL's header is included so that SDL can wrap main where a platform needs it.
#include <SDL.h>

#include <cstdio>

#include "core/Startup.h"
#include "platform/Options.h"

// Both come from the build: the project's version and the installed data folder.
#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "unknown"
#endif
#ifndef QUORVEL_INSTALLED_DATA
#define QUORVEL_INSTALLED_DATA "/usr/local/share/games/quorvel/dat/"
#endif

int main(int argc, char* argv[]) {
  // Read before SDL starts, so that --help and --version answer without a display.
  const CommandLine line = parseCommandLine(argc, argv);
  switch (line.action) {
    case CommandLine::Help:
      std::fputs(usageText(QUORVEL_INSTALLED_DATA).c_str(), stdout);
      return 0;
    case CommandLine::Version:
      std::printf("quorvel %s\n", QUORVEL_VERSION);
      return 0;
    case CommandLine::Error:
      std::fprintf(stderr, "%s\n%s\n", line.error.c_str(), usageHint);
      return 2;
    case CommandLine::Play:
      break;
  }
  platformUseOptions(line.options);
  return quorvelMain();
}
