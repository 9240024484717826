// SdlMain.cpp -- the program's entry: SDL's own main, which runs the game.
// SPDX-License-Identifier: MIT
// SDL's header is included so that SDL can wrap main where a platform needs it.
#include <SDL.h>

#include "core/Startup.h"

int main(int argc, char* argv[]) {
  (void)argc;  // the game takes no options
  (void)argv;
  return quorvelMain();
}
