// MainLoop.h -- the fixed-tick heartbeat: events, updates, audio hand-off, drawing, nap.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

constexpr int tickMs = 25;        // one tick of game time
constexpr int maxTicksPerPass = 32;
constexpr int pausedNapMs = 10;   // the nap of every pass while paused

// The loop's own state, kept across passes.
struct LoopClock {
  uint32_t lastTicks = 0;  // clock at the previous pass's time measurement
  uint32_t pendingMs = 0;  // measured but not yet turned into ticks
  bool napTaken = false;
  bool paused = false;     // P pressed an odd number of times
  bool cardShown = false;  // the paused picture has been drawn for this pause
};

// Starts the clock at the current time.
LoopClock startLoopClock();

// One pass of the loop. False once the window was closed (quit event).
//
// P (a key-down of keyP, which no game ever receives) pauses and resumes.
// The pass that pauses still measures its time, but plays none of it; while
// paused no tick runs (no update, glide or Director), the audio device is
// paused, key-downs other than P and Escape are dropped (key-ups still reach
// the games, so no key stays held), the time passing is not counted, and the
// paused picture (core/PauseCard.h) is drawn once. The pass that
// resumes counts no time since the paused pass before it, so the run goes on
// from where it stood, without catching up.
bool mainLoopPass(LoopClock& clock);

// Runs passes until the window is closed.
void mainLoop();
