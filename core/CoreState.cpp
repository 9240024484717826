// CoreState.cpp -- storage for the core's shared state.
// SPDX-License-Identifier: MIT
#include "core/CoreState.h"

#include "core/Game.h"

// Defines the globals through which the timeline, the layout and the games share one run's state.
int32_t screenWidth = 0;
int32_t screenHeight = 0;
int32_t tickCount = 0;
std::vector<Game*> gameList;
int32_t endPhase = 0;
int32_t timelineStep = 0;
int32_t stepTicks = 0;
bool button0Held = false;
bool button1Held = false;
bool button2Held = false;
int64_t paletteMisses = 0;

void resetCoreState() {
  // The list owns its games through raw pointers, so they are deleted before it is emptied.
  for (Game* g : gameList) delete g;
  gameList.clear();
  screenWidth = screenHeight = 0;
  tickCount = 0;
  endPhase = 0;
  timelineStep = 0;
  stepTicks = 0;
  button0Held = button1Held = button2Held = false;
  paletteMisses = 0;
}
