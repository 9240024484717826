// Startup.h -- the program's outer frame: start-up, the loop, shutdown.
#pragma once

#include <functional>

// The fixed quad of every game: the unit square as two triangles, and texture
// coordinates transposed so texture rows run along the screen's x.
extern float quadVertices[12];
extern float quadTexCoords[12];

// Start-up in order: seed, video, display, audio, tileset, the first game.
// Ends the process with its exit status on a start-up failure.
void init();
void setVideoMode();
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
