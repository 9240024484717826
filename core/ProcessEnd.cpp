// ProcessEnd.cpp -- the one way the game ends the process from inside.
// SPDX-License-Identifier: MIT
#include "core/ProcessEnd.h"

#include <cstdlib>

void (*onProcessEnd)(int status) = nullptr;

void endProcess(int status) {
  if (onProcessEnd) onProcessEnd(status);
  // _Exit: the sample loader may still be running, so no static destructors.
  std::_Exit(status);
}
