// Startup.h -- the program's outer frame: start-up, the loop, shutdown.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

// The fixed quad of every game: the unit square as two triangles, and texture
// coordinates transposed so texture rows run along the screen's x.
extern float quadVertices[12];
extern float quadTexCoords[12];

// Start-up: seed, video, display, audio, tileset, the first game (the
// tileset and the first sounds are read beside the display's start). Ends
// the process with its exit status on a start-up failure, in that order.
void init();
// Reads the tileset before start-up, for a seam without threads that waits
// for its first sounds anyway (the page): the next init takes what it read
// instead of reading it again, and looks at it where it always does, so the
// statuses keep their order.
void readTilesetAhead();
// The full-screen mode at the desktop size and the display set up for it;
// false when there is no display to draw on (init then ends with status 5).
bool setVideoMode();
void setupDisplay();
void shutdown();

// Runs work on a helper thread beside start-up; false (and nothing run) when
// no thread can be made, and then the caller does the work in order.
// joinAside waits for it. The thread is made by startThread
// (core/ThreadStart.h), so a test that makes thread creation fail there
// covers this too.
bool startAside(const std::function<void()>& work);
void joinAside();

// init, mainLoop, shutdown; returns the exit status (0).
int quorvelMain();
