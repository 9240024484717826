// CoreState.h -- the shared state of the application core, in one place.
// SPDX-License-Identifier: MIT
// Written by the main thread only.
#pragma once

#include <cstdint>
#include <vector>

class Game;

// Display
extern int32_t screenWidth;   // display width in pixels, read once at start-up
extern int32_t screenHeight;  // display height in pixels

// Time
extern int32_t tickCount;  // ticks handed to the games since start-up

// The running games in arrival order (at most nine); the order of key
// dispatch, updates, drawing and layout slots. Games are never removed.
extern std::vector<Game*> gameList;
constexpr int maxGames = 9;

// What gameCount (audio/Audio.h) becomes when the end of a run begins: more
// than any number of games, so the game sounds fall silent and eight of the
// nine music layers fade out; it drops to 0 when the end completes.
constexpr int32_t endBegunGameCount = maxGames + 1;

// The run's timeline
extern int32_t endPhase;      // 0 during a run; grows by the ticks of each pass once the end began
extern int32_t timelineStep;  // number of the next timeline step
extern int32_t stepTicks;     // ticks gathered toward the next timeline step

// The only channel between the games: true while a figure stands on its button.
extern bool button0Held;  // SmallGrid's button
extern bool button1Held;  // SmallGrid2's button
extern bool button2Held;  // Platform's button

// Framebuffer bytes outside the palette met by the presentation (shown black);
// a correct run never has any, and the soak test checks that.
extern int64_t paletteMisses;

// Deletes every game and puts all of the above back to its start value, so a
// replay or a test can start a run again inside one process.
void resetCoreState();
