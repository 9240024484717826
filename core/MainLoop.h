// MainLoop.h -- the fixed-tick heartbeat: events, updates, audio hand-off, drawing, nap.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

constexpr int tickMs = 25;        // one tick of game time
constexpr int maxTicksPerPass = 32;

// The loop's own state, kept across passes.
struct LoopClock {
  uint32_t lastTicks = 0;  // clock at the previous pass's time measurement
  uint32_t pendingMs = 0;  // measured but not yet turned into ticks
  bool napTaken = false;
};

// Starts the clock at the current time.
LoopClock startLoopClock();

// One pass of the loop. False once the window was closed (quit event).
bool mainLoopPass(LoopClock& clock);

// Runs passes until the window is closed.
void mainLoop();
