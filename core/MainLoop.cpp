// MainLoop.cpp -- one pass: events, time, updates and glides, Director, audio
// SPDX-License-Identifier: MIT
// hand-off, render, nap.
#include "core/MainLoop.h"

#include <algorithm>
#include <cstddef>

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/Director.h"
#include "core/Game.h"
#include "core/Keys.h"
#include "core/Layout.h"
#include "core/PauseCard.h"
#include "core/ProcessEnd.h"
#include "platform/Seam.h"

LoopClock startLoopClock() {
  LoopClock clock;
  clock.lastTicks = platformTicks();
  return clock;
}

namespace {

// P pauses or resumes: the sound stops with the games and starts with them.
void togglePause(LoopClock& clock) {
  clock.paused = !clock.paused;
  if (clock.paused) {
    clock.cardShown = false;
    platformPauseAudio(1);
  } else {
    platformPauseAudio(0);
  }
}

// Hands the queued events to the games. False on the quit event.
bool dispatchEvents(LoopClock& clock) {
  PlatformEvent event;
  while (platformPollEvent(event)) {
    switch (event.type) {
      case PlatformEvent::KeyDown:
        if (event.key == keyEscape) endProcess(0);
        if (event.key == keyP) {
          togglePause(clock);
          break;
        }
        if (clock.paused) break;
        if (event.key >= firstModifierKey && event.key <= lastModifierKey) break;
        for (size_t i = 0; i < gameList.size(); ++i) gameList[i]->keyDown(event.key);
        break;
      case PlatformEvent::KeyUp:
        for (size_t i = 0; i < gameList.size(); ++i) gameList[i]->keyUp(event.key);
        break;
      case PlatformEvent::Quit:
        return false;
      default:
        break;
    }
  }
  return true;
}

// A pass while paused: nothing moves, the picture is drawn once. (The time
// passing is dropped by the pass that resumes.)
void pausedPass(LoopClock& clock) {
  syncAudio();
  if (!clock.cardShown) {
    clock.cardShown = true;
    drawPausedPicture();
    platformSwapBuffers();
  }
  platformDelay(pausedNapMs);
}

}  // namespace

bool mainLoopPass(LoopClock& clock) {
  const bool wasPaused = clock.paused;
  if (!dispatchEvents(clock)) return false;

  const uint32_t now = platformTicks();
  if (clock.paused && wasPaused) {
    pausedPass(clock);
    return true;
  }
  // Resumed in this pass: the time since the last paused pass was no play.
  if (wasPaused) clock.lastTicks = now;
  clock.pendingMs += now - clock.lastTicks;
  if (clock.paused) {
    // This pass paused: its time is kept for after the pause.
    pausedPass(clock);
    return true;
  }
  const uint32_t dueTicks = clock.pendingMs / tickMs;
  // The ticks this pass plays; those due beyond 32 are dropped.
  const int ticks = static_cast<int>(std::min<uint32_t>(dueTicks, maxTicksPerPass));

  if (ticks >= 1) {
    // The size is read before every game: a game added during the pass is
    // updated and glided in this same pass.
    for (size_t i = 0; i < gameList.size(); ++i) {
      gameList[i]->update(ticks);
      glide(*gameList[i]);
    }
    if (gameList.size() >= 6) directorPass(ticks);
  }

  tickCount += ticks;
  clock.pendingMs -= dueTicks * tickMs;

  syncAudio();

  if (ticks >= 1) {
    platformClearScreen();
    for (size_t i = 0; i < gameList.size(); ++i) gameList[i]->draw();
    platformSwapBuffers();
  }

  if (!clock.napTaken && ticks <= 1) {
    clock.napTaken = true;
    platformDelay(ticks == 0 ? 12 : 1);
  } else {
    platformDelay(1);
    if (ticks > 0) clock.napTaken = false;
  }

  clock.lastTicks = now;
  return true;
}

void mainLoop() {
  LoopClock clock = startLoopClock();
  while (mainLoopPass(clock)) {
  }
}
